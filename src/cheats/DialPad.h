#pragma once
// The phone's number keys: a code of up to maxCharacters characters, each key adding its own label,
// delete taking the last one off. While the phone is the panel in front, the keyboard's digit keys type
// and Backspace deletes too.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Text;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DialPad : public platform::Component {
public:
    platform::Ref<platform::Text> TxtCheatCode;
    std::string inputText;
    int maxCharacters = 10;
    // Each passes the text of its label.
    std::vector<platform::Ref<platform::Button>> numberButtons;
    platform::Ref<platform::Button> clearButton, clearAllButton;

    void OnNumberButtonClick(const std::string& number);
    // Deletes the last character.
    void OnClearButtonClick();
    void OnClearAllButtonClick();
    void UpdateDisplay();

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<DialPad>& f);

private:
    bool InFront() const;
};

}  // namespace game

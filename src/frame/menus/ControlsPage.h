#pragma once
// The settings' controls page: every game input with what presses it on the keyboard and on a
// controller, one row each (built from a row template), and rebinding one by pressing its binding and
// then the new key or button. A key or button another input uses is refused with a message saying
// which; Escape leaves a binding as it was. Changes are saved at once and come back at the next start;
// the reset button goes back to the shipped bindings.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
struct GameInputAction;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class ControlsPage : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> canvasGroup;
    // The settings panel's button that opens this page, and the page's own buttons.
    platform::Ref<platform::Button> openButton, closeButton, resetButton;
    // Where the rows go, and the row to clone: children "Label" (a text), "Keyboard" and "Controller"
    // (buttons, each with a text among its children).
    platform::Ref<platform::RectTransform> content;
    platform::Ref<platform::GameObject> rowTemplate;
    platform::Ref<platform::Text> messageText;
    std::string pressKeyText = "Press a key";
    std::string pressButtonText = "Press a button";
    std::string waitingMessage = "Press the new key or controller button. Escape leaves it as it was.";
    std::string resetMessage = "Controls are back to the defaults";

    void Open();
    void Close();
    void ResetToDefaults();
    // Waits for the next key (keyboard true) or controller button for the input of that row.
    void BeginRebind(std::size_t row, bool keyboard);
    bool waiting() const { return waitingRow_ >= 0; }
    const std::vector<platform::Ref<platform::GameObject>>& rows() const { return rows_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<ControlsPage>& f);

private:
    void BuildRows();
    void Refresh();
    void EndRebind(const std::string& message);
    void Say(const std::string& message);

    std::vector<platform::Ref<platform::GameObject>> rows_;
    int waitingRow_ = -1;
    bool waitingKeyboard_ = true;
    std::int64_t waitingSince_ = 0;
};

}  // namespace game

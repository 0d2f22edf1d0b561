#pragma once
// One row of the phone's list of codes: the code and what it does, or, for a video entry, a button that
// opens the video in place of the code.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Text;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CheatSlot : public platform::Component {
public:
    platform::Ref<platform::Button> youtubeButton;
    platform::Ref<platform::Text> codeText, titleText;

    void InitializeCheatSlot(const std::string& code, const std::string& name, bool isYoutube,
                             const std::string& youtubeLink);

    static void Fields(platform::FieldList<CheatSlot>& f);
};

}  // namespace game

/*
 * Fills one row of the cheat list from plain values. The isYoutube flag decides whether the code
 * text or the button is shown, and the title is set in both cases. Missing widgets are skipped.
 */
#include "cheats/CheatSlot.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

void CheatSlot::Fields(FieldList<CheatSlot>& f) {
    f("youtubeButton", &CheatSlot::youtubeButton);
    f("codeText", &CheatSlot::codeText);
    f("titleText", &CheatSlot::titleText);
}
CD_COMPONENT(CheatSlot);

void CheatSlot::InitializeCheatSlot(const std::string& code, const std::string& name, bool isYoutube,
                                    const std::string& youtubeLink) {
    if (codeText) {
        codeText->text = code;
        codeText->gameObject()->SetActive(!isYoutube);
    }
    if (titleText) titleText->text = name;
    Button* button = youtubeButton.get();
    if (!button) return;
    button->gameObject()->SetActive(isYoutube);
    if (!isYoutube) return;
    // Old listeners go first, so that a row filled a second time opens one link per click, not the
    // earlier one too. The lambda keeps its own copy of the link, because the caller's string may
    // be gone by the time of the click.
    button->onClick.RemoveAllListeners();
    // Links opens web addresses only, without a shell; anything else is refused and logged there.
    ui::BindClick(button, this, [youtubeLink] {
        Analytics::LogEvent("Cheat_Youtube_Button");
        Links::OpenURL(youtubeLink);
    });
}

}  // namespace game

/*
 * Collects typed digits in inputText and mirrors them in the display. On-screen buttons and
 * keyboard keys end in the same click handlers, so the sound and the length limit apply to both.
 * Every change to the text is followed by UpdateDisplay.
 */
#include "cheats/DialPad.h"

#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

void DialPad::Fields(FieldList<DialPad>& f) {
    f("TxtCheatCode", &DialPad::TxtCheatCode);
    f("maxCharacters", &DialPad::maxCharacters);
    f("numberButtons", &DialPad::numberButtons);
    f("clearButton", &DialPad::clearButton);
    f("clearAllButton", &DialPad::clearAllButton);
}
CD_COMPONENT(DialPad);

void DialPad::Start() {
    OnClearAllButtonClick();
    for (const Ref<Button>& key : numberButtons) {
        Button* button = key.get();
        const Text* label = button ? button->gameObject()->GetComponentInChildren<Text>() : nullptr;
        if (!label) continue;
        // The label's text is copied at this point, so a caption changed later does not change
        // what the key enters. Keys without a label are left unbound.
        ui::BindClick(button, this, [this, number = label->text] { OnNumberButtonClick(number); });
    }
    ui::BindClick(clearButton.get(), this, [this] { OnClearButtonClick(); });
    ui::BindClick(clearAllButton.get(), this, [this] { OnClearAllButtonClick(); });
}

bool DialPad::InFront() const {
    // Keys typed while another panel (the pause menu) is over the phone are that panel's.
    const ModalPanel* own = GetComponentInParent<ModalPanel>();
    // A pad with no ModalPanel above it takes no typed keys at all; its buttons still work.
    return own && own == ModalPanel::TopmostOpen();
}

void DialPad::Update() {
    if (!InFront()) return;
    for (int d = 0; d <= 9; ++d) {
        // The digit is added to the code of Alpha0, which relies on the ten digit key codes being
        // consecutive: d = 7 tests Alpha7.
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d))) {
            OnNumberButtonClick(std::to_string(d));
        }
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) OnClearButtonClick();
}

void DialPad::OnNumberButtonClick(const std::string& number) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayDialSound();
    // Tested after the sound, so a key pressed on a full display is still heard but adds nothing.
    if (static_cast<int>(inputText.size()) >= maxCharacters) return;
    inputText += number;
    UpdateDisplay();
}

void DialPad::OnClearButtonClick() {
    // Calling pop_back on an empty string is undefined behaviour, so this test has to stay ahead
    // of it.
    if (inputText.empty()) return;
    inputText.pop_back();
    UpdateDisplay();
}

void DialPad::OnClearAllButtonClick() {
    inputText.clear();
    UpdateDisplay();
}

void DialPad::UpdateDisplay() {
    if (TxtCheatCode) TxtCheatCode->text = inputText;
}

}  // namespace game

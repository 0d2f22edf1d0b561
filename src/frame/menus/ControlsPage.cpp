/*
 * Builds a row for each input action and runs the wait for a new binding. A row's button calls
 * BeginRebind, which marks the row as waiting and holds game input; Update then passes the first
 * fitting raw press to InputRebinding, and EndRebind clears the wait and lets input go. Each way
 * out of a wait must pass through EndRebind, or the hold would stay on. Refresh rewrites the texts
 * from the active bindings and the waiting state, so it runs after either changes.
 */
#include "frame/menus/ControlsPage.h"

#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputRebinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

CD_COMPONENT(ControlsPage);

namespace {
// Looks at direct children only and gives null when none has the name; LabelOf accepts that null,
// so the two can be chained.
GameObject* Part(GameObject* row, const char* name) {
    for (Transform* child : row->transform()->children()) {
        if (child->gameObject()->name == name) return child->gameObject();
    }
    return nullptr;
}
Text* LabelOf(GameObject* go) {
    return go ? go->GetComponentInChildren<Text>(true) : nullptr;
}
}  // namespace

void ControlsPage::Fields(FieldList<ControlsPage>& f) {
    f("canvasGroup", &ControlsPage::canvasGroup);
    f("openButton", &ControlsPage::openButton);
    f("closeButton", &ControlsPage::closeButton);
    f("resetButton", &ControlsPage::resetButton);
    f("content", &ControlsPage::content);
    f("rowTemplate", &ControlsPage::rowTemplate);
    f("messageText", &ControlsPage::messageText);
    f("pressKeyText", &ControlsPage::pressKeyText);
    f("pressButtonText", &ControlsPage::pressButtonText);
    f("waitingMessage", &ControlsPage::waitingMessage);
    f("resetMessage", &ControlsPage::resetMessage);
}

void ControlsPage::Start() {
    ui::BindClick(openButton.get(), this, [this] { Open(); });
    ui::BindClick(closeButton.get(), this, [this] { Close(); });
    ui::BindClick(resetButton.get(), this, [this] { ResetToDefaults(); });
    // Rows are built while the page starts, and the page is then hidden until Open.
    BuildRows();
    ui::SetVisibleAndInteractable(canvasGroup.get(), false);
}

void ControlsPage::BuildRows() {
    if (!content || !rowTemplate) {
        Log::Error("ControlsPage on '{}': content or rowTemplate is not set", gameObject()->name);
        return;
    }
    // The template is not a row itself, so it is switched off and each clone is switched on below.
    rowTemplate->SetActive(false);
    const auto& actions = InputRebinding::Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        GameObject* row = Instantiate(rowTemplate.get(), content->transform());
        if (!row) continue;
        row->name = "Row_" + actions[i].id;
        row->SetActive(true);
        if (Text* label = LabelOf(Part(row, "Label"))) label->text = actions[i].label;
        for (bool keyboard : {true, false}) {
            GameObject* part = Part(row, keyboard ? "Keyboard" : "Controller");
            Button* button = part ? part->GetComponent<Button>() : nullptr;
            if (!button) {
                Log::Error("ControlsPage: the row template has no {} button",
                           keyboard ? "Keyboard" : "Controller");
                continue;
            }
            // An action that cannot be rebound still gets its row and texts, but its buttons do
            // not respond.
            button->interactable = actions[i].rebindable;
            // The row index and the side are captured by value, so each button keeps its own pair
            // after the loop has moved on.
            ui::BindClick(button, this, [this, i, keyboard] { BeginRebind(i, keyboard); });
        }
        rows_.emplace_back(row);
    }
    Refresh();
}

void ControlsPage::Refresh() {
    const auto& actions = InputRebinding::Actions();
    const InputBindings& b = InputBindings::Active();
    for (std::size_t i = 0; i < rows_.size() && i < actions.size(); ++i) {
        GameObject* row = rows_[i].get();
        if (!row) continue;
        // With no wait running, waitingRow_ is -1 and matches no row. During a wait only the
        // chosen side of the row shows the prompt; the other side keeps its binding text.
        const bool waitingHere = waitingRow_ == static_cast<int>(i);
        if (Text* t = LabelOf(Part(row, "Keyboard"))) {
            t->text =
                waitingHere && waitingKeyboard_ ? pressKeyText : InputRebinding::KeyboardText(b, actions[i]);
        }
        if (Text* t = LabelOf(Part(row, "Controller"))) {
            t->text = waitingHere && !waitingKeyboard_ ? pressButtonText
                                                       : InputRebinding::ControllerText(b, actions[i]);
        }
    }
}

void ControlsPage::Say(const std::string& message) {
    if (Text* t = messageText.get()) t->text = message;
}

void ControlsPage::Open() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
    // Clears what an earlier rebind or reset left in the message line.
    Say("");
    Refresh();
    ui::SetVisibleAndInteractable(canvasGroup.get(), true);
}

void ControlsPage::Close() {
    // A wait left running behind the hidden page would keep game input held and take the next key
    // as a binding.
    if (waiting()) EndRebind("");
    ui::SetVisibleAndInteractable(canvasGroup.get(), false);
}

void ControlsPage::OnDisable() {
    // Update does not run on a disabled component, so the wait could not end by itself and the
    // hold is released here.
    if (waiting()) EndRebind("");
}

void ControlsPage::ResetToDefaults() {
    // Any wait ends first, because EndRebind also writes the message line; the reset message comes
    // last so that it stays.
    if (waiting()) EndRebind("");
    InputRebinding::ResetActive();
    Refresh();
    Say(resetMessage);
}

// Starting again while another row waits simply moves the wait to the new row and side.
void ControlsPage::BeginRebind(std::size_t row, bool keyboard) {
    const auto& actions = InputRebinding::Actions();
    if (row >= actions.size() || !actions[row].rebindable) return;
    waitingRow_ = static_cast<int>(row);
    waitingKeyboard_ = keyboard;
    // The press that chose the row (Return, say) is not the new binding.
    waitingSince_ = Time::frameCount();
    // Until the new key comes, the keys do nothing else: Escape must not also close the page, nor the
    // arrows move the selection.
    Input::HoldGameInput(this, true);
    Say(waitingMessage);
    Refresh();
}

void ControlsPage::EndRebind(const std::string& message) {
    // Cleared before Refresh, so the row shows its binding again instead of the prompt.
    waitingRow_ = -1;
    Input::HoldGameInput(this, false);
    Refresh();
    Say(message);
}

void ControlsPage::Update() {
    // A wait begun in frame 120 reads presses from frame 121 on.
    if (!waiting() || Time::frameCount() <= waitingSince_) return;
    const auto& actions = InputRebinding::Actions();
    const GameInputAction& action = actions[static_cast<std::size_t>(waitingRow_)];
    for (const RawPress& press : Input::rawPresses()) {
        // Tested before the keyboard and controller cases, so Escape cancels either kind of wait
        // and cannot be bound here.
        if (press.key == KeyCode::Escape) {
            EndRebind("");
            return;
        }
        InputRebinding::Result result;
        if (waitingKeyboard_ && press.key != KeyCode::None) {
            result = InputRebinding::RebindKey(InputBindings::Active(), actions, action, press.key);
        } else if (!waitingKeyboard_ && !press.button.empty()) {
            result = InputRebinding::RebindButton(InputBindings::Active(), actions, action, press.button);
        } else {
            // A press of the other kind, such as a controller button while a key is awaited, is
            // passed over and the wait goes on.
            continue;
        }
        // A refused binding is not saved, but it ends the wait too and its message is shown.
        if (result.ok) InputRebinding::SaveActive();
        EndRebind(result.message);
        // The wait is over, so further presses of this frame must not be handled.
        return;
    }
}

}  // namespace game

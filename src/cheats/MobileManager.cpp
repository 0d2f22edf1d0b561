/*
 * Runs the phone's panel: opening and closing it, its two tabs, and the result of a call.
 * isPanelActive decides which way the next press goes, and the slides share one tween id so that a
 * running one can be stopped. A downward slide ends in HidePhone, which switches the phone off and
 * empties the pad; an upward one ends by selecting a key for the keyboard. Vehicle events from
 * DriveVehicles close the phone and block it until the player gets out. Call results run
 * separately as sequences that HandleCheatCode starts through HandleCheatPanel.
 */
#include "cheats/MobileManager.h"

#include "cheats/CheatSlot.h"
#include "cheats/DialPad.h"
#include "cheats/HandleCheatCode.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/KeyCodeField.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/PanelNavigation.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiKeyboard.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

namespace {

void Show(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// The open position, the two state flags and listened_ are not bound: they are set while the game
// runs.
void MobileManager::Fields(FieldList<MobileManager>& f) {
    f("DialButtonOutline", &MobileManager::DialButtonOutline);
    f("CheatCodesButtonOutline", &MobileManager::CheatCodesButtonOutline);
    f("driveVehicles", &MobileManager::driveVehicles);
    f("HandleCheatCode", &MobileManager::HandleCheatCode);
    f("Phone", &MobileManager::Phone);
    f("ImageBg", &MobileManager::ImageBg);
    f("DialPanel", &MobileManager::DialPanel);
    f("CheatCodesPanel", &MobileManager::CheatCodesPanel);
    f("DialPad", &MobileManager::DialPad);
    f("cheatSlotPrefab", &MobileManager::cheatSlotPrefab);
    f("contentCheatSlot", &MobileManager::contentCheatSlot);
    f("HidePosition", &MobileManager::HidePosition);
    f("TxtCheatName", &MobileManager::TxtCheatName);
    f("CheatProcessingText", &MobileManager::CheatProcessingText);
    f("PanelCheatName", &MobileManager::PanelCheatName);
    f("phoneButton", &MobileManager::phoneButton);
    f("weaponButton", &MobileManager::weaponButton);
    f("closeButton", &MobileManager::closeButton);
    f("dialTabButton", &MobileManager::dialTabButton);
    f("cheatCodesTabButton", &MobileManager::cheatCodesTabButton);
    f("toggleKey", &MobileManager::toggleKey);
}
CD_COMPONENT(MobileManager);

void MobileManager::Start() {
    Show(DialButtonOutline, false);
    Show(CheatCodesButtonOutline, false);
    if (Phone) {
        // The place where the phone stands in the scene is its open position. It must be read
        // before the move below, and before HiddenAt, which falls back on it.
        ActivePosition = Phone->transform()->localPosition();
        Phone->transform()->SetLocalPosition(HiddenAt());
        Phone->SetActive(false);
    }
    SetBackground(false);
    Show(CheatProcessingText, false);
    Show(PanelCheatName, false);
    if (!driveVehicles) {
        if (GameObject* player = Engine::Get().FindWithTag("Player"))
            driveVehicles = player->GetComponent<DriveVehicles>();
    }
    if (DriveVehicles* drive = driveVehicles.get()) {
        drive->onEnterVehicle.Add(this, &MobileManager::OnVehicleEnter);
        drive->onExitVehicle.Add(this, &MobileManager::OnExitVehicle);
        // Remembers the object the handlers were added to, so OnDestroy removes them from that
        // same one even if driveVehicles has been set to another since.
        listened_ = drive;
        // No enter event comes for a vehicle the player already sits in, so the starting state is
        // read directly.
        IsInsideVehicle = drive->IsDriving;
    }
    if (phoneButton) phoneButton->interactable = !IsInsideVehicle;
    ui::BindClick(phoneButton.get(), this, [this] { OnCheatPanelButtonClicked(); });
    ui::BindClick(weaponButton.get(), this, [this] { OnWeoponButtonClicked(); });
    ui::BindClick(closeButton.get(), this, [this] { CloseButton(); });
    ui::BindClick(dialTabButton.get(), this, [this] { DialButton(); });
    ui::BindClick(cheatCodesTabButton.get(), this, [this] { CheatCodesButton(); });
    if (Button* bg = ImageBg ? ImageBg->GetComponent<Button>() : nullptr) {
        ui::BindClick(bg, this, [this] { CloseButton(); });
    }
}

void MobileManager::OnDestroy() {
    if (DriveVehicles* drive = listened_.get()) {
        drive->onEnterVehicle.Remove(this, &MobileManager::OnVehicleEnter);
        drive->onExitVehicle.Remove(this, &MobileManager::OnExitVehicle);
    }
    // The slides' end callbacks hold this component and must not run after it is gone.
    Tweens::Kill(kTweenId);
}

void MobileManager::Update() {
    if (toggleKey == KeyCode::None || !Input::GetKeyDown(toggleKey)) return;
    // Not from under another panel (the pause menu, the death screen).
    const ModalPanel* top = ModalPanel::TopmostOpen();
    // The key works with no panel open, or with the phone itself in front so that it can also
    // close it.
    if (top && !(Phone && top->gameObject() == Phone.get())) return;
    OnCheatPanelButtonClicked();
}

// Without a HidePosition the phone does not travel: a downward slide ends where it began, and
// HidePhone then switches it off.
Vec3 MobileManager::HiddenAt() const {
    return HidePosition ? HidePosition->localPosition() : ActivePosition;
}

void MobileManager::SetBackground(bool shown) {
    if (ImageBg) ImageBg->gameObject()->SetActive(shown);
}

// Runs when a downward slide has finished, so the phone stays visible on the way. Digits typed but
// not called are dropped here.
void MobileManager::HidePhone(bool clearsActive) {
    Show(Phone, false);
    if (DialPad) DialPad->OnClearAllButtonClick();
    if (clearsActive) isPanelActive = false;
}

// The direction picks both the easing and what happens at the end. clearsActive matters only on
// the way down: it is true for CloseButton, which leaves isPanelActive set until the slide is
// over, and false for the toggle, which changes the flag itself.
void MobileManager::SlideTo(const Vec3& to, bool down, bool clearsActive) {
    if (!Phone) return;
    Tween t = Tweens::LocalMove(Phone->transform(), to, kSlideSeconds)
                  .SetEase(down ? Ease::InSine : Ease::OutSine)
                  .SetId(kTweenId)
                  .SetLink(this);
    if (down) {
        t.OnComplete([this, clearsActive] { HidePhone(clearsActive); });
    } else {
        t.OnComplete([this] { SelectFirst(); });
    }
}

void MobileManager::SelectFirst() {
    // The keyboard's Return presses the selected key: up on the screen that is the call button, not
    // whichever control came into view first while the phone slid up.
    const PanelNavigation* nav = Phone ? Phone->GetComponent<PanelNavigation>() : nullptr;
    UiKeyboard* keyboard = Engine::Get().FindService<UiKeyboard>();
    // Selects only while the phone is the panel the keyboard is working on, so a panel opened over
    // it during the slide keeps its own selection.
    if (nav && keyboard && keyboard->openPanel() == Phone->GetComponent<ModalPanel>()) {
        keyboard->Select(nav->firstSelected.get());
    }
}

void MobileManager::OnCheatPanelButtonClicked() {
    if (IsInsideVehicle) return;
    // Stops a slide still under way. If the phone is reopened half way down, the old slide would
    // otherwise go on to hide it and empty the pad.
    Tweens::Kill(kTweenId);
    if (isPanelActive) {
        SlideTo(HiddenAt(), true, false);
        SetBackground(false);
    } else {
        // Switched on before it moves, so that the slide can be seen. It opens on the dial tab,
        // whichever tab was in front before.
        Show(Phone, true);
        DialButton();
        SetBackground(true);
        SlideTo(ActivePosition, false, false);
    }
    // Flips when the slide starts, not when it ends, so a second press half way turns the phone
    // around.
    isPanelActive = !isPanelActive;
}

void MobileManager::CloseButton() {
    if (!isPanelActive) return;
    SetBackground(false);
    SlideTo(HiddenAt(), true, true);
}

void MobileManager::OnWeoponButtonClicked() {
    // This button can only close the phone; with the phone already down it does nothing here.
    if (isPanelActive) OnCheatPanelButtonClicked();
}

void MobileManager::OnVehicleEnter() {
    // The phone must be closed before IsInsideVehicle is set: OnCheatPanelButtonClicked returns at
    // once while that flag is true, and the phone would stay up during the drive.
    if (isPanelActive) OnCheatPanelButtonClicked();
    IsInsideVehicle = true;
    // Greyed out while it does nothing.
    if (phoneButton) phoneButton->interactable = false;
}

void MobileManager::OnExitVehicle() {
    IsInsideVehicle = false;
    if (phoneButton) phoneButton->interactable = true;
}

// The code rows exist only while their tab is in front: this tab removes them and the other one
// builds them anew.
void MobileManager::DialButton() {
    Show(CheatCodesButtonOutline, false);
    Show(DialButtonOutline, true);
    Show(DialPanel, true);
    Show(CheatCodesPanel, false);
    DestroyCheatCodes();
    SelectFirst();
}

void MobileManager::CheatCodesButton() {
    Show(DialButtonOutline, false);
    Show(CheatCodesButtonOutline, true);
    Show(DialPanel, false);
    Show(CheatCodesPanel, true);
    DisplayCheatCodes();
}

void MobileManager::DestroyCheatCodes() {
    Transform* content = contentCheatSlot.get();
    if (!content) return;
    // Since destruction waits for the end of the frame, the child list does not change while it is
    // being walked.
    for (Transform* row : content->children()) {
        // Out of the layout at once; the object itself goes at the end of the frame.
        row->gameObject()->SetActive(false);
        Destroy(row->gameObject());
    }
}

void MobileManager::DisplayCheatCodes() {
    // Old rows go first, so showing the tab twice does not double the list. If the code handler,
    // the row prefab or the content object is missing, the list stays empty.
    DestroyCheatCodes();
    if (!HandleCheatCode || !cheatSlotPrefab || !contentCheatSlot) return;
    for (const CheatCodeEntry& entry : HandleCheatCode->CheatCodeEntry) {
        CheatSlot* slot = Instantiate(cheatSlotPrefab, Vec3(0), Quat(1, 0, 0, 0), contentCheatSlot.get());
        if (!slot) continue;
        // Lets the prefab be kept switched off without its rows being hidden.
        slot->gameObject()->SetActive(true);
        slot->InitializeCheatSlot(entry.Code, entry.Description, entry.showYoutubeButton,
                                  entry.youtubeDescription);
    }
}

void MobileManager::HandleCheatPanel(bool IsCheatCorrect, const std::string& cheatName) {
    StartSequence(HandleCheatPopUp(IsCheatCorrect, cheatName));
}

// Takes the text by value: the caller's string is often a temporary that is gone long before the
// wait ends. Counted from the call, the processing line fills the first second and the result
// stays until second 4.
Sequence MobileManager::HandleCheatPopUp(bool IsCheatCorrect, std::string cheatName) {
    if (IsCheatCorrect) {
        co_await ShowCheatProcessing();
    } else {
        co_await ShowCheatProcessingIncrorect();
    }
    // Filled in only after processing, so the text belongs to the call whose wait has just ended.
    if (TxtCheatName) TxtCheatName->text = cheatName;
    co_await WaitForSeconds{kResultSeconds};
    Show(PanelCheatName, false);
}

Sequence MobileManager::ShowCheatProcessing() {
    return ShowProcessing(true);
}

Sequence MobileManager::ShowCheatProcessingIncrorect() {
    return ShowProcessing(false);
}

// Sets the result's colour first, then swaps the keys for the processing line. After the wait the
// keys come back and the result panel opens; HandleCheatPopUp fills in the text and closes the
// panel later.
Sequence MobileManager::ShowProcessing(bool correct) {
    if (TxtCheatName) TxtCheatName->color = correct ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    if (DialPad) DialPad->gameObject()->SetActive(false);
    Show(CheatProcessingText, true);
    co_await WaitForSeconds{kProcessingSeconds};
    Show(CheatProcessingText, false);
    if (DialPad) DialPad->gameObject()->SetActive(true);
    Show(PanelCheatName, true);
    if (AudioManager* audio = AudioManager::instance()) {
        if (!correct) audio->IncorrectCheat();
        audio->CheatEnabled();
    }
}

}  // namespace game

/*
 * Shows the arena's prompts and links their buttons to ZombieArena. Accepting leads to
 * StartZombieArena, which runs StartCountdown on this component; the end of the countdown reveals
 * the exit button and calls back into the arena to begin spawning. The exit button or key only
 * opens the question, and accepting that undoes the UI changes and ends the arena. Map icons and
 * the inventory button are hidden on the way in and brought back on the way out, so the two paths
 * must stay paired.
 */
#include "arenas/zombie/ZombieArenaUI.h"

#include "arenas/zombie/ZombieArena.h"
#include "frame/audio/AudioManager.h"
#include "missions/map/MapIconManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/KeyCodeField.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

void ZombieArenaUI::Fields(FieldList<ZombieArenaUI>& f) {
    f("missionStartUI", &ZombieArenaUI::missionStartUI);
    f("missionExitUI", &ZombieArenaUI::missionExitUI);
    f("noVehicleUI", &ZombieArenaUI::noVehicleUI);
    f("CountDownText", &ZombieArenaUI::CountDownText);
    f("BtnExit", &ZombieArenaUI::BtnExit);
    f("BtnInventory", &ZombieArenaUI::BtnInventory);
    f("mapIconManager", &ZombieArenaUI::mapIconManager);
    f("acceptButton", &ZombieArenaUI::acceptButton);
    f("declineButton", &ZombieArenaUI::declineButton);
    f("exitAcceptButton", &ZombieArenaUI::exitAcceptButton);
    f("exitDeclineButton", &ZombieArenaUI::exitDeclineButton);
    f("noVehicleOkButton", &ZombieArenaUI::noVehicleOkButton);
    f("exitKey", &ZombieArenaUI::exitKey);
}
CD_COMPONENT(ZombieArenaUI);

// Everything is hidden here whatever state the scene was saved in, since the panels are opened
// only by the gate, the buttons or the exit key.
void ZombieArenaUI::Start() {
    SetEntryUI(false);
    SetExitUI(false);
    SetNoVehicleUI(false);
    if (CountDownText) CountDownText->gameObject()->SetActive(false);
    if (BtnExit) BtnExit->SetActive(false);
    // The listeners are added once only. Adding them again on a repeated Start would make one
    // click run its handler twice.
    if (wired_) return;
    wired_ = true;
    if (acceptButton) acceptButton->onClick.Add(this, &ZombieArenaUI::AcceptEnter);
    if (declineButton) declineButton->onClick.Add(this, &ZombieArenaUI::DeclineEnter);
    if (exitAcceptButton) exitAcceptButton->onClick.Add(this, &ZombieArenaUI::ExitZombieArena);
    if (exitDeclineButton) exitDeclineButton->onClick.Add([this] { SetExitUI(false); });
    if (noVehicleOkButton) noVehicleOkButton->onClick.Add([this] { SetNoVehicleUI(false); });
    if (BtnExit) {
        if (Button* b = BtnExit->GetComponent<Button>()) b->onClick.Add([this] { SetExitUI(true); });
    }
}

// Polls the keyboard alternative to the exit button; it opens the same question and does not leave
// the arena by itself.
void ZombieArenaUI::Update() {
    // Only while the exit button is out (after the countdown) and no other panel owns the screen.
    if (exitKey == KeyCode::None || !BtnExit || !BtnExit->activeInHierarchy() || ModalPanel::AnyOpen())
        return;
    if (Input::GetKeyDown(exitKey)) SetExitUI(true);
}

void ZombieArenaUI::SetMapIcons(bool value) {
    if (value) {
        mapIcons_.Restore(mapIconManager.get());
    } else {
        mapIcons_.Hide(mapIconManager.get());
    }
}

// The offer is closed before the arena starts, so it is not left over the countdown.
void ZombieArenaUI::AcceptEnter() {
    SetMapIcons(false);
    SetEntryUI(false);
    ZombieArena::instance()->StartZombieArena();
}

void ZombieArenaUI::DeclineEnter() {
    SetEntryUI(false);
}

// Reverses AcceptEnter and StartCountdown. Hiding BtnExit also turns off the exit key, because
// Update tests whether that button is active.
void ZombieArenaUI::ExitZombieArena() {
    SetMapIcons(true);
    SetExitUI(false);
    if (BtnExit) BtnExit->SetActive(false);
    if (BtnInventory) BtnInventory->SetActive(true);
    ZombieArena::instance()->ExitZombieArena();
}

void ZombieArenaUI::SetEntryUI(bool value) {
    ui::SetVisibleAndInteractable(missionStartUI.get(), value);
}

void ZombieArenaUI::SetExitUI(bool value) {
    ui::SetVisibleAndInteractable(missionExitUI.get(), value);
}

void ZombieArenaUI::SetNoVehicleUI(bool value) {
    ui::SetVisibleAndInteractable(noVehicleUI.get(), value);
}

// Runs as a sequence and gives control back at each wait. The label is optional: without it the
// timing, the exit button and the spawning are unchanged.
Sequence ZombieArenaUI::StartCountdown() {
    if (BtnInventory) BtnInventory->SetActive(false);
    Text* text = CountDownText.get();
    if (text) text->gameObject()->SetActive(true);
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMissionCountDown();
    // Four captions of 0.6 seconds each put 2.4 seconds between the start of the countdown and the
    // first spawn.
    for (const char* step : {"3", "2", "1", "Challenge begin!"}) {
        if (text) text->text = step;
        co_await WaitForSeconds{0.6f};
    }
    // The exit becomes available only now, so the player cannot leave through it while the
    // countdown is still due to start the spawning.
    if (BtnExit) BtnExit->SetActive(true);
    ZombieArena::instance()->StartSpawningZombies();
    if (text) text->gameObject()->SetActive(false);
}

}  // namespace game

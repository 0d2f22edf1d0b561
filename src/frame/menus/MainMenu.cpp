/*
 * Connects the title screen's buttons to their actions and, on each start, sets up the menu's
 * music, a default save entry and the advert after a return. The managers are looked up at the
 * moment of use and a missing one skips its step, so the menu works without them. Play is the
 * action with an order to keep: it clears the saved course progress and the chosen mode before it
 * asks for the game scene.
 */
#include "frame/menus/MainMenu.h"

#include "frame/audio/AudioManager.h"
#include "frame/menus/Settings.h"
#include "frame/modes/ModeType.h"
#include "frame/modes/ModesDataSo.h"
#include "frame/modes/ModesUI.h"
#include "frame/scenes/SceneIndexes.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/Links.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/ClickBinding.h"
#include "services/AdsManager.h"
#include "services/UpdateNotification.h"

namespace game {

using namespace platform;

CD_COMPONENT(MainMenu);

void MainMenu::Fields(FieldList<MainMenu>& f) {
    f("settings", &MainMenu::settings);
    f("ModesUI", &MainMenu::ModesUI);
    f("modesDataSo", &MainMenu::modesDataSo);
    f("youtubeUrl", &MainMenu::youtubeUrl);
    f("instaUrl", &MainMenu::instaUrl);
    f("facebookUrl", &MainMenu::facebookUrl);
    f("playButton", &MainMenu::playButton);
    f("settingsButton", &MainMenu::settingsButton);
    f("modesButton", &MainMenu::modesButton);
    f("rateButton", &MainMenu::rateButton);
    f("youtubeButton", &MainMenu::youtubeButton);
    f("instaButton", &MainMenu::instaButton);
    f("facebookButton", &MainMenu::facebookButton);
    f("quitButton", &MainMenu::quitButton);
}

void MainMenu::Start() {
    // Each handler is bound with this menu as its owner and calls the public method, so other code
    // can trigger the same action without a click.
    ui::BindClick(playButton.get(), this, [this] { Play(); });
    ui::BindClick(settingsButton.get(), this, [this] { Setting(); });
    ui::BindClick(modesButton.get(), this, [this] { ModesButtons(); });
    ui::BindClick(rateButton.get(), this, [this] { RateButton(); });
    ui::BindClick(youtubeButton.get(), this, [this] { YoutubeButton(); });
    ui::BindClick(instaButton.get(), this, [this] { InstaButton(); });
    ui::BindClick(facebookButton.get(), this, [this] { FacebookButton(); });
    ui::BindClick(quitButton.get(), this, [this] { Quit(); });

    // Back from the game: an interstitial shortly after the menu shows (never on the first visit).
    if (mainMenuLoaded && AdsManager::instance()) StartSequence(DelayedInterstitial());
    // Set after the test above, so the first start still sees false. The flag is static and so
    // outlives this menu object when the scene changes.
    mainMenuLoaded = true;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMainMenuGameLoop(0.5f);
    SaveStore& store = SaveStore::Get();
    // Written only when the key is absent, so a value saved earlier is kept.
    if (!store.KeyExists(SaveConst::MenuAdsPlay)) store.Save(SaveConst::MenuAdsPlay, std::int32_t{1});
}

Sequence MainMenu::DelayedInterstitial() {
    co_await WaitForSeconds{2};
    // The manager is looked up again after the two seconds, since the one seen in Start may be
    // gone by then.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstialAd();
}

void MainMenu::Play() {
    // Free play always ends a ramp-stunt course that was running.
    SaveStore& store = SaveStore::Get();
    for (ModeType course : {ModeType::RampStunt, ModeType::RampStunt_2}) {
        // Each course has its own key, made from its enum name, so both are set to -1.
        store.Save(SaveConst::CheckedPointKey(EnumName(course)), std::int32_t{-1});
    }
    if (modesDataSo) {
        // The record is shared, so the mode is cleared before the scene load is requested;
        // otherwise the last chosen mode would still stand in it.
        modesDataSo->currentModeData = ModeType::Nothing;
    } else {
        Log::Warning("MainMenu: modesDataSo is not set; the chosen mode stays as it was");
    }
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
    if (SceneTransition* st = SceneTransition::instance()) {
        // The first index is the scene being left, the second the one to load.
        st->LoadScene(static_cast<int>(SceneIndexes::Title_Screen), static_cast<int>(SceneIndexes::MainGame));
    }
}

void MainMenu::Setting() {
    if (settings) {
        settings->SettingCanvas(true);
    } else {
        Log::Error("MainMenu: settings is not set");
    }
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
}

void MainMenu::ModesButtons() {
    // Inside this class the name means the member, which hides the class of the same name.
    if (ModesUI) {
        ModesUI->Open();
    } else {
        Log::Error("MainMenu: ModesUI is not set");
    }
}

void MainMenu::RateButton() {
    if (UpdateNotification* n = UpdateNotification::instance()) {
        // The sequence is started on the notification object and not on this menu, so it is that
        // object which runs it.
        n->StartSequence(n->OpenRatePop(0));
    } else {
        Log::Warning("MainMenu: no UpdateNotification; no rating prompt");
    }
}

void MainMenu::YoutubeButton() {
    Links::OpenURL(youtubeUrl);
}

void MainMenu::InstaButton() {
    Links::OpenURL(instaUrl);
}

void MainMenu::FacebookButton() {
    Links::OpenURL(facebookUrl);
}

void MainMenu::Quit() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
    // Quitting is left to a sequence so that this click handler returns first.
    StartSequence(QuitAfterSound());
}

Sequence MainMenu::QuitAfterSound() {
    // Gives the touch sound requested in Quit a moment before the engine is told to stop.
    co_await WaitForSeconds{0.01f};
    Engine::Get().Quit();
}

}  // namespace game

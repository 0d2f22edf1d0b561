/*
 * Checks the title menu's play button, its social links and the interstitial asked for on a return
 * to the menu. Visit builds a fresh engine and menu, and calling it twice in a test imitates
 * coming back to the title screen: only static state and the save store carry over. A scene load
 * is recognised by the visible loading screen, and links by an opener that records each address.
 */
#include "frame/menus/MainMenu.h"

#include <gtest/gtest.h>

#include "frame/modes/ModesDataSo.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/Links.h"
#include "platform/storage/SaveStore.h"
#include "platform/tween/Tween.h"
#include "support/AdvertsOff.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;

namespace {

// The title screen's menu beside a scene transition and an advert manager with adverts off (each
// interstitial request logs "Ads are off").
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so it survives the change of engine between two visits. Clearing it makes the
        // first Visit of each test count as the first one.
        MainMenu::mainMenuLoaded = false;
        Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Links::SetOpener(nullptr);
        MainMenu::mainMenuLoaded = false;
    }
    // A fresh title screen, as after each scene load.
    MainMenu* Visit() {
        engine = std::make_unique<Engine>();
        // Interstitial requests show up as log lines, so clearing here makes the count cover the
        // current visit alone.
        Log::ClearCaptured();
        testing_support::AdvertsOff();
        GameObject* manager = GameObject::Create("Transition");
        loading = GameObject::Create("Loading");
        transition = manager->AddComponent<SceneTransition>();
        transition->loadingScreen = loading;
        auto* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
        menu->modesDataSo = std::make_shared<ModesDataSo>();
        menu->youtubeUrl = "https://example.com/videos";
        // Has a scheme other than http or https, so pressing its button must not reach the opener.
        menu->instaUrl = "javascript:alert(1)";
        menu->facebookUrl = "http://example.com/page";
        engine->Tick(0.02f);
        // The transition's own start-up load (title screen) is not part of these cases.
        Tweens::KillAll();
        transition->StopAllSequences();
        // Hidden again, so that a loading screen seen later can only come from what the test
        // pressed.
        loading->SetActive(false);
        return menu;
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine->Tick(0.02f);
    }
    static int Interstitials() { return testing_support::InterstitialRequests(); }

    testing_support::TempDataDir dir;
    std::unique_ptr<Engine> engine;
    SceneTransition* transition = nullptr;
    GameObject* loading = nullptr;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(MainMenuTest, PlayEndsTheRampCoursesAndStartsFreeRoam) {
    MainMenu* menu = Visit();
    SaveStore& store = SaveStore::Get();
    // Both courses start with saved progress, 3 and 1, which Play must overwrite with -1. The
    // checks write the keys out in full and so also fix their format: the course name followed by
    // currentCheckedPoint.
    store.Save(SaveConst::CheckedPointKey("RampStunt"), std::int32_t{3});
    store.Save(SaveConst::CheckedPointKey("RampStunt_2"), std::int32_t{1});
    // Starts from another mode, so that ending at Nothing shows a reset and not just an untouched
    // default.
    menu->modesDataSo->currentModeData = ModeType::ZombieArena;
    menu->Play();
    EXPECT_EQ(store.Load("RampStuntcurrentCheckedPoint", 0), -1);
    EXPECT_EQ(store.Load("RampStunt_2currentCheckedPoint", 0), -1);
    EXPECT_EQ(menu->modesDataSo->currentModeData, ModeType::Nothing);
    EXPECT_TRUE(loading->activeSelf()) << "the main game loads behind the loading screen";
}

TEST_F(MainMenuTest, OnlyAReturnToTheMenuAsksForAnInterstitialTwoSecondsIn) {
    Visit();
    EXPECT_EQ(SaveStore::Get().Load(SaveConst::MenuAdsPlay, 0), 1) << "written on the first visit";
    // Well past the two seconds, so a count of 0 means that the first visit makes no request, not
    // that it is still waiting.
    Run(3);
    EXPECT_EQ(Interstitials(), 0);

    Visit();
    // With the one frame Visit runs itself, the checks fall at 1.92 s and 2.12 s, on either side
    // of the two seconds.
    Run(1.9f);
    EXPECT_EQ(Interstitials(), 0);
    Run(0.2f);
    EXPECT_EQ(Interstitials(), 1);
}

TEST_F(MainMenuTest, SocialLinksOpenOnlyWebAddresses) {
    MainMenu* menu = Visit();
    menu->YoutubeButton();
    menu->InstaButton();
    menu->FacebookButton();
    // Three buttons were pressed and two addresses arrived, in the order of the presses.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/videos", "http://example.com/page"}));
}

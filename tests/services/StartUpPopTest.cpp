/*
 * Checks the start-up picture from remote config to screen: a storage path is exchanged for a
 * download address, the file is fetched and decoded, and the panel opens when the game has loaded.
 * Configs are injected through RemoteConfig's event, while the two web requests go to a loopback
 * server. The order of picture and game load decides the outcome, as a picture arriving afterwards
 * is kept but not shown. Closing the panel leads to an interstitial through the advert manager,
 * which therefore has to exist in the scene.
 */
#include "services/StartUpPop.h"

#include <gtest/gtest.h>

#include "frame/scenes/SceneTransition.h"
#include "platform/core/Log.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/PngFixtures.h"
#include "platform/net/Texture2D.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "services/AdsManager.h"
#include "services/RemoteConfig.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;
using testing_support::LoopbackServer;
using testing_support::TickUntil;

namespace {

// The limit is 1280 by 720, applied in two steps. A 2560 x 2560 picture is first scaled by one
// half to 1280 x 1280, then by 720 / 1280 to 720 x 720. Smaller pictures are not enlarged.
TEST(StartUpPopSizing, WidthFirstThenHeightKeepingTheAspectRatio) {
    struct Case {
        Vec2 native, shown;
    };
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}},  // too wide; the height then fits
        {{800, 1600}, {360, 720}},    // fits the width, too tall
        {{640, 480}, {640, 480}},     // fits as it is
        {{2560, 2560}, {720, 720}},   // too wide, and still too tall after that
    };
    for (const Case& c : cases) {
        const Vec2 s = StartUpPop::FitPictureSize(c.native);
        EXPECT_NEAR(s.x, c.shown.x, 1e-3) << c.native.x << " x " << c.native.y;
        EXPECT_NEAR(s.y, c.shown.y, 1e-3) << c.native.x << " x " << c.native.y;
    }
}

// Sets up the server, the advert manager and a wired popup, and counts how often the popup
// announces itself.
class StartUpPopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // First of the two requests: it answers with the address of the file, not the picture.
        // Paths other than the two known ones get a 404, which makes the lookup itself fail.
        srv.server.Get("/storage/url", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.get_param_value("path");
            if (path != "promo/tall.png" && path != "promo/broken.png") {
                res.status = 404;
                return;
            }
            res.set_content(nlohmann::json{{"downloadUrl", srv.Url("/files/" + path)}}.dump(),
                            "application/json");
        });
        srv.server.Get("/files/promo/tall.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testing_support::MakeFlatPng(800, 1600, 200), "image/png");
        });
        // Served as a successful PNG response, so the failure can only come from decoding the
        // body.
        srv.server.Get("/files/promo/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        srv.Start();
        BackendSettings s;
        s.baseUrl = srv.Url("");
        BackendSettings::Override(s);

        AdNetworkSettings ad;
        ad.appKey = "key";
        ad.loadSeconds = 0.2f;
        // The network is configured before the manager below becomes active.
        AdNetwork::Get().Configure(ad);
        GameObject* adsObject = GameObject::Create("AdsManager");
        adsObject->SetActive(false);
        adsObject->AddComponent<AdsManager>()->AppKey = "key";
        adsObject->SetActive(true);

        GameObject* go = GameObject::Create("StartUpPop");
        go->SetActive(false);
        pop = go->AddComponent<StartUpPop>();
        panel = GameObject::Create("Panel");
        // Hidden from the start, so an open panel means the popup opened it.
        panel->SetActive(false);
        GameObject* picture = GameObject::Create("Picture");
        picture->transform()->SetParent(panel->transform(), false);
        // A placeholder size unlike the expected 360 x 720, which makes a missing resize visible.
        picture->AddComponent<RectTransform>()->sizeDelta = {100, 100};
        GameObject* ok = GameObject::Create("Ok");
        ok->transform()->SetParent(panel->transform(), false);
        pop->popupPanel = panel;
        pop->popupImage = picture->AddComponent<Image>();
        pop->okButton = ok->AddComponent<Button>();
        go->SetActive(true);
        engine.Tick(0.0f);
        shown = StartUpPop::OnPopUpLoaded.Add([this] { ++popUps; });
    }
    // The listener holds the fixture's address and must be removed before the fixture is
    // destroyed.
    void TearDown() override {
        StartUpPop::OnPopUpLoaded.Remove(shown);
        BackendSettings::ResetToFile();
    }
    void Offer(std::vector<std::string> paths) {
        ConfigData data;
        // The advert manager listens to the same event. A period of 125 s keeps its timed
        // interstitial far beyond the few seconds a test lasts, so an advert seen here comes from
        // closing the popup.
        data.inGameAdTime = 125;
        data.startUpPop = std::move(paths);
        RemoteConfig::OnConfigLoaded.Invoke(data);
    }

    testing_support::TempDataDir dir;
    Engine engine;
    LoopbackServer srv;
    StartUpPop* pop = nullptr;
    GameObject* panel = nullptr;
    int popUps = 0;
    ListenerToken shown;
};

// Follows the successful path in order: picture ready, game loaded, panel shown, OK pressed,
// advert.
TEST_F(StartUpPopTest, ReadyPictureShowsAtGameLoadedAndClosingAsksForAnInterstitial) {
    Offer({"promo/tall.png"});
    ASSERT_TRUE(TickUntil(
        engine, [&] { return pop->isSuccess; }, 5));
    // Having the picture is not enough; the panel waits for the game to load.
    EXPECT_FALSE(panel->activeSelf());
    SceneTransition::OnGameLoaded.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(popUps, 1);
    Image* image = pop->popupImage.get();
    ASSERT_TRUE(image->sprite);
    // The sprite keeps the picture's native 800 x 1600 and only the rectangle shrinks: 720 / 1600
    // = 0.45, and 800 x 0.45 = 360.
    EXPECT_EQ(image->sprite->width, 800);
    EXPECT_EQ(image->sprite->height, 1600);
    EXPECT_TRUE(image->preserveAspect);
    const Vec2 size = image->gameObject()->GetComponent<RectTransform>()->rectSize();
    EXPECT_NEAR(size.x, 360, 1e-3);
    EXPECT_NEAR(size.y, 720, 1e-3);

    pop->okButton->onClick.Invoke();
    EXPECT_FALSE(panel->activeSelf());
    // Nineteen ticks reach 1.9 s, just short of the 2 s delay, and three more reach 2.2 s. The
    // advert needs 0.2 s to load, so it is ready well before that.
    for (int i = 0; i < 19; ++i) engine.Tick(0.1f);
    EXPECT_FALSE(AdNetwork::Get().showing());
    for (int i = 0; i < 3; ++i) engine.Tick(0.1f);
    EXPECT_TRUE(AdNetwork::Get().showing()) << "an interstitial 2 s after closing";
}

// All rows share one popup, so the success flag and the captured log are reset for each; otherwise
// an earlier result could end the wait or satisfy a check.
TEST_F(StartUpPopTest, FailuresAndLatePicturesShowNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        bool gameLoadedFirst;
        const char* error;  // logged as an error, or null
    };
    const Case cases[] = {
        {"no pictures", {}, false, "No startup images found in config data"},
        {"unknown path", {"promo/missing.png"}, false, "Error getting download URL: "},
        {"not a picture", {"promo/broken.png"}, false, "Error downloading image: "},
        {"arrives after the game loaded", {"promo/tall.png"}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        pop->isSuccess = false;
        // In the last row the load event passes before the config is even offered. The picture
        // then arrives successfully, yet the panel must stay closed.
        if (c.gameLoadedFirst) SceneTransition::OnGameLoaded.Invoke();
        Offer(c.paths);
        TickUntil(
            engine, [&] { return pop->isSuccess || Log::Contains("", LogLevel::Error); }, 5);
        if (c.error) {
            EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error));
            EXPECT_FALSE(pop->isSuccess);
        } else {
            EXPECT_TRUE(pop->isSuccess);
        }
        // In the failing rows the game loads after the error, the moment at which a usable picture
        // would have been shown.
        if (!c.gameLoadedFirst) SceneTransition::OnGameLoaded.Invoke();
        EXPECT_FALSE(panel->activeSelf());
        // The counter is never reset between rows, so zero here covers the earlier ones too.
        EXPECT_EQ(popUps, 0);
    }
}

}  // namespace

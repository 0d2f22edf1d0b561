#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/PngFixtures.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/InternetCheck.h"
#include "services/StartUpPop.h"
#include "services/UpdateNotification.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;
using testing_support::TickUntil;

namespace {

// The real Manager scene against a backend on a free loopback port: every online service starts from
// the designer data, its panels are wired, and the promotion fetched at boot shows when the title loads.
TEST(ManagerScene, OnlineServicesStartFromTheDesignerDataAndThePromotionShowsAtTitle) {
    testing_support::TempDataDir dir;
    testing_support::LoopbackServer srv;
    srv.server.Get("/remoteconfig", [](const httplib::Request&, httplib::Response& res) {
        const std::string value = R"({"inGameAdTime":40,"startUpPop":["promo/wide.png"]})";
        res.set_content(nlohmann::json{{"entries", {{"all_Game_Data", value}}}}.dump(), "application/json");
    });
    srv.server.Get("/storage/url", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(nlohmann::json{{"downloadUrl", srv.Url("/files/wide.png")}}.dump(),
                        "application/json");
    });
    srv.server.Get("/files/wide.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(testing_support::MakeFlatPng(1920, 1080, 90), "image/png");
    });
    srv.Start();
    BackendSettings settings;
    settings.baseUrl = srv.Url("");
    BackendSettings::Override(settings);
    Log::SetConsole(false);
    Log::ClearCaptured();
    {
        Engine engine;
        ASSERT_NE(engine.LoadSceneFileNow("scenes/Manager.json"), nullptr);
        engine.Tick(0.02f);

        AdsManager* ads = AdsManager::instance();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->PopUp && ads->RadicalImage && ads->countDown);
        EXPECT_FALSE(ads->PopUp->activeSelf());
        EXPECT_EQ(ads->RadicalImage->imageType, ImageType::Filled);
        UpdateNotification* notes = UpdateNotification::instance();
        ASSERT_NE(notes, nullptr);
        ASSERT_TRUE(notes->notificationCanvas && notes->InternetNotification && notes->RateUsPopUp);
        ASSERT_TRUE(notes->rateNowButton && notes->rateLaterButton && notes->updateButton);
        EXPECT_EQ(notes->notificationCanvas->alpha, 0);
        EXPECT_FALSE(notes->RateUsPopUp->blocksRaycasts);
        auto pops = engine.FindObjectsOfType<StartUpPop>();
        ASSERT_EQ(pops.size(), 1u);
        StartUpPop* pop = pops[0];
        ASSERT_TRUE(pop->popupPanel && pop->popupImage && pop->okButton);
        EXPECT_FALSE(pop->popupPanel->activeSelf());
        EXPECT_EQ(engine.FindObjectsOfType<InternetCheck>().size(), 1u);

        // The picture must be in before the title loads (a late one shows nothing), so no game time passes
        // until it is: on a busy machine the download can take longer than the splash.
        ASSERT_TRUE(TickUntil(
            engine, [&] { return pop->isSuccess; }, 10, 0.0f));
        EXPECT_EQ(ads->InGameAdTimer, 40);
        ASSERT_TRUE(TickUntil(
            engine, [&] { return pop->popupPanel->activeSelf(); }, 20, 0.02f));
        const Vec2 size = pop->popupImage->gameObject()->GetComponent<RectTransform>()->rectSize();
        EXPECT_NEAR(size.x, 1280, 1e-3);
        EXPECT_NEAR(size.y, 720, 1e-3);
        for (const auto& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    BackendSettings::ResetToFile();
}

}  // namespace

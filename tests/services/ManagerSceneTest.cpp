/*
 * Loads the real Manager scene and drives its services through ticks, once with a local backend
 * that answers and once without one. The first test follows a promotion from the remote
 * configuration through the storage lookup to the picture on the popup. The second raises each
 * notice by a direct call and closes it through key and button input. Backend settings and the
 * link opener are static, so both tests set them before the engine exists and reset them after it
 * is gone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/PngFixtures.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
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
        // The value is itself JSON carried as a string inside the outer JSON reply, so it has to
        // be parsed a second time. Its 40 is what InGameAdTimer is compared with below.
        const std::string value = R"({"inGameAdTime":40,"startUpPop":["promo/wide.png"]})";
        res.set_content(nlohmann::json{{"entries", {{"all_Game_Data", value}}}}.dump(), "application/json");
    });
    // Answers every lookup with the same picture address, whatever path was asked for. The address
    // is built when the request comes in, by which time the server has started.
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
        // The inner block ends the engine's life before the settings are put back, so its services
        // never run against the restored ones.
        Engine engine;
        ASSERT_NE(engine.LoadSceneFileNow("scenes/Manager.json"), nullptr);
        engine.Tick(0.02f);

        AdsManager* ads = AdsManager::instance();
        ASSERT_NE(ads, nullptr);
        // Asserted rather than expected, because the lines below dereference these references.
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
        // Now game time moves, 0.02 a tick, so the scene can go on to the title and the popup can
        // open.
        ASSERT_TRUE(TickUntil(
            engine, [&] { return pop->popupPanel->activeSelf(); }, 20, 0.02f));
        const Vec2 size = pop->popupImage->gameObject()->GetComponent<RectTransform>()->rectSize();
        // The 1920 x 1080 picture is shown at two thirds of its size, 1280 x 720, which keeps its
        // 16:9 shape.
        EXPECT_NEAR(size.x, 1280, 1e-3);
        EXPECT_NEAR(size.y, 720, 1e-3);
        // Covers the whole run since the log was cleared before the engine was made, so an error
        // from any service along the way fails the test.
        for (const auto& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    BackendSettings::ResetToFile();
}

// Each of the service's notices closes by its own button and by Escape, as every panel does; the update
// notice's UPDATE opens the store and leaves the notice up.
TEST(ManagerScene, EveryNoticeClosesByItsOwnButtonAndByEscape) {
    testing_support::TempDataDir dir;
    BackendSettings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(testing_support::RefusedPort());
    BackendSettings::Override(settings);
    std::vector<std::string> opened;
    // Records the address instead of opening it and reports success. It holds a reference to the
    // local list, so it has to be taken out before the test returns.
    Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    {
        Engine engine;
        ASSERT_NE(engine.LoadSceneFileNow("scenes/Manager.json"), nullptr);
        engine.Tick(0.02f);
        UpdateNotification* notes = UpdateNotification::instance();
        ASSERT_NE(notes, nullptr);
        const std::string at = "UpdateNotification/NoticeCanvas/";
        struct Notice {
            const char* name;
            // The test only ever passes true: closing has to come from the key or the button, not
            // from this call.
            std::function<void(bool)> show;
            const char* closeButton;
        };
        const Notice notices[] = {
            {"UpdateNotice", [&](bool v) { notes->NotificationUI(v); }, "Window/Later"},
            {"NoInternetNotice", [&](bool v) { notes->OnNoInterentUI(v); }, "Window/Ok"},
            {"RateUsPopUp", [&](bool v) { notes->RateUsUI(v); }, "Window/Later"},
        };
        for (const Notice& n : notices) {
            SCOPED_TRACE(n.name);
            GameObject* panel = engine.Find(at + n.name);
            ASSERT_NE(panel, nullptr);
            const ModalPanel* modal = panel->GetComponent<ModalPanel>();
            ASSERT_NE(modal, nullptr);
            // Closed at first, so the open state seen after the tick can only come from the call
            // to show.
            EXPECT_FALSE(modal->IsOpen());

            n.show(true);
            engine.Tick(0.02f);
            ASSERT_TRUE(modal->IsOpen());
            EXPECT_TRUE(Input::pointerTakenByUi());
            Input::QueueKey(KeyCode::Escape, true);
            engine.Tick(0.02f);
            // Released in a tick of its own, so the key is up again before the next notice needs a
            // new press.
            Input::QueueKey(KeyCode::Escape, false);
            engine.Tick(0.02f);
            EXPECT_FALSE(modal->IsOpen()) << "Escape";

            // Escape has closed the notice, so it is shown again; this also proves that a closed
            // notice can be reopened.
            n.show(true);
            engine.Tick(0.02f);
            EXPECT_TRUE(ui::PressButton(at + n.name + "/" + n.closeButton));
            engine.Tick(0.02f);
            EXPECT_FALSE(modal->IsOpen()) << "its button";
            // Closing has to give the pointer back as well, or the hidden notice would go on
            // keeping it from the game.
            EXPECT_FALSE(Input::pointerTakenByUi());
        }
        // Checked before UPDATE is pressed, so the one address counted below can only have come
        // from that button.
        EXPECT_TRUE(opened.empty()) << "closing opens nothing";

        notes->NotificationUI(true);
        engine.Tick(0.02f);
        EXPECT_TRUE(ui::PressButton(at + "UpdateNotice/Window/Update"));
        engine.Tick(0.02f);
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_TRUE(engine.Find(at + "UpdateNotice")->GetComponent<ModalPanel>()->IsOpen());
    }
    Links::SetOpener(nullptr);
    BackendSettings::ResetToFile();
}

}  // namespace

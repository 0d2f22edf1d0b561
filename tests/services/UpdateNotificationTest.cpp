/*
 * Checks the update, no-internet and rating panels, which are shown and hidden through their
 * canvas groups while their objects stay active. The rating prompt is opened by a sequence that
 * waits in game time, so it needs ticks to appear, whereas button clicks act at once. Store links
 * go to a recording opener instead of a browser, and the rating event is read back from the
 * analytics file. The opener, store settings and time scale are global and are restored after each
 * test.
 */
#include "services/UpdateNotification.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/AppUpdateManager.h"
#include "platform/sdk/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;

namespace {

// Holds one wired component and the list of addresses it tried to open.
class UpdateNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppStoreSettings store;
        store.storeUrl = "https://store.example/citydrive";
        AppStoreSettings::Override(store);
        // Returning true reports the link as opened. The callback writes into this fixture, so
        // TearDown has to replace it before the fixture goes away.
        Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GameObject* go = GameObject::Create("UpdateNotification");
        go->SetActive(false);
        notes = go->AddComponent<UpdateNotification>();
        auto group = [&](const char* name) {
            GameObject* g = GameObject::Create(name);
            g->transform()->SetParent(go->transform(), false);
            return g->AddComponent<CanvasGroup>();  // starts shown, as a designer may leave it
        };
        notes->notificationCanvas = group("UpdateNotice");
        notes->InternetNotification = group("NoInternetNotice");
        notes->RateUsPopUp = group("RateUsPopUp");
        // The rate and update buttons sit on the panels' own objects; only the later button gets
        // an object of its own.
        notes->rateNowButton = notes->RateUsPopUp->gameObject()->AddComponent<Button>();
        GameObject* later = GameObject::Create("Later");
        later->transform()->SetParent(go->transform(), false);
        notes->rateLaterButton = later->AddComponent<Button>();
        notes->updateButton = notes->notificationCanvas->gameObject()->AddComponent<Button>();
        go->SetActive(true);
        engine.Tick(0.0f);
        // The rating panel was created visible, so it is hidden here; without this, RateShown
        // could be true before a prompt was opened.
        notes->RateUsUI(false);
    }
    void TearDown() override {
        Links::SetOpener(nullptr);
        AppStoreSettings::ResetToFile();
        Time::SetTimeScale(1);
    }
    // Both values are required, so a panel that is visible but does not react, or the reverse,
    // does not count as shown.
    bool RateShown() const { return notes->RateUsPopUp->alpha == 1 && notes->RateUsPopUp->interactable; }

    testing_support::TempDataDir dir;
    Engine engine;
    UpdateNotification* notes = nullptr;
    std::vector<std::string> opened;
};

TEST_F(UpdateNotificationTest, UpdateNoticeStartsHiddenAndPanelsSwitchFully) {
    EXPECT_EQ(UpdateNotification::instance(), notes);
    // Created visible by the fixture, so start-up must have hidden it.
    EXPECT_EQ(notes->notificationCanvas->alpha, 0);
    EXPECT_FALSE(notes->notificationCanvas->blocksRaycasts);
    notes->OnNoInterent();
    EXPECT_EQ(notes->InternetNotification->alpha, 1);
    EXPECT_TRUE(notes->InternetNotification->interactable && notes->InternetNotification->blocksRaycasts);
    notes->OnInterent();
    EXPECT_EQ(notes->InternetNotification->alpha, 0);
    // With the negated "or", this fails if even one of the two flags is still set, so a hidden
    // panel cannot go on catching clicks.
    EXPECT_FALSE(notes->InternetNotification->interactable || notes->InternetNotification->blocksRaycasts);
    notes->updateButton->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/citydrive"});

    // A second copy (the Manager scene loaded again) removes itself and leaves the first registered.
    GameObject* copy = GameObject::Create("UpdateNotification2");
    copy->AddComponent<UpdateNotification>();
    // Gives the engine a frame to finish removing the copy before it is searched for by name.
    engine.Tick(0.0f);
    EXPECT_EQ(UpdateNotification::instance(), notes);
    EXPECT_EQ(engine.Find("UpdateNotification2"), nullptr);
}

TEST_F(UpdateNotificationTest, DelayedPromptWaitsOutThePause) {
    notes->StartSequence(notes->OpenRatePop(3));
    // Leaves 0.1 s of the 3 s delay. The 5 s of paused frames that follow would open the prompt if
    // the wait ran on real time.
    for (int i = 0; i < 29; ++i) engine.Tick(0.1f);
    Time::SetTimeScale(0);
    for (int i = 0; i < 50; ++i) engine.Tick(0.1f);
    EXPECT_FALSE(RateShown());
    Time::SetTimeScale(1);
    // One tick completes the 3 s; the second leaves room for rounding in the summed frame times.
    for (int i = 0; i < 2; ++i) engine.Tick(0.1f);
    EXPECT_TRUE(RateShown());
}

TEST_F(UpdateNotificationTest, TwoOpensShowOncePromptAndTheButtonsCloseIt) {
    // Both sequences start before a frame runs, so they compete for the same prompt. A single
    // press of the later button must be enough to close it.
    notes->StartSequence(notes->OpenRatePop(0));
    notes->StartSequence(notes->OpenRatePop(0));
    engine.Tick(0.1f);
    EXPECT_TRUE(RateShown());
    notes->rateLaterButton->onClick.Invoke();
    EXPECT_FALSE(RateShown());
    EXPECT_TRUE(opened.empty());

    // Opening again shows that choosing later does not block a further prompt.
    notes->StartSequence(notes->OpenRatePop(0));
    engine.Tick(0.1f);
    notes->rateNowButton->onClick.Invoke();
    EXPECT_FALSE(RateShown());
    // Exactly one address: the later button opened nothing and the rate button opened the store
    // once.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/citydrive"});
    // No tick separates the click from this read, so the event has to be in the file by the time
    // the click handler returns.
    std::ifstream in(Analytics::Get().filePath());
    const std::string events((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(events.find("RATEGOAL_ACCEPT_EFFECT"), std::string::npos) << events;
}

}  // namespace

/*
 * Runs the cash holder on a live engine and checks each rule by its effects: the balance in memory
 * and in the save store, the announcement to listeners, and the cash sound. The fixture records
 * audio and subscribes to Currency's class-wide events. StartWith hands a test a loaded component
 * with earlier announcements and sounds wiped, while tests about loading itself create the
 * component by hand. Game time moves by explicit ticks of 0.02 s.
 */
#include "economy/Currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "frame/audio/AudioManager.h"
#include "frame/singletons/SaveConst.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDataDir.h"

using game::Currency;
using platform::SaveStore;

namespace {

// MainGame's cash holder beside the real Manager scene (for the cash sound), on a fresh data folder.
class CurrencyTest : public ::testing::Test {
protected:
    CurrencyTest() {
        platform::Audio::Init(platform::AudioBackendKind::Recording);
        rec = platform::Audio::Recorder();
        engine.LoadSceneFileNow("scenes/Manager.json");
        updateToken = Currency::OnCashUpdate.Add([this](std::int32_t v) {
            updates.push_back(v);
            // StartWith clears updates but not this list, so the two line up by index just in
            // tests that create the component themselves.
            updateTimes.push_back(platform::Time::time());
        });
        noCashToken = Currency::OnNoCash.Add([this] { ++noCash; });
    }
    ~CurrencyTest() override {
        // The events belong to the class and outlive this fixture, and both listeners capture
        // this. Left registered, they would write into a destroyed object during the next test.
        Currency::OnCashUpdate.Remove(updateToken);
        Currency::OnNoCash.Remove(noCashToken);
        platform::Audio::Init(platform::AudioBackendKind::Null);
    }
    // Starts the component with `stored` already saved (nothing saved when empty) and lets it load.
    Currency* StartWith(std::optional<std::int32_t> stored) {
        // Must come before the component exists, because the balance is read from the store while
        // the ticks below run.
        if (stored) SaveStore::Get().Save(game::SaveConst::Cash, *stored);
        Currency* c = engine.CreateGameObject("Currency")->AddComponent<Currency>();
        // Ten ticks make 0.2 s, comfortably past the tenth of a second after which the loaded
        // balance is announced. The clear that follows drops that first announcement.
        for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
        updates.clear();
        rec->Clear();
        return c;
    }
    int CashSounds() const { return rec->StartsOf("audio/cash.wav"); }
    // The default of -999 is a balance no test expects, so a missing key can't pass for a saved
    // zero.
    std::int32_t Saved() { return SaveStore::Get().Load(game::SaveConst::Cash, -999); }

    testing_support::TempDataDir dir;
    platform::Engine engine;
    platform::RecordingAudioBackend* rec = nullptr;
    platform::ListenerToken updateToken = 0, noCashToken = 0;
    std::vector<std::int32_t> updates;
    std::vector<double> updateTimes;
    int noCash = 0;
};

TEST_F(CurrencyTest, FreshInstallAnnouncesZeroAfterATenthOfASecond) {
    Currency* c = engine.CreateGameObject("Currency")->AddComponent<Currency>();
    EXPECT_EQ(Currency::instance(), c);
    engine.Tick(0.02f);  // starts loading
    const double started = platform::Time::time();
    // Four ticks reach 0.08 s, still short of the delay; the three after them reach 0.14 s. The
    // tolerance of 0.021 below allows for the announcement landing one tick off.
    for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(updates.empty());
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], 0);
    EXPECT_NEAR(updateTimes[0] - started, 0.1, 0.021);
    EXPECT_FALSE(SaveStore::Get().KeyExists(game::SaveConst::Cash));  // loading writes nothing
    EXPECT_EQ(c->GetCash(), 0);
}

TEST_F(CurrencyTest, LoadsTheStoredBalance) {
    SaveStore::Get().Save(game::SaveConst::Cash, 740);
    Currency* c = engine.CreateGameObject("Currency")->AddComponent<Currency>();
    for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
    EXPECT_EQ(c->currentCash, 740);
    EXPECT_EQ(updates, std::vector<std::int32_t>{740});
}

TEST_F(CurrencyTest, SpendingRules) {
    struct Case {
        std::int32_t balance, price;
        bool paid;     // callback ran, balance saved and announced, sound played
        bool refused;  // OnNoCash raised
        std::int32_t after;
    };
    // The two zero prices differ: with 10 cash a free item goes through as a normal payment, sound
    // and all, while with 0 cash nothing happens, neither payment nor refusal.
    const Case cases[] = {
        {500, 500, true, false, 0}, {499, 500, false, true, 499},   {0, 0, false, false, 0},
        {10, 0, true, false, 10},   {1200, 150, true, false, 1050}, {0, 50, false, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.balance << " cash, price " << k.price);
        Currency* c = StartWith(k.balance);
        // StartWith leaves this counter alone, so it has to be reset for each case.
        noCash = 0;
        bool delivered = false;
        std::int32_t savedAtDelivery = -1;
        c->RemoveCash(k.price, [&] {
            delivered = true;
            savedAtDelivery = Saved();
        });
        EXPECT_EQ(c->currentCash, k.after);
        EXPECT_EQ(delivered, k.paid);
        EXPECT_EQ(noCash, k.refused ? 1 : 0);
        EXPECT_EQ(CashSounds(), k.paid ? 1 : 0);
        EXPECT_EQ(updates, k.paid ? std::vector<std::int32_t>{k.after} : std::vector<std::int32_t>{});
        EXPECT_EQ(Saved(), k.after);
        if (k.paid) {
            EXPECT_EQ(savedAtDelivery, k.after);  // goods only after the balance is saved
        }
        // The tick lets the destruction take effect, so the next case starts without the old
        // instance.
        platform::Destroy(c->gameObject());
        engine.Tick(0.02f);
    }
}

TEST_F(CurrencyTest, EarningSavesSoundsAndAnnounces) {
    Currency* c = StartWith(std::nullopt);
    c->AddCash(100);
    c->AddCash(200);
    EXPECT_EQ(updates, (std::vector<std::int32_t>{100, 300}));
    EXPECT_EQ(CashSounds(), 2);
    EXPECT_EQ(c->GetCash(), 300);
    // Closing the shared store makes the next Get reopen it from the data folder.
    SaveStore::CloseShared();  // the value is on disk, not only in memory
    EXPECT_EQ(Saved(), 300);
    // A spender without a callback still pays.
    c->RemoveCash(50);
    EXPECT_EQ(c->GetCash(), 250);
    // The balance stops at the top instead of wrapping negative.
    c->AddCash(std::numeric_limits<std::int32_t>::max());
    // The balance was 250, so a plain 32-bit sum would have overflowed by 250.
    EXPECT_EQ(c->currentCash, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Saved(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CurrencyTest, ReloadedSceneGetsAFreshInstance) {
    Currency* first = StartWith(800);
    platform::Destroy(first->gameObject());
    engine.Tick(0.02f);
    EXPECT_EQ(Currency::instance(), nullptr);
    // Nothing is stored here, so the 800 can only come from what the first StartWith saved in the
    // same data folder.
    Currency* second = StartWith(std::nullopt);
    EXPECT_EQ(Currency::instance(), second);
    EXPECT_EQ(second->currentCash, 800);
}

}  // namespace

/*
 * Plays the HUD's game-over sequence in steps of 0.02 s and checks what is shown, played and
 * requested at chosen moments. Deaths, arrests and cash changes enter as events from the
 * character, the police spawner and the currency. Results are read from the HUD's own fields, from
 * trace lines held in memory and from the count of interstitial requests. Separate tests without
 * the fixture cover the cash label's text and the font size that shrinks as a label grows.
 */
#include "frame/hud/InGameUi.h"

#include <gtest/gtest.h>

#include "economy/Currency.h"
#include "frame/audio/AudioManager.h"
#include "frame/hud/DynamicText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "police/PoliceCarSpawner.h"
#include "support/AdvertsOff.h"
#include "support/UiObjects.h"

using namespace platform;
using namespace game;
using namespace testing_support;

namespace {

// The HUD as the main game lays it out, reduced to what the game-over sequence touches: the touch
// controls with one button, the death screen with one button and its label, the cash label and the
// no-cash panel; a player, an audio manager and an advert manager with adverts off (each interstitial
// request then logs "Ads are off").
class InGameUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        // Sounds and analytics events are counted from these captured lines. The switch is static
        // and outlives the fixture, so TearDown turns it off.
        Trace::CaptureInMemory(true);
        GameObject* audio = GameObject::Create("Audio");
        auto* am = audio->AddComponent<AudioManager>();
        am->mainSoundAudioSource = audio->AddComponent<AudioSource>();
        am->gameAudios = LoadAsset<GameAudioSO>("data/GameAudio.json");
        AdvertsOff();

        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        character = player->AddComponent<KitCharacter>();

        GameObject* canvas = UiCanvas("HUD");
        GameObject* controls = UiChild(canvas, "Controls", {0, 0}, {1280, 720});
        touchButton = UiControl<KitButton>(controls, "Jump", {400, -200});
        GameObject* dead = UiChild(canvas, "Dead", {0, 0}, {1280, 720});
        againButton = UiControl(dead, "Again", {0, -200});

        ui = GameObject::Create("InGameUi")->AddComponent<InGameUi>();
        ui->gameTexts = {{"YOU DIED", 90}, {"ARRESTED", 80}};
        ui->MobileUI = controls->AddComponent<CanvasGroup>();
        ui->OnDeadUI = dead->AddComponent<CanvasGroup>();
        // Starts invisible and closed to input, so that the death test can see each of these
        // change.
        ui->OnDeadUI->alpha = 0;
        ui->OnDeadUI->interactable = ui->OnDeadUI->blocksRaycasts = false;
        ui->deadTextUI = UiChild(dead, "Message")->AddComponent<Text>();
        ui->cashText = UiChild(canvas, "Cash")->AddComponent<Text>();
        ui->NoCashUI = UiChild(canvas, "NoCash");
        ui->NoCashUI->SetActive(false);
        engine.Tick(0.02f);
    }
    void TearDown() override { Trace::CaptureInMemory(false); }

    // Turns seconds into whole frames. Adding 0.5 before the cast rounds to the nearest, so a
    // quotient that lands just under a whole number does not lose a frame: 0.14 s gives 7 ticks.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }
    // Sends a pointer press to the middle of the jump button, so the answer covers the whole path
    // of a touch and not just the canvas group's flags. The ticks have zero length, so asking does
    // not advance the fades or waits being timed. The pointer is lifted before returning, which
    // leaves no press behind for the next call.
    bool ControlsTakeATap() {
        engine.Tick(0.0f);
        const Vec2 at = touchButton->GetComponent<RectTransform>()->GetScreenRect().center();
        auto* routing = Engine::Get().FindService<UIService>();
        routing->Route(UIService::kScriptedPointer, PointerEvent::Down, at);
        engine.Tick(0.0f);
        const bool held = touchButton->IsPressed();
        routing->Route(UIService::kScriptedPointer, PointerEvent::Up, at);
        return held;
    }
    // Counts over everything captured so far, so a second death or arrest adds to the earlier
    // total. A line that lacks the field reads as empty text and does not match.
    int Count(const char* kind, const char* field, const std::string& value) {
        int n = 0;
        for (const auto& l : Trace::Captured()) {
            if (l["kind"] == kind && l.value(field, "") == value) ++n;
        }
        return n;
    }
    int FailureSounds() { return Count("sound", "clip", "audio/mission_failed.wav"); }
    int Interstitials() { return InterstitialRequests(); }

    Engine engine;
    KitCharacter* character = nullptr;
    KitButton* touchButton = nullptr;
    Button* againButton = nullptr;
    InGameUi* ui = nullptr;
};

}  // namespace

TEST(InGameUiCash, LabelIsAColonASpaceAndTheAmount) {
    EXPECT_EQ(InGameUi::CashLabel(1500), ": 1500");
    EXPECT_EQ(InGameUi::CashLabel(0), ": 0");
    EXPECT_EQ(InGameUi::CashLabel(-250), ": -250");
}

TEST_F(InGameUiTest, CashEventsReachTheLabelAndTheNoCashPanelUntilDisabled) {
    Currency::OnCashUpdate.Invoke(1500);
    EXPECT_EQ(ui->cashText->text, ": 1500");
    Currency::OnNoCash.Invoke();
    EXPECT_TRUE(ui->NoCashUI->activeSelf());
    // Closing the panel also prepares the last check, since a panel still open could not show
    // whether the disabled HUD ignored the event.
    ui->OkNoCashAvailable();
    EXPECT_FALSE(ui->NoCashUI->activeSelf());

    ui->SetEnabled(false);
    Currency::OnCashUpdate.Invoke(7);
    Currency::OnNoCash.Invoke();
    EXPECT_EQ(ui->cashText->text, ": 1500") << "a disabled HUD must not listen";
    EXPECT_FALSE(ui->NoCashUI->activeSelf());
}

TEST_F(InGameUiTest, DeathFadesTheControlsOutAndTheDeathScreenInWithItsMessage) {
    character->OnPlayerDead.Invoke();
    EXPECT_TRUE(ui->isDead);
    EXPECT_EQ(Count("analytics", "name", "Player_Death"), 1);
    // The death screen takes input at once, though it is not visible yet.
    EXPECT_TRUE(ui->OnDeadUI->interactable && ui->OnDeadUI->blocksRaycasts);
    EXPECT_FLOAT_EQ(ui->OnDeadUI->alpha, 0);
    EXPECT_TRUE(ui::PressButton("HUD/Dead/Again"));
    EXPECT_EQ(againButton->clickCount(), 1u);

    // After 0.4 s the controls are more than half faded and still take a tap. At 0.54 s in all,
    // the fade is over and the same tap must fail.
    Run(0.4f);
    EXPECT_TRUE(ControlsTakeATap()) << "the controls take input until their fade ends";
    EXPECT_LT(ui->MobileUI->alpha, 0.5f);
    Run(0.14f);
    EXPECT_FLOAT_EQ(ui->MobileUI->alpha, 0);
    EXPECT_FALSE(ControlsTakeATap());

    // 1.5 s in: the message, the failure sound and the fade-in.
    Run(0.9f);
    // The frames so far add up to 0.4 + 0.14 + 0.9 = 1.44 s, just short of the wait. The next 0.1
    // s crosses it, at 1.54 s.
    EXPECT_EQ(ui->deadTextUI->text, "");
    EXPECT_EQ(FailureSounds(), 0);
    Run(0.1f);
    EXPECT_EQ(ui->deadTextUI->text, "YOU DIED");
    EXPECT_FLOAT_EQ(ui->deadTextUI->fontSize, 90);
    EXPECT_EQ(FailureSounds(), 1);
    EXPECT_EQ(Interstitials(), 0) << "the interstitial waits for the screen to be fully shown";
    Run(0.56f);
    EXPECT_FLOAT_EQ(ui->OnDeadUI->alpha, 1);
    EXPECT_EQ(Interstitials(), 1);
}

TEST_F(InGameUiTest, ArrestAfterDeathPlaysTheScreenAgainWithTheArrestText) {
    character->OnPlayerDead.Invoke();
    // Long enough for the first sequence to finish, interstitial included. The counts run on from
    // here, which is why the arrest is expected to bring each of them to 2.
    Run(3);
    ASSERT_EQ(Interstitials(), 1);
    ASSERT_EQ(ui->deadTextUI->text, "YOU DIED");

    game::PoliceCarSpawner::OnArrested.Invoke();  // the police's arrest reaches the screen
    EXPECT_EQ(Count("analytics", "name", "Player_Busted"), 1);
    Run(1.5f);
    EXPECT_EQ(ui->deadTextUI->text, "YOU DIED") << "one frame later, then the 1.5 s wait again";
    // The 75 frames of the 1.5 s run fall just short because the repeat starts a frame late; two
    // more are enough for the arrest text.
    Run(0.04f);
    EXPECT_EQ(ui->deadTextUI->text, "ARRESTED");
    EXPECT_FLOAT_EQ(ui->deadTextUI->fontSize, 80);
    EXPECT_EQ(FailureSounds(), 2);
    Run(0.6f);
    EXPECT_EQ(Interstitials(), 2);
}

TEST(DynamicTextTest, FontShrinksOnePerTextUnitFromFifty) {
    struct Case {
        const char* text;
        float size;
    };
    // Each size is 50 minus the number of UTF-16 units, not bytes: the accented word has 4 units
    // in 5 bytes and gives 46, while the emoji counts 2 and the three characters after it make 5,
    // giving 45. The last text has 55 units, which would give -5, so the size stops at 0.
    const Case cases[] = {
        {"", 50},
        {"twelve chars", 38},
        {"caf\xc3\xa9", 46},          // one unit for a two-byte character
        {"\xf0\x9f\x9a\x97 go", 45},  // a character beyond the basic plane is a pair of units
        {"0123456789012345678901234567890123456789012345678901234", 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DynamicText::FontSizeFor(c.text), c.size) << c.text;

    Log::SetConsole(false);
    Engine engine;
    GameObject* go = GameObject::Create("Label");
    auto* label = go->AddComponent<Text>();
    auto* dynamic = go->AddComponent<DynamicText>();
    dynamic->textComponent = label;
    label->text = "twelve chars";
    // The cases above call the static rule alone; this frame shows the component applying it to
    // its label, 50 - 12 = 38.
    engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(label->fontSize, 38);
}

/*
 * Reacts to events from the player, the currency and the police by updating labels and panels.
 * Start finds the player before it subscribes, and later enables and disables take the
 * subscriptions up and drop them. Death and arrest both pass through RunGameOver, which picks the
 * message, and GameOutUI, which starts the GameOver sequence. That sequence spreads its steps over
 * several frames, so it looks up its interface references again after waiting.
 */
#include "frame/hud/InGameUi.h"

#include "economy/Currency.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "police/PoliceCarSpawner.h"
#include "services/AdsManager.h"

namespace game {

using namespace platform;

CD_COMPONENT(InGameUi);

void InGameUi::Fields(FieldList<InGameUi>& f) {
    f("gameTexts", &InGameUi::gameTexts);
    f("OnDeadUI", &InGameUi::OnDeadUI);
    f("MobileUI", &InGameUi::MobileUI);
    f("deadTextUI", &InGameUi::deadTextUI);
    f("FadeDuration", &InGameUi::FadeDuration);
    f("NoCashUI", &InGameUi::NoCashUI);
    f("cashText", &InGameUi::cashText);
    f("characterController", &InGameUi::characterController);
    f("isDead", &InGameUi::isDead);
    f("noCashOkButton", &InGameUi::noCashOkButton);
}

void InGameUi::Start() {
    if (!characterController) {
        if (GameObject* player = Engine::Get().FindWithTag("Player")) {
            characterController = player->GetComponent<KitCharacter>();
        }
    }
    if (!characterController) Log::Warning("InGameUi: no player character; deaths will not show");
    ui::BindClick(noCashOkButton.get(), this, [this] { OkNoCashAvailable(); });
    // Set before Subscribe so that every later OnEnable subscribes by itself.
    started_ = true;
    Subscribe();
}

// Before the first frame the subscriptions wait for Start; a HUD disabled and enabled again takes them
// up once more.
void InGameUi::OnEnable() {
    if (started_) Subscribe();
}

void InGameUi::OnDisable() {
    Unsubscribe();
}

void InGameUi::Subscribe() {
    // Keeps each handler from being added twice, which would run it twice for one event.
    if (subscribed_) return;
    subscribed_ = true;
    if (KitCharacter* c = characterController.get()) {
        c->OnPlayerDead.Add(this, &InGameUi::SetUIDeadMenu);
        // Remembers the character actually subscribed to, so that Unsubscribe removes the handler
        // from the right one even if characterController changes.
        listened_ = c;
    }
    Currency::OnCashUpdate.Add(this, &InGameUi::SetCashUI);
    Currency::OnNoCash.Add(this, &InGameUi::SetNoCashAvailable);
    PoliceCarSpawner::OnArrested.Add(this, &InGameUi::OnArrestUI);
}

// The currency and police events are static and do not belong to this object, so they would go on
// holding its handlers if these were not removed here.
void InGameUi::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (KitCharacter* c = listened_.get()) c->OnPlayerDead.Remove(this, &InGameUi::SetUIDeadMenu);
    listened_.Reset();
    Currency::OnCashUpdate.Remove(this, &InGameUi::SetCashUI);
    Currency::OnNoCash.Remove(this, &InGameUi::SetNoCashAvailable);
    PoliceCarSpawner::OnArrested.Remove(this, &InGameUi::OnArrestUI);
}

std::string InGameUi::CashLabel(std::int32_t cash) {
    return ": " + std::to_string(cash);
}

void InGameUi::SetCashUI(std::int32_t cash) {
    if (Text* t = cashText.get()) t->text = CashLabel(cash);
}

void InGameUi::SetNoCashAvailable() {
    if (NoCashUI) NoCashUI->SetActive(true);
}

void InGameUi::OkNoCashAvailable() {
    if (NoCashUI) NoCashUI->SetActive(false);
}

void InGameUi::SetUIDeadMenu() {
    Analytics::LogEvent("Player_Death");
    RunGameOver(0);
}

void InGameUi::OnArrestUI() {
    Analytics::LogEvent("Player_Busted");
    RunGameOver(1);
}

void InGameUi::RunGameOver(std::size_t textIndex) {
    // With one entry in the list, a death (0) finds its message but an arrest (1) does not. The
    // sequence then still runs, with an empty text and size 0, so the player is not left without a
    // death screen.
    if (textIndex >= gameTexts.size()) {
        Log::Error("InGameUi: gameTexts has no entry {} (death 0, arrest 1); the screen shows no message",
                   textIndex);
        GameOutUI("", 0);
        return;
    }
    GameOutUI(gameTexts[textIndex].text, gameTexts[textIndex].size);
}

void InGameUi::GameOutUI(const std::string& text, float size) {
    StartSequence(GameOver(text, size));
}

// The text is taken by value because the sequence outlives the call that starts it; a reference
// could point to a temporary string that is gone after the first wait.
Sequence InGameUi::GameOver(std::string text, float size) {
    // A second death or an arrest after death plays the whole screen again, one frame later.
    if (isDead) co_await NextFrame{};
    isDead = true;
    if (CanvasGroup* controls = MobileUI.get()) {
        // The touch controls keep taking input until they have faded out.
        Ref<CanvasGroup> group(controls);
        // The callback holds a reference object and asks it again at the end, since the group may
        // no longer be there when the fade finishes.
        ui::Fade(controls, 0, FadeDuration).OnComplete([group] {
            if (CanvasGroup* g = group.get()) g->interactable = g->blocksRaycasts = false;
        });
    }
    if (CanvasGroup* dead = OnDeadUI.get()) dead->interactable = dead->blocksRaycasts = true;
    // With a fade of 0.5 this waits 1.5 seconds: the controls are gone after 0.5, then a second
    // passes. The death screen fades in from 1.5 to 2.0, and its completion asks for the
    // advertisement.
    co_await WaitForSeconds{FadeDuration + 1};
    // The label is filled before the fade-in begins, so the message appears together with the
    // screen.
    if (Text* label = deadTextUI.get()) {
        label->text = text;
        label->fontSize = size;
    }
    if (AudioManager* audio = AudioManager::instance()) audio->MissionFailed();
    if (CanvasGroup* dead = OnDeadUI.get()) {
        ui::Fade(dead, 1, FadeDuration).OnComplete([] {
            if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstialAd();
        });
    }
}

}  // namespace game

/*
 * Shows a reward on the win panel and pays it. OnWin fills the text, adds the cash and chains two
 * tweens that end by hiding the panel, while PlayConfetti shows it without a slide and hides it by
 * a timed sequence. Both work on the same panel, so each stops the pending timer in hide_ before
 * going on. Start must run first, as it records the resting position the slides return to.
 */
#include "missions/progress/OnWinEffect.h"

#include "economy/Currency.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiConfetti.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

CD_COMPONENT(OnWinEffect);

void OnWinEffect::Fields(FieldList<OnWinEffect>& f) {
    f("winPanel", &OnWinEffect::winPanel);
    f("confettiParticles", &OnWinEffect::confettiParticles);
    f("winPanelAnim", &OnWinEffect::winPanelAnim);
    f("cashWinCash", &OnWinEffect::cashWinCash);
    f("targetPosition", &OnWinEffect::targetPosition);
    f("startingPosition", &OnWinEffect::startingPosition);
}

void OnWinEffect::Start() {
    if (winPanelAnim) startingPosition = winPanelAnim->transform()->position();
    // Hidden through the canvas group at the start, so the panel is unseen until a reward calls
    // for it.
    ui::SetVisibleAndInteractable(winPanel.get(), false);
}

void OnWinEffect::OnWin(const std::string& text, std::int32_t winCash, bool playSound) {
    AudioManager* audio = AudioManager::instance();
    if (playSound && audio) audio->LevelCompleteSound();
    ui::SetVisibleAndInteractable(winPanel.get(), true);
    if (confettiParticles) confettiParticles->Play();
    // An amount of 0 or less shows the text alone and leaves the cash untouched.
    if (winCash <= 0) {
        if (cashWinCash) cashWinCash->text = text;
    } else {
        // The amount is appended directly, so any space or currency sign must already end the
        // text: "Won $" with 500 reads "Won $500".
        if (cashWinCash) cashWinCash->text = text + std::to_string(winCash);
        if (Currency* currency = Currency::instance()) {
            currency->AddCash(winCash);
        } else {
            Log::Error("OnWinEffect: no Currency in the scene; {} cash for '{}' is lost", winCash, text);
        }
    }
    Log::Info("Win panel: {}{}", text, winCash > 0 ? std::to_string(winCash) : "");
    // The cash is already paid by this point, so a scene without the sliding part loses only the
    // animation.
    if (!winPanelAnim) return;
    // A new reward takes over the panel: the slide-out of an earlier one would hide it too soon.
    Tweens::Kill(kTweenId, false);
    // A timer left by PlayConfetti would otherwise hide this reward partway through.
    StopSequence(hide_);
    Transform* panel = winPanelAnim->transform();
    // Without a target the panel stays at its resting place; it moves in over 1, holds for 3 and
    // moves back over 1 before it is hidden.
    const Vec3 target = targetPosition ? targetPosition->position() : startingPosition;
    Tweens::Move(panel, target, 1).SetId(kTweenId).OnComplete([this, panel] {
        Tweens::Move(panel, startingPosition, 1).SetDelay(3).SetId(kTweenId).OnComplete([this] {
            ui::SetVisibleAndInteractable(winPanel.get(), false);
        });
    });
}

void OnWinEffect::PlayConfetti() {
    ui::SetVisibleAndInteractable(winPanel.get(), true);
    if (confettiParticles) confettiParticles->Play();
    if (AudioManager* audio = AudioManager::instance()) audio->LevelCompleteSound();
    // Restarts the wait: a second call one second after the first hides the panel at three
    // seconds, not two.
    StopSequence(hide_);
    hide_ = StartSequence(HideAfter(2));
}

Sequence OnWinEffect::HideAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    ui::SetVisibleAndInteractable(winPanel.get(), false);
}

void OnWinEffect::SetWinStuntUi(bool value) {
    ui::SetVisibleAndInteractable(winPanel.get(), value);
}

}  // namespace game

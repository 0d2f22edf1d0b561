#pragma once
// The reward effect every paying activity calls: the win panel slides in with confetti and the text with
// the amount, the amount goes to the cash, and the panel slides out again.
#include <cstdint>
#include <string>

#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/data/Fields.h"

namespace platform {
class CanvasGroup;
class Text;
class UiConfetti;
}  // namespace platform

namespace game {

class OnWinEffect : public SceneSingleton<OnWinEffect> {
public:
    static constexpr const char* kTweenId = "WinPanelAnimation";

    platform::Ref<platform::CanvasGroup> winPanel;
    platform::Ref<platform::UiConfetti> confettiParticles;
    platform::Ref<platform::GameObject> winPanelAnim;  // the part that slides
    platform::Ref<platform::Text> cashWinCash;
    platform::Ref<platform::Transform> targetPosition;
    platform::Vec3 startingPosition{0};  // where the panel rests, taken before the first frame

    // Shows a reward; a winCash above 0 is shown after the text and added to the cash.
    void OnWin(const std::string& text, std::int32_t winCash, bool playSound);
    // Confetti and the win sound, without text or cash.
    void PlayConfetti();
    void SetWinStuntUi(bool value);

    void Start() override;
    static void Fields(platform::FieldList<OnWinEffect>& f);

private:
    platform::Sequence HideAfter(float seconds);
    platform::SequenceHandle hide_{};
};

}  // namespace game

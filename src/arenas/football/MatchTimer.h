#pragma once
// The match clock: counts a period down on the scaled clock, shows minutes and seconds, and raises
// OnCountdownFinished once when the period is over. It stops at 0.9 s so that the last value shown is
// 00:00.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class Text;
}

namespace game {

class MatchTimer : public platform::Component {
public:
    static constexpr float kStopAt = 0.9f;

    bool isCountingDown = false;
    platform::Ref<platform::Text> timerText;
    float RemainingTime = 120;  // the period, in seconds
    float remainigTime = 0;
    platform::Event<> OnCountdownFinished;

    void StartTimer();
    void PauseTimer();
    void ResumeTimer();
    void OnCountDownFinished();

    void Update() override;
    static void Fields(platform::FieldList<MatchTimer>& f);

private:
    void ShowTime();
};

}  // namespace game

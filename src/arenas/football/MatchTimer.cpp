/*
 * Runs a countdown that can be paused, one frame at a time. StartTimer refills the time left from
 * the period, Update takes each frame's time off it down to the stop value, and the event then
 * tells listeners that it is over. Pausing only clears the running flag, so resuming carries on
 * from the time left.
 */
#include "arenas/football/MatchTimer.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

void MatchTimer::Fields(FieldList<MatchTimer>& f) {
    f("isCountingDown", &MatchTimer::isCountingDown);
    f("timerText", &MatchTimer::timerText);
    f("RemainingTime", &MatchTimer::RemainingTime);
    f("remainigTime", &MatchTimer::remainigTime);
}
CD_COMPONENT(MatchTimer);

void MatchTimer::StartTimer() {
    remainigTime = RemainingTime;
    isCountingDown = true;
    ShowTime();
}

void MatchTimer::PauseTimer() {
    isCountingDown = false;
}

void MatchTimer::ResumeTimer() {
    isCountingDown = true;
}

void MatchTimer::OnCountDownFinished() {
    // Cleared before the listeners run, so that one of them can call StartTimer without its new
    // period being switched off again.
    isCountingDown = false;
    OnCountdownFinished.Invoke();
}

void MatchTimer::Update() {
    if (!isCountingDown) return;
    if (remainigTime > kStopAt) {
        remainigTime -= Time::deltaTime();
    } else {
        // Exactly at the stop value counts as run out too, or the clock would hang there.
        remainigTime = kStopAt;
        OnCountDownFinished();
    }
    ShowTime();
}

void MatchTimer::ShowTime() {
    if (!timerText) return;
    const float t = remainigTime < 0 ? 0 : remainigTime;
    const int minutes = static_cast<int>(std::floor(t / 60));
    // Both parts round down: 125.7 s gives 2 minutes and 5 seconds, shown as 02:05.
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    timerText->text = fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace game

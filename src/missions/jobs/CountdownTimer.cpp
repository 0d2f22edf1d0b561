/*
 * Counts timers down once per frame and raises an event when one runs out. StartCountdown puts the
 * timer in the manager's list, TimerManager::Update passes the frame time to UpdateTimer, and
 * stopping or expiring takes it out again. The list shares ownership, so a running timer lives on
 * even if its creator lets go.
 */
#include "missions/jobs/CountdownTimer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

namespace {
[[maybe_unused]] const bool kRegistered =
    RegisterComponent<CountdownTimer::TimerManager>("CountdownTimer.TimerManager");
}

std::shared_ptr<CountdownTimer> CountdownTimer::Create() {
    if (!timerManager) {
        GameObject* go = GameObject::Create("TimerManager");
        DontDestroyOnLoad(go);
        timerManager = go->AddComponent<TimerManager>();
    }
    return std::shared_ptr<CountdownTimer>(new CountdownTimer());
}

void CountdownTimer::StartCountdown(float seconds) {
    duration = remainingTime = seconds;
    isRunning = true;
    if (timerManager) timerManager->AddTimer(shared_from_this());
}

void CountdownTimer::StopCountdown() {
    if (!isRunning) return;
    isRunning = false;
    if (timerManager) timerManager->RemoveTimer(this);
}

float CountdownTimer::GetNormalizedTime() const {
    return duration > 0 ? remainingTime / duration : 0.0f;
}

void CountdownTimer::UpdateTimer(float deltaTime) {
    if (!isRunning) return;
    remainingTime -= deltaTime;
    if (remainingTime > 0) return;
    // State and list are settled before the event, so a handler may call StartCountdown again;
    // removing afterwards would throw out the restarted timer.
    isRunning = false;
    if (timerManager) timerManager->RemoveTimer(this);
    OnCountdownEnd.Invoke();
}

void CountdownTimer::TimerManager::AddTimer(const std::shared_ptr<CountdownTimer>& timer) {
    // Restarting a running timer must not list it twice, or it would lose time twice per frame.
    if (std::find(timers.begin(), timers.end(), timer) == timers.end()) timers.push_back(timer);
}

void CountdownTimer::TimerManager::RemoveTimer(const CountdownTimer* timer) {
    std::erase_if(timers, [timer](const std::shared_ptr<CountdownTimer>& t) { return t.get() == timer; });
}

void CountdownTimer::TimerManager::Update() {
    const float dt = Time::deltaTime();
    // Last to first, so that a timer may leave the list during the pass; the local copy keeps it alive
    // while its end event runs.
    for (std::size_t i = timers.size(); i-- > 0;) {
        // An end handler can stop other timers: if the list shrinks from 4 to 1 while index 3
        // runs, indices 2 and 1 are skipped here.
        if (i >= timers.size()) continue;
        const std::shared_ptr<CountdownTimer> timer = timers[i];
        timer->UpdateTimer(dt);
    }
}

}  // namespace game

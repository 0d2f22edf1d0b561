#pragma once
// A small reusable countdown on the scaled clock. Every running timer is advanced by the one TimerManager
// object, made on first use and kept across scene loads.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace game {

class CountdownTimer : public std::enable_shared_from_this<CountdownTimer> {
public:
    class TimerManager : public platform::Component {
    public:
        std::vector<std::shared_ptr<CountdownTimer>> timers;

        void AddTimer(const std::shared_ptr<CountdownTimer>& timer);
        void RemoveTimer(const CountdownTimer* timer);
        void Update() override;
    };

    static inline platform::Ref<TimerManager> timerManager;

    float duration = 0;       // seconds
    float remainingTime = 0;  // seconds
    bool isRunning = false;
    platform::Event<> OnCountdownEnd;

    // Makes the timer manager if there is none yet. Timers live in shared pointers (Create).
    static std::shared_ptr<CountdownTimer> Create();

    void StartCountdown(float seconds);
    void StopCountdown();
    float GetNormalizedTime() const;
    void UpdateTimer(float deltaTime);

private:
    CountdownTimer() = default;
};

}  // namespace game

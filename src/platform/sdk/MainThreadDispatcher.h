#pragma once
// Work handed to the main thread by other threads; run at the start of each frame.
#include <functional>

#include "platform/core/Engine.h"

namespace platform {

class MainThreadDispatcher : public EngineService {
public:
    // Thread-safe. Work posted while no engine runs waits for the next one.
    static void Post(std::function<void()> fn);
    // Main thread: makes sure the current engine drains the queue.
    static void Ensure();
    void OnFrameBegin() override;
    int Order() const override { return 5; }
};

}  // namespace platform

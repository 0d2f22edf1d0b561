/*
 * Collects functions from any thread in one mutex-guarded queue and runs them in posting order at
 * the next frame start.
 */
#include "platform/sdk/MainThreadDispatcher.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> fn) {
    const std::lock_guard lock(g_mutex);
    Queue().push_back(std::move(fn));
}

void MainThreadDispatcher::Ensure() {
    if (Engine::Exists()) Engine::Get().Service<MainThreadDispatcher>();
}

void MainThreadDispatcher::OnFrameBegin() {
    std::vector<std::function<void()>> run;
    {
        const std::lock_guard lock(g_mutex);
        // The swap lets the functions run with the lock released. One that calls Post would
        // otherwise lock the same mutex twice; what it posts now waits for the next frame.
        run.swap(Queue());
    }
    for (auto& fn : run) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("main-thread task failed: {}", e.what());
        }
    }
}

}  // namespace platform

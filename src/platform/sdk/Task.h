#pragma once
// The result of an asynchronous SDK call. Completed (successfully or faulted) exactly once, from any
// thread; continuations run on the completing thread, or on the main thread at the next frame start.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/MainThreadDispatcher.h"

namespace platform {

template <class T>
class Task {
    struct State {
        std::mutex mutex;
        bool completed = false;
        bool faulted = false;
        T result{};
        std::string error;
        std::vector<std::function<void(const Task&)>> continuations;
    };

public:
    Task() : s_(std::make_shared<State>()) {}

    bool IsCompleted() const {
        const std::lock_guard lock(s_->mutex);
        return s_->completed;
    }
    bool IsFaulted() const {
        const std::lock_guard lock(s_->mutex);
        return s_->faulted;
    }
    // Meaningful once completed.
    T Result() const {
        const std::lock_guard lock(s_->mutex);
        return s_->result;
    }
    std::string Error() const {
        const std::lock_guard lock(s_->mutex);
        return s_->error;
    }

    void SetResult(T value) { Finish(false, std::move(value), {}); }
    void SetError(std::string error) { Finish(true, T{}, std::move(error)); }

    // Runs on whichever thread completes the task (at once if it already has).
    void ContinueWith(std::function<void(const Task&)> fn) const {
        {
            const std::lock_guard lock(s_->mutex);
            if (!s_->completed) {
                s_->continuations.push_back(std::move(fn));
                return;
            }
        }
        fn(*this);
    }
    // Runs on the main thread, at the start of the frame after completion.
    void ContinueWithOnMainThread(std::function<void(const Task&)> fn) const {
        MainThreadDispatcher::Ensure();
        // The task is taken from the call, not captured: a continuation holding its own task would keep
        // both alive for ever when the task never completes (a fetch still in flight at exit).
        ContinueWith(
            [fn = std::move(fn)](const Task& done) { MainThreadDispatcher::Post([done, fn] { fn(done); }); });
    }

private:
    void Finish(bool faulted, T value, std::string error) {
        std::vector<std::function<void(const Task&)>> run;
        {
            const std::lock_guard lock(s_->mutex);
            if (s_->completed) return;
            s_->completed = true;
            s_->faulted = faulted;
            s_->result = std::move(value);
            s_->error = std::move(error);
            run.swap(s_->continuations);
        }
        for (auto& fn : run) fn(*this);
    }

    std::shared_ptr<State> s_;
};

}  // namespace platform

#pragma once
// Timed sequences: C++20 coroutines started on a component and resumed by the engine at fixed points
// of the frame. A sequence can await another sequence (it runs to completion inside the awaiting one).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Component;
struct SequenceRecord;

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        std::coroutine_handle<promise_type> continuation;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // co_await on a sequence runs it inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Identifies a started sequence; stays valid (and inert) after the sequence ends.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;

    // Awaiting a handle waits until that sequence has ended.
    bool await_ready() const noexcept;
    bool await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, While, EndOfFrame, FixedStep };

struct SequenceRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<const char> ownerAlive;
    Sequence::Handle root;
    Sequence::Handle current;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::int64_t waitFrame = 0;
    std::uint64_t waitFixedStep = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

namespace detail {
void SetWait(Sequence::Handle h, WaitKind kind, double until, std::function<bool()> pred);
}

// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes once this many seconds of scaled time have passed (frozen while the time scale is 0).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes on the first frame after the predicate turns true (checked after Update).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
// Resumes after this frame has been rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes after the next physics step and its contact callbacks.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace platform

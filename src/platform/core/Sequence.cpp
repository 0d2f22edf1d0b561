/*
 * Links nested coroutines into one chain and records what that chain is waiting for. Coroutines in
 * a chain share one SequenceRecord, whose current is the innermost one: awaiting a child moves it
 * down, and a child finishing moves it back to the parent. The wait types differ only in the kind,
 * deadline or predicate they pass to SetWait. The root promise needs its record before it first
 * runs, since children copy it and waits without one are dropped.
 */
#include "platform/core/Sequence.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    SequenceRecord* rec = p.record;
    // After an exception done is already set, so the awaiting parent is not resumed and the whole
    // chain stops.
    if (rec && p.continuation && !rec->done) {
        rec->current = p.continuation;
        return p.continuation;
    }
    if (rec) rec->done = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("sequence failed: {}", e.what());
    } catch (...) {
        Log::Error("sequence failed with an unknown exception");
    }
    // A failing sequence ends whole, including those awaiting it.
    if (record) record->done = true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    // The child must have the record before it starts, because its first wait is stored there.
    h_.promise().record = parent.promise().record;
    h_.promise().continuation = parent;
    if (auto* rec = parent.promise().record) rec->current = h_;
    return h_;
}

bool SequenceHandle::await_ready() const noexcept {
    return !Engine::Get().IsSequenceRunning(*this);
}

bool SequenceHandle::await_suspend(Sequence::Handle h) noexcept {
    // Captured by value, so the stored predicate does not depend on how long this awaiter lives.
    const SequenceHandle self = *this;
    detail::SetWait(h, WaitKind::Until, 0, [self] { return !Engine::Get().IsSequenceRunning(self); });
    return true;
}

namespace detail {
void SetWait(Sequence::Handle h, WaitKind kind, double until, std::function<bool()> pred) {
    SequenceRecord* rec = h.promise().record;
    if (!rec) return;
    rec->current = h;
    rec->wait = kind;
    rec->until = until;
    rec->predicate = std::move(pred);
    // These stamps are all that dates a NextFrame or FixedStep wait, as both pass 0 for until.
    rec->waitFrame = Time::frameCount();
    rec->waitFixedStep = Engine::Get().FixedStepCount();
}
}  // namespace detail

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    detail::SetWait(h, WaitKind::NextFrame, 0, nullptr);
}
void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    // Stored as an absolute time: waiting 2 seconds at time 10 gives 12.
    detail::SetWait(h, WaitKind::Seconds, Time::time() + seconds, nullptr);
}
void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const noexcept {
    detail::SetWait(h, WaitKind::Realtime, Time::unscaledTime() + seconds, nullptr);
}
void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    detail::SetWait(h, WaitKind::Until, 0, std::move(predicate));
}
void WaitWhile::await_suspend(Sequence::Handle h) noexcept {
    detail::SetWait(h, WaitKind::While, 0, std::move(predicate));
}
void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
    detail::SetWait(h, WaitKind::EndOfFrame, 0, nullptr);
}
void NextFixedStep::await_suspend(Sequence::Handle h) const noexcept {
    detail::SetWait(h, WaitKind::FixedStep, 0, nullptr);
}

}  // namespace platform

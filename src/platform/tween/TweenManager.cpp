/*
 * Advances pooled tween records once per frame. OnAfterUpdate steps the playing roots, Goto sends
 * each to the value or the sequence path, and a sequence hands its own position down to its nested
 * records, so one root's clock drives the whole tree. The root travels along through these calls,
 * and when a callback ends it they unwind with Aborted. Killing or finishing a root only marks it
 * Done; Sweep later returns the tree to the free list. Place and ResetToStart write values without
 * firing onUpdate, onComplete or cues.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {

// Shared by every manager of the run, so a handle from an earlier engine never matches a new tween.
std::uint64_t g_nextSerial = 1;

// A frame step longer than this many loops of a sequence only plays the last ones.
constexpr std::int64_t kMaxLoopsPerStep = 64;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// An exception thrown by game code ends here as a log line, so the bookkeeping after the call and
// the rest of the frame's walk still run.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("tween {} failed: {}", what, e.what());
    } catch (...) {
        Log::Error("tween {} failed", what);
    }
}

Vec4 Pack(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat UnpackQuat(const Vec4& v) {
    // The constructor takes w first while the packed vector keeps it last, so this must stay the
    // mirror of Pack.
    return Quat(v.w, v.x, v.y, v.z);
}

// Loop index of a time on a looping time line; a loop's end belongs to that loop.
std::int64_t LoopOf(double t, double length) {
    // With a length of 2, time 2 gives ceil(1) - 1 = 0 and time 2.5 gives ceil(1.25) - 1 = 1. The
    // length must be above 0, which callers check beforehand.
    return t <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(t / length)) - 1;
}

}  // namespace

TweenManager::~TweenManager() = default;

// ----- records -----

TweenRecord& TweenManager::Create(TweenRecord::Property property, Object* target, Transform* transform,
                                  float duration) {
    // A freed slot is used before the pool grows. Records sit behind unique_ptr, so references
    // held further up the call stack survive growth caused by a callback.
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(pool_.size());
        pool_.push_back(std::make_unique<TweenRecord>());
        pool_.back()->self = index;
    }
    TweenRecord& r = *pool_[index];
    // A new serial makes handles to the slot's former tween fail in Resolve.
    r.serial = g_nextSerial++;
    r.state = TweenRecord::State::Playing;
    r.property = property;
    r.parent = TweenRecord::kNone;
    // NaN, infinite and negative durations all become 0, which keeps later time arithmetic finite.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    r.delay = 0;
    r.loops = 1;
    r.loopType = LoopType::Restart;
    // A sequence's ease warps its whole time line, so it is linear unless asked.
    r.ease = property == TweenRecord::Property::Sequence ? Ease::Linear : Ease::OutQuad;
    r.unscaled = false;
    r.lastTime = 0;
    r.begun = false;
    r.started = false;
    // The id, link, callbacks and sequence lists are not reset here, because Free cleared them
    // before the slot became available again.
    r.transform = transform;
    r.target = target;
    if (target) r.targetAlive = target->AliveToken();
    r.lastAddedAt = 0;
    // Every record begins as a root. If AddToSequence nests it later, the frame walk skips it and
    // Sweep takes it off this list.
    roots_.push_back(index);
    return r;
}

void TweenManager::Free(TweenRecord& r) {
    // Nested records go back to the pool together with their sequence, and before the list naming
    // them is cleared.
    for (const auto& item : r.items) Free(Rec(item.index));
    r.state = TweenRecord::State::Free;
    // Serials start at 1, so 0 matches no handle.
    r.serial = 0;
    r.parent = TweenRecord::kNone;
    r.id = TweenId();
    r.transform = nullptr;
    r.target = nullptr;
    r.targetAlive.reset();
    r.link = nullptr;
    r.linkAlive.reset();
    r.get = nullptr;
    r.set = nullptr;
    r.onUpdate.fn = nullptr;
    r.onComplete.fn = nullptr;
    r.items.clear();  // keeps the capacity for the next sequence
    r.cues.clear();
    free_.push_back(r.self);
}

Tween TweenManager::HandleOf(const TweenRecord& r) const {
    return Tween(r.self, r.serial);
}
TweenSequence TweenManager::SequenceHandleOf(const TweenRecord& r) const {
    return TweenSequence(r.self, r.serial);
}

// Gives null for a stale handle. A Done record still resolves until Sweep frees it, so a result
// here does not mean the tween is playing.
TweenRecord* TweenManager::Resolve(std::uint32_t index, std::uint64_t serial) {
    if (serial == 0 || index >= pool_.size()) return nullptr;
    TweenRecord& r = *pool_[index];
    return r.serial == serial && r.state != TweenRecord::State::Free ? &r : nullptr;
}

// A nested record stays in state Playing even after reaching its end; whether the tree still runs
// is told by the root alone.
TweenRecord& TweenManager::RootOf(TweenRecord& r) {
    TweenRecord* p = &r;
    while (p->parent != TweenRecord::kNone) p = pool_[p->parent].get();
    return *p;
}

double TweenManager::Span(const TweenRecord& r) {
    // Checked before the endless case, so a tween without duration ends after its delay whatever
    // its loop count. Otherwise a delay of 0.5 with three loops of 2 spans 6.5.
    if (r.duration <= 0) return r.delay;
    if (r.loops < 0) return kInfinity;
    return r.delay + r.duration * r.loops;
}

// A null target or link means the tween is not bound to one. Only the tokens are consulted, so a
// pointer to a destroyed object is not followed.
bool TweenManager::Alive(const TweenRecord& r) const {
    return (!r.target || !r.targetAlive.expired()) && (!r.link || !r.linkAlive.expired());
}

// One dead target or link anywhere in the tree is enough to end all of it.
bool TweenManager::TargetsAlive(TweenRecord& r) {
    if (!Alive(r)) return false;
    for (const auto& item : r.items) {
        if (!TargetsAlive(Rec(item.index))) return false;
    }
    return true;
}

// ----- the frame step -----

void TweenManager::OnAfterUpdate() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens started by callbacks during this walk are appended and first play next frame.
    const std::size_t n = roots_.size();
    // Walked by index because a callback that creates a tween appends to roots_ and may reallocate
    // it.
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = Rec(roots_[i]);
        if (r.state != TweenRecord::State::Playing || r.parent != TweenRecord::kNone) continue;
        // Only the root's flag counts, since nested tweens follow the position handed down to
        // them.
        const double dt = r.unscaled ? unscaled : scaled;
        // While its clock stands still, a tween gets neither a new value nor an onUpdate call.
        if (dt > 0) UpdateRoot(r, dt);
    }
    // Slots are freed only after the walk, so no record is reused while a callback's callers still
    // refer to it.
    Sweep();
}

void TweenManager::UpdateRoot(TweenRecord& r, double dt) {
    if (!TargetsAlive(r)) {
        r.state = TweenRecord::State::Done;  // quietly: the things its callbacks would touch are gone
        return;
    }
    Goto(r, r.lastTime + dt, r);
}

void TweenManager::Sweep() {
    std::erase_if(roots_, [this](std::uint32_t index) {
        TweenRecord& r = Rec(index);
        // A nested record listed after its sequence may have been freed a moment ago by the
        // sequence's own turn, hence the check for Free.
        if (r.state == TweenRecord::State::Free || r.parent != TweenRecord::kNone) return true;
        if (r.state == TweenRecord::State::Done) {
            Free(r);
            return true;
        }
        return false;
    });
}

void TweenManager::Call(TweenCallback& cb) {
    if (!cb.fn) return;
    // Called from a local copy so that the callback may replace or clear its own slot.
    const std::uint32_t version = cb.version;
    std::function<void()> f = std::move(cb.fn);
    // The slot is empty while its callback runs, so a nested Call on the same slot does nothing.
    cb.fn = nullptr;
    Guarded("callback", f);
    // If the callback used Set, the version differs and the new function stays; otherwise the
    // original is put back for the next call.
    if (cb.version == version) cb.fn = std::move(f);
}

// ----- playing -----

TweenManager::Status TweenManager::Goto(TweenRecord& r, double time, TweenRecord& root) {
    return r.isSequence() ? GotoSequence(r, time, root) : GotoValue(r, time, root);
}

// Turns time after the delay into progress before easing, and reports whether the last loop is
// over. For a yoyo with two loops of 2, time 2.5 lies in loop 1 at 0.25 and gives 0.75.
double TweenManager::Progress(const TweenRecord& r, double t, bool& ended) const {
    const double length = r.duration;
    if (length <= 0) {
        ended = true;
        return 1;
    }
    if (r.loops >= 0 && t >= length * r.loops) {
        ended = true;
        // The last loop's index is loops - 1; when it is odd, a yoyo finishes back at its start
        // value.
        const bool backwards = r.loopType == LoopType::Yoyo && ((r.loops - 1) & 1);
        return backwards ? 0 : 1;
    }
    ended = false;
    const std::int64_t loop = LoopOf(t, length);
    const double p = std::clamp((t - static_cast<double>(loop) * length) / length, 0.0, 1.0);
    return r.loopType == LoopType::Yoyo && (loop & 1) ? 1 - p : p;
}

TweenManager::Status TweenManager::GotoValue(TweenRecord& r, double time, TweenRecord& root) {
    // Both are read before being overwritten, because Finish needs the old values to recognise an
    // arrival at the end.
    const bool wasBegun = r.begun;
    const double prev = r.lastTime;
    r.begun = true;
    r.lastTime = time;
    double t = time - r.delay;
    if (t < 0) {
        // Still in its delay; only a sequence playing backwards brings a started tween back here.
        if (!r.started || prev <= r.delay) return Status::Running;
        // With a delay of 1, going from 1.4 to 0.6 applies the start value once; a further step to
        // 0.3 has prev below the delay and returns above.
        t = 0;
    }
    // UpdateRoot tested the tree before this step, but a callback run since then may have
    // destroyed the target.
    if (!Alive(r)) {
        root.state = TweenRecord::State::Done;
        return Status::Aborted;
    }
    if (!r.started) {
        // The start value is taken on first play, not at creation, so a tween later in a sequence
        // continues from where earlier ones left the value.
        Capture(r);
        r.started = true;
        if (root.state != TweenRecord::State::Playing) return Status::Aborted;  // a getter killed it
    }
    bool ended = false;
    Apply(r, Progress(r, t, ended));
    // The setter and onUpdate may each kill the root, after which no further callback of the tree
    // may fire.
    if (root.state != TweenRecord::State::Playing) return Status::Aborted;
    Call(r.onUpdate);
    if (root.state != TweenRecord::State::Playing) return Status::Aborted;
    return Finish(r, prev, wasBegun, ended, root);
}

TweenManager::Status TweenManager::Finish(TweenRecord& r, double prevTime, bool wasBegun, bool ended,
                                          TweenRecord& root) {
    if (!ended) return Status::Running;
    // Only on arriving at the end, not on staying there (a finished tween inside a playing sequence).
    if (wasBegun && prevTime >= Span(r)) return Status::Ended;
    // Marked before the callback, so a kill issued from inside onComplete finds nothing left to
    // do.
    if (&r == &root) r.state = TweenRecord::State::Done;
    Call(r.onComplete);
    // The root is Done by now through its own ending, so only a nested tween reads that state as
    // an abort.
    if (&r != &root && root.state != TweenRecord::State::Playing) return Status::Aborted;
    return Status::Ended;
}

// Maps time within one loop to a position on the items' time line. With length 4 and linear ease,
// raw time 1 in the second yoyo loop becomes 3. The eased result is clamped, so an overshooting
// ease cannot leave the time line.
double TweenManager::SequencePosition(const TweenRecord& seq, std::int64_t loop, double raw) const {
    const double length = seq.duration;
    double p = std::clamp(raw, 0.0, length);
    if (seq.loopType == LoopType::Yoyo && (loop & 1)) p = length - p;
    if (seq.ease != Ease::Linear && length > 0) {
        p = length *
            std::clamp(static_cast<double>(EaseValue(seq.ease, static_cast<float>(p / length))), 0.0, 1.0);
    }
    return p;
}

TweenManager::Status TweenManager::GotoSequence(TweenRecord& r, double time, TweenRecord& root) {
    const bool wasBegun = r.begun;
    const double prev = r.lastTime;
    r.lastTime = time;
    const double span = Span(r);
    const double total = span - r.delay;  // all loops; infinite for endless ones
    if (!wasBegun) {
        if (time < r.delay) return Status::Running;
        // Set only once the delay has passed, unlike in GotoValue, so a sequence can still be
        // extended during its delay.
        r.begun = true;
    }
    const double length = r.duration;
    // The first arrival plays from 0 even if the frame overshot: with a delay of 1 and time 1.2,
    // the step covers 0 to 0.2.
    const double t0 = wasBegun ? std::clamp(prev - r.delay, 0.0, total) : 0.0;
    const double t1 = std::clamp(time - r.delay, 0.0, total);
    Status s = Status::Running;
    if (length <= 0) {
        // Nothing but callbacks at 0: all of it happens on arrival.
        if (!wasBegun) s = PlaySegment(r, 0, 0, true, root);
    } else if (t1 >= t0) {
        // Each loop touched by the step becomes its own segment. With length 2, a step from 1.5 to
        // 2.5 plays 1.5 to 2 in loop 0, then 0 to 0.5 in loop 1.
        const std::int64_t l0 = LoopOf(t0, length);
        const std::int64_t l1 = LoopOf(t1, length);
        for (std::int64_t l = std::max(l0, l1 - kMaxLoopsPerStep); l <= l1 && s != Status::Aborted; ++l) {
            const double base = static_cast<double>(l) * length;
            const double a = l == l0 ? t0 - base : 0.0;
            const double b = l == l1 ? t1 - base : length;
            // Cues exactly at the start fire on the first arrival only; on later steps the
            // previous segment ended there and has fired them.
            bool inclusive = !wasBegun && l == l0;
            if (l != l0 && r.loopType == LoopType::Restart) {
                // Back to the start: the nested tweens return to their start values without callbacks, and
                // callbacks at the start fire again.
                for (std::size_t i = r.items.size(); i-- > 0;) {
                    // Latest first, so that where several tweens share a value, the earliest one's
                    // start value remains.
                    TweenRecord& child = Rec(r.items[i].index);
                    if (child.begun) ResetToStart(child);
                }
                // A yoyo loop begins where the last one stopped and stays exclusive, so a cue at
                // the turning point fires once.
                inclusive = true;
            }
            s = PlaySegment(r, SequencePosition(r, l, a), SequencePosition(r, l, b), inclusive, root);
        }
    } else {
        // Played backwards: only inside a sequence in a yoyo loop.
        const std::int64_t l0 = LoopOf(t0, length);
        const std::int64_t l1 = LoopOf(t1, length);
        for (std::int64_t l = std::min(l0, l1 + kMaxLoopsPerStep); l >= l1 && s != Status::Aborted; --l) {
            const double base = static_cast<double>(l) * length;
            const double a = l == l0 ? t0 - base : length;
            const double b = l == l1 ? t1 - base : 0.0;
            bool inclusive = false;
            if (l != l0 && r.loopType == LoopType::Restart) {
                // Entering an earlier loop from its end: the nested tweens are put at their end
                // positions silently, and cues at the end become due again.
                PlaceItems(r, length);
                inclusive = true;
            }
            s = PlaySegment(r, SequencePosition(r, l, a), SequencePosition(r, l, b), inclusive, root);
        }
    }
    if (s == Status::Aborted) return s;
    // Runs once per step, after the nested tweens have moved, however many loops the step crossed.
    Call(r.onUpdate);
    if (root.state != TweenRecord::State::Playing) return Status::Aborted;
    return Finish(r, prev, wasBegun, time >= span, root);
}

// With cues at 1 and 2, a segment from 0.5 to 1.5 moves the items to 1, fires the first cue, then
// moves them to 1.5. Direction comes from the two positions, as an ease or yoyo can reverse it
// within a forward step.
TweenManager::Status TweenManager::PlaySegment(TweenRecord& seq, double from, double to, bool inclusive,
                                               TweenRecord& root) {
    if (from == to && !inclusive) return Status::Running;
    const bool forward = to >= from;
    // The nested tweens are brought to each callback's time before it fires, so a callback after a move
    // sees the move finished.
    const auto& cues = seq.cues;
    if (forward) {
        for (std::size_t i = 0; i < cues.size(); ++i) {
            const double at = cues[i].at;
            // The start is left out and the end included, so a cue on the border of two
            // consecutive segments fires once.
            if (at < from || (at == from && !inclusive)) continue;
            if (at > to) break;
            if (MoveItems(seq, at, true, root) == Status::Aborted) return Status::Aborted;
            // Called in place: the sequence has begun, so CanExtend refuses new cues and the list
            // cannot change under this loop.
            if (cues[i].fn) Guarded("sequence callback", cues[i].fn);
            if (root.state != TweenRecord::State::Playing) return Status::Aborted;
        }
    } else {
        // The mirror of the forward walk, with later cues first.
        for (std::size_t i = cues.size(); i-- > 0;) {
            const double at = cues[i].at;
            if (at > from || (at == from && !inclusive)) continue;
            if (at < to) break;
            if (MoveItems(seq, at, false, root) == Status::Aborted) return Status::Aborted;
            if (cues[i].fn) Guarded("sequence callback", cues[i].fn);
            if (root.state != TweenRecord::State::Playing) return Status::Aborted;
        }
    }
    return MoveItems(seq, to, forward, root);
}

TweenManager::Status TweenManager::MoveItems(TweenRecord& seq, double pos, bool forward, TweenRecord& root) {
    const auto& items = seq.items;
    if (forward) {
        // In start order, so that of two tweens of one value the later one has the last word.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].at > pos) break;
            TweenRecord& child = Rec(items[i].index);
            // Capped so that a finished tween rests at its end: an item at 1 with span 2 gets 2,
            // not 3, when the position is 4.
            const double local = std::min(pos - items[i].at, Span(child));
            // A tween already there gets no repeated onUpdate. The begun test still lets one at
            // local time 0 play for the first time.
            if (child.begun && local == child.lastTime) continue;
            if (Goto(child, local, root) == Status::Aborted) return Status::Aborted;
        }
    } else {
        for (std::size_t i = items.size(); i-- > 0;) {
            TweenRecord& child = Rec(items[i].index);
            // The play head never reached this one, so there is nothing to take back.
            if (!child.begun) continue;
            // An item starting after the position is clamped to 0 and so returns to its start
            // value.
            const double local = std::clamp(pos - items[i].at, 0.0, Span(child));
            if (local == child.lastTime) continue;
            if (Goto(child, local, root) == Status::Aborted) return Status::Aborted;
        }
    }
    return Status::Running;
}

// ----- silent placement -----

void TweenManager::Place(TweenRecord& r, double time) {
    r.lastTime = time;
    r.begun = true;
    if (!r.isSequence()) {
        if (!Alive(r)) return;
        const double t = time - r.delay;
        if (t < 0) {
            // Inside the delay, only a tween that has already taken its start value has something
            // to restore.
            if (r.started) Apply(r, 0);
            return;
        }
        // Needed even when completing a tween that never played, since a yoyo may end on its start
        // value.
        if (!r.started) {
            Capture(r);
            r.started = true;
        }
        bool ended = false;
        Apply(r, Progress(r, t, ended));
        return;
    }
    const double length = r.duration;
    const double t = std::clamp(time - r.delay, 0.0, Span(r) - r.delay);
    if (length <= 0) {
        PlaceItems(r, 0);
        return;
    }
    const std::int64_t loop = LoopOf(t, length);
    PlaceItems(r, SequencePosition(r, loop, t - static_cast<double>(loop) * length));
}

void TweenManager::PlaceItems(TweenRecord& seq, double pos) {
    // Those after the position go back to their start (latest first), then the others in start order.
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        // Items are sorted by time, so everything before this one has been reached as well.
        if (seq.items[i].at <= pos) break;
        TweenRecord& child = Rec(seq.items[i].index);
        if (child.begun) ResetToStart(child);
    }
    // Runs after the resets, so on a shared value the tweens already reached overrule those put
    // back.
    for (const auto& item : seq.items) {
        if (item.at > pos) break;
        TweenRecord& child = Rec(item.index);
        Place(child, std::min(pos - item.at, Span(child)));
    }
}

void TweenManager::ResetToStart(TweenRecord& r) {
    if (r.isSequence()) {
        for (std::size_t i = r.items.size(); i-- > 0;) {
            TweenRecord& child = Rec(r.items[i].index);
            if (child.begun) ResetToStart(child);
        }
    } else if (r.started && Alive(r)) {
        Apply(r, 0);
    }
    r.lastTime = 0;
    // Clearing begun lets onComplete and cues at the start fire again on the next pass, while
    // started stays set, so each loop replays from the same captured value.
    r.begun = false;
}

// ----- values -----

void TweenManager::Capture(TweenRecord& r) {
    using P = TweenRecord::Property;
    Transform* t = r.transform;
    switch (r.property) {
        case P::Position:
            r.from = Vec4(t->position(), 0);
            break;
        case P::LocalPosition:
            r.from = Vec4(t->localPosition(), 0);
            break;
        case P::PositionY:
            r.from = Vec4(t->position().y, 0, 0, 0);
            break;
        case P::LocalPositionY:
            r.from = Vec4(t->localPosition().y, 0, 0, 0);
            break;
        case P::Rotation:
            r.from = Pack(t->rotation());
            break;
        case P::LocalRotation:
            r.from = Pack(t->localRotation());
            break;
        case P::LocalScale:
            r.from = Vec4(t->localScale(), 0);
            break;
        case P::Value:
            // Without a getter, or if it throws, start and end are equal and the tween holds its
            // end value.
            r.from = r.to;
            if (r.get) Guarded("getter", [&r] { r.from = r.get(); });
            break;
        case P::Sequence:
            break;
    }
}

void TweenManager::Apply(TweenRecord& r, double progress) {
    using P = TweenRecord::Property;
    const float e = EaseValue(r.ease, static_cast<float>(progress));
    Transform* t = r.transform;
    if (r.property == P::Rotation || r.property == P::LocalRotation) {
        // glm's slerp turns the shortest way; Back and Elastic eases overshoot along the same arc.
        const Quat q = glm::normalize(glm::slerp(UnpackQuat(r.from), UnpackQuat(r.to), e));
        if (r.property == P::Rotation) {
            t->SetRotation(q);
        } else {
            t->SetLocalRotation(q);
        }
        return;
    }
    // The eased factor may leave 0 to 1: from 2 to 10, a factor of 0.25 gives 4 and 1.1 gives
    // 10.8.
    const Vec4 v = r.from + (r.to - r.from) * e;
    switch (r.property) {
        case P::Position:
            t->SetPosition(Vec3(v));
            break;
        case P::LocalPosition:
            t->SetLocalPosition(Vec3(v));
            break;
        case P::PositionY: {
            // The position is read anew each time, so x and z stay free for other tweens or code
            // to move.
            Vec3 p = t->position();
            p.y = v.x;
            t->SetPosition(p);
            break;
        }
        case P::LocalPositionY: {
            Vec3 p = t->localPosition();
            p.y = v.x;
            t->SetLocalPosition(p);
            break;
        }
        case P::LocalScale:
            t->SetLocalScale(Vec3(v));
            break;
        case P::Value:
            if (r.set) Guarded("setter", [&r, &v] { r.set(v); });
            break;
        default:
            break;
    }
}

// ----- kills and queries -----

void TweenManager::KillRoot(TweenRecord& root, bool complete) {
    if (root.state != TweenRecord::State::Playing) return;
    if (complete && TargetsAlive(root)) {
        const double span = Span(root);
        // An endless tween completes at the end of its first loop: with delay 0.5 and duration 2,
        // that is time 2.5.
        Place(root, std::isfinite(span) ? span : root.delay + root.duration);
        if (root.state != TweenRecord::State::Playing) return;  // a setter killed it meanwhile
        root.state = TweenRecord::State::Done;
        // Only the root's onComplete runs; nested tweens are placed without theirs.
        Call(root.onComplete);
        return;
    }
    root.state = TweenRecord::State::Done;
}

template <class Pred>
int TweenManager::KillWhere(Pred&& matches, bool complete) {
    // Tweens made by the callbacks of this call (even in reused slots) are newer than this.
    const std::uint64_t before = g_nextSerial;
    int count = 0;
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        TweenRecord& r = *pool_[i];
        if (r.state == TweenRecord::State::Free || r.serial >= before || !matches(r)) continue;
        TweenRecord& root = RootOf(r);
        // A match inside a sequence takes the whole tree down. Further matches there find the root
        // Done, so the count is of roots. The serial is tested again because a callback may have
        // put an older tween into a new sequence.
        if (root.state != TweenRecord::State::Playing || root.serial >= before) continue;
        KillRoot(root, complete);
        ++count;
    }
    return count;
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    if (id.empty()) return 0;
    return KillWhere([&id](const TweenRecord& r) { return r.id == id; }, complete);
}

int TweenManager::KillTarget(Object* target, bool complete) {
    if (!target) return 0;
    auto* go = dynamic_cast<GameObject*>(target);
    auto ownedBy = [go](Object* o, const std::weak_ptr<const char>& alive) {
        // The token is tested before the cast, since dynamic_cast on a destroyed object is
        // undefined.
        if (!go || !o || alive.expired()) return false;
        auto* c = dynamic_cast<Component*>(o);
        return c && c->gameObject() == go;
    };
    return KillWhere(
        [&](const TweenRecord& r) {
            return (r.target && r.target == target) || (r.link && r.link == target) ||
                   ownedBy(r.target, r.targetAlive) || ownedBy(r.link, r.linkAlive);
        },
        complete);
}

int TweenManager::KillAll(bool complete) {
    // Roots suffice, as nested tweens end with them.
    return KillWhere([](const TweenRecord& r) { return r.parent == TweenRecord::kNone; }, complete);
}

bool TweenManager::IsTweening(const TweenId& id) {
    if (id.empty()) return false;
    for (const auto& p : pool_) {
        // The id may sit on a nested tween, so IsActive asks its root.
        if (p->state != TweenRecord::State::Free && p->id == id && IsActive(*p)) return true;
    }
    return false;
}

int TweenManager::PlayingCount() const {
    int n = 0;
    for (std::uint32_t index : roots_) {
        const TweenRecord& r = *pool_[index];
        // Until the next Sweep the list can still hold finished and nested records.
        n += r.state == TweenRecord::State::Playing && r.parent == TweenRecord::kNone ? 1 : 0;
    }
    return n;
}

// ----- building sequences -----

bool TweenManager::CanExtend(const TweenRecord& seq, const char* what) const {
    if (seq.state != TweenRecord::State::Playing) return false;
    if (seq.begun || seq.parent != TweenRecord::kNone) {
        Log::Warning("tween sequence: {} ignored, the sequence has already started or is inside another one",
                     what);
        return false;
    }
    return true;
}

bool TweenManager::AddToSequence(TweenRecord& seq, double at, TweenRecord& child, const char* what) {
    if (!CanExtend(seq, what)) return false;
    // CanExtend has ensured that seq has no parent, so child cannot contain it and no cycle can
    // form.
    if (&child == &seq || child.state != TweenRecord::State::Playing || child.parent != TweenRecord::kNone ||
        child.begun) {
        Log::Warning("tween sequence: {} ignored, the tween has already started, ended or been added", what);
        return false;
    }
    // An infinite span would make the sequence's own duration infinite.
    if (child.loops < 0) {
        Log::Warning("tween sequence: a tween with endless loops plays one loop inside a sequence");
        child.loops = 1;
    }
    at = std::isfinite(at) ? std::max(0.0, at) : 0.0;
    child.parent = seq.self;
    // upper_bound lands behind equal times, which keeps ties in the order added.
    const auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                      [](double v, const TweenRecord::Item& item) { return v < item.at; });
    seq.items.insert(pos, {at, child.self});
    // Only an item reaching past the end lengthens the sequence: with duration 2, one at 1.5 with
    // span 1 makes it 2.5.
    seq.duration = std::max(seq.duration, at + Span(child));
    seq.lastAddedAt = at;
    return true;
}

void TweenManager::AddCue(TweenRecord& seq, double at, std::function<void()> fn, const char* what) {
    if (!CanExtend(seq, what)) return;
    at = std::isfinite(at) ? std::max(0.0, at) : 0.0;
    const auto pos = std::upper_bound(seq.cues.begin(), seq.cues.end(), at,
                                      [](double v, const TweenRecord::Cue& cue) { return v < cue.at; });
    seq.cues.insert(pos, {at, std::move(fn)});
    // A cue takes no time itself but stretches the time line up to its position, so that it can be
    // reached.
    seq.duration = std::max(seq.duration, at);
    seq.lastAddedAt = at;
}

void TweenManager::AddInterval(TweenRecord& seq, double seconds) {
    if (!CanExtend(seq, "AppendInterval")) return;
    // Records where the interval begins: with duration 3, adding 0.5 leaves lastAddedAt at 3 and
    // the end at 3.5.
    seq.lastAddedAt = seq.duration;
    if (std::isfinite(seconds) && seconds > 0) seq.duration += seconds;
}

}  // namespace platform

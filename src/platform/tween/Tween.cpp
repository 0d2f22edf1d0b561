/*
 * Connects the public tween handles to the records held by TweenManager. A handle is just an index
 * and a serial, which each call resolves anew, so a setter on an ended tween falls through and
 * still returns the handle for chaining. The factories check their input, create a record and
 * store the goal value in it. Sequence calls work out a time on the timeline and leave the
 * insertion to the manager, while kills and queries treat a missing manager as having no tweens.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace platform {

namespace {

// Queries never create the manager; making a tween does.
TweenManager* Existing() {
    // Null when there is no engine or no manager yet, so asking about tweens during shutdown or
    // before the first one has no side effects.
    return Engine::Exists() ? Engine::Get().FindService<TweenManager>() : nullptr;
}
TweenManager& Manager() {
    return Engine::Get().Service<TweenManager>();
}

// Guards the setters that change how long a tween takes in total. It logs the refusal itself, with
// the setter's name from what, so callers just skip the change.
bool Locked(const TweenRecord& r, const char* what) {
    if (r.parent != TweenRecord::kNone || r.begun) {
        Log::Warning("tween: {} ignored, the tween has already started or is inside a sequence", what);
        return true;
    }
    return false;
}

// On a missing or destroyed target the result is a default handle, on which chained setters can
// still be called.
Tween MakeTransformTween(TweenRecord::Property property, Transform* target, const Vec4& to, float duration) {
    if (!target || !target->IsAlive()) {
        Log::Warning("tween not started: its transform is missing or destroyed");
        return {};
    }
    TweenManager& m = Manager();
    // The target is passed twice, once as the object the tween belongs to and once as the
    // transform to animate. A value tween passes its lifetime owner and a null transform instead.
    TweenRecord& r = m.Create(property, target, target, duration);
    r.to = to;
    return m.HandleOf(r);
}

// Stores x, y, z, w in that order, unlike glm's quaternion constructor, which takes w first.
// Normalizing makes the goal a unit rotation: 0, 0, 0, 2 is packed as 0, 0, 0, 1.
Vec4 PackRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    return {n.x, n.y, n.z, n.w};
}

}  // namespace

// ----- Tween -----

TweenRecord* Tween::Resolve() const {
    // The pointer is meant for use within the current call; handles keep the index and serial, not
    // the record.
    TweenManager* m = Existing();
    return m ? m->Resolve(index_, serial_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    // There is no Locked check here, so the ease can still change while the tween plays or sits in
    // a sequence.
    if (TweenRecord* r = Resolve()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* r = Resolve();
    // Negative, NaN and infinite delays become 0; an infinite one would never run out.
    if (r && !Locked(*r, "SetDelay")) r->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* r = Resolve();
    if (r && !Locked(*r, "SetLoops")) {
        // Any negative count means forever and is stored as -1; 0 is raised to 1, so -5 gives -1
        // and 0 gives a single play.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (TweenRecord* r = Resolve()) r->id = std::move(id);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    TweenRecord* r = Resolve();
    // Only membership in a sequence blocks this, so a tween that has already begun can still
    // switch clocks.
    if (r && r->parent != TweenRecord::kNone) {
        Log::Warning("tween: SetUpdate ignored, a tween inside a sequence follows the sequence's clock");
    } else if (r) {
        r->unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetLink(Object* owner) {
    if (TweenRecord* r = Resolve()) {
        // An owner already destroyed gives an expired token: the tween then dies at its next step.
        r->link = owner;
        // A null owner removes the link. An empty token reports itself expired just as a dead
        // owner's does, so only the link pointer tells the two cases apart.
        r->linkAlive = owner ? owner->AliveToken() : std::weak_ptr<const char>();
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Resolve()) r->onUpdate.Set(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Resolve()) r->onComplete.Set(std::move(callback));
    return *this;
}

bool Tween::IsActive() const {
    TweenRecord* r = Resolve();
    // A resolved record proves that the manager exists, so Existing() needs no null check here.
    return r && Existing()->IsActive(*r);
}

void Tween::Kill(bool complete) {
    if (TweenRecord* r = Resolve()) {
        TweenManager* m = Existing();
        // Going through the root is what turns killing a nested tween into killing its whole
        // sequence.
        m->KillRoot(m->RootOf(*r), complete);
    }
}

float Tween::Duration(bool includeLoopsAndDelay) const {
    const TweenRecord* r = Resolve();
    if (!r) return 0;
    if (!includeLoopsAndDelay) return static_cast<float>(r->duration);
    const double span = TweenManager::Span(*r);
    // With endless loops the span is not finite, so one loop plus the delay is reported: delay 1
    // and duration 2 give 3.
    return static_cast<float>(std::isfinite(span) ? span : r->delay + r->duration);
}

// ----- TweenSequence -----

TweenSequence& TweenSequence::Add(double at, Tween tween, const char* what) {
    // An ended sequence is skipped without a log, and the tween passed in then stays on its own.
    // An ended child is logged, because the timeline would silently lack it.
    TweenRecord* seq = Resolve();
    if (!seq) return *this;
    TweenRecord* child = tween.Resolve();
    if (!child) {
        Log::Warning("tween sequence: {} ignored, the tween was never made or has ended", what);
        return *this;
    }
    Existing()->AddToSequence(*seq, at, *child, what);
    return *this;
}

TweenSequence& TweenSequence::Append(Tween tween) {
    const TweenRecord* seq = Resolve();
    // The current length is the end of the timeline: on a sequence 2 seconds long the tween starts
    // at 2, and on a new one at 0. The 0 for an ended sequence is never used, since Add resolves
    // the handle again and returns.
    return Add(seq ? seq->duration : 0, tween, "Append");
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    return Add(atSeconds, tween, "Insert");
}

TweenSequence& TweenSequence::Join(Tween tween) {
    const TweenRecord* seq = Resolve();
    // After appending a 1 second tween and then another, the last one was added at 1, so a joined
    // tween also starts at 1.
    return Add(seq ? seq->lastAddedAt : 0, tween, "Join");
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenRecord* seq = Resolve()) Existing()->AddInterval(*seq, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    // The callback sits at the length the timeline has now; intervals and tweens appended later do
    // not move it.
    if (TweenRecord* seq = Resolve())
        Existing()->AddCue(*seq, seq->duration, std::move(callback), "AppendCallback");
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenRecord* seq = Resolve())
        Existing()->AddCue(*seq, atSeconds, std::move(callback), "InsertCallback");
    return *this;
}

// ----- Tweens -----

Tween Tweens::Move(Transform* target, Vec3 to, float duration) {
    return MakeTransformTween(TweenRecord::Property::Position, target, Vec4(to, 0), duration);
}

Tween Tweens::LocalMove(Transform* target, Vec3 to, float duration) {
    return MakeTransformTween(TweenRecord::Property::LocalPosition, target, Vec4(to, 0), duration);
}

Tween Tweens::MoveY(Transform* target, float y, float duration) {
    // The height travels in the first component, not the second; the PositionY property tells the
    // manager how to read it. LocalMoveY packs it the same way.
    return MakeTransformTween(TweenRecord::Property::PositionY, target, Vec4(y, 0, 0, 0), duration);
}

Tween Tweens::LocalMoveY(Transform* target, float y, float duration) {
    return MakeTransformTween(TweenRecord::Property::LocalPositionY, target, Vec4(y, 0, 0, 0), duration);
}

Tween Tweens::Rotate(Transform* target, Vec3 eulerDegrees, float duration) {
    // The angles become a single orientation, so full turns are lost: 370 degrees ends where 10
    // degrees does.
    return Rotate(target, QuatFromEuler(eulerDegrees), duration);
}

Tween Tweens::Rotate(Transform* target, Quat to, float duration) {
    return MakeTransformTween(TweenRecord::Property::Rotation, target, PackRotation(to), duration);
}

Tween Tweens::LocalRotate(Transform* target, Vec3 eulerDegrees, float duration) {
    return LocalRotate(target, QuatFromEuler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform* target, Quat to, float duration) {
    return MakeTransformTween(TweenRecord::Property::LocalRotation, target, PackRotation(to), duration);
}

Tween Tweens::Scale(Transform* target, Vec3 to, float duration) {
    return MakeTransformTween(TweenRecord::Property::LocalScale, target, Vec4(to, 0), duration);
}

Tween tween_detail::MakeValueTween(std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                                   const Vec4& to, float duration, Object* lifetimeOwner) {
    // Tweens::To passes two empty functions when either of the caller's is empty, because its
    // wrapping lambdas would never test as empty here.
    if (!get || !set) {
        Log::Warning("tween not started: a value tween needs a getter and a setter");
        return {};
    }
    if (lifetimeOwner && !lifetimeOwner->IsAlive()) return {};  // its owner is gone: nothing to animate
    TweenManager& m = Manager();
    // The owner takes the target's place, and may be null for a tween tied to no object.
    TweenRecord& r = m.Create(TweenRecord::Property::Value, lifetimeOwner, nullptr, duration);
    r.get = std::move(get);
    r.set = std::move(set);
    r.to = to;
    return m.HandleOf(r);
}

TweenSequence Tweens::Sequence() {
    TweenManager& m = Manager();
    // A sequence is an ordinary record with no target and length 0, which is why the first Append
    // lands at time 0.
    return m.SequenceHandleOf(m.Create(TweenRecord::Property::Sequence, nullptr, nullptr, 0));
}

int Tweens::Kill(const TweenId& id, bool complete) {
    // Without a manager nothing can be playing, so the count is 0 and no manager is created just
    // to kill nothing. The calls below follow the same rule.
    TweenManager* m = Existing();
    return m ? m->Kill(id, complete) : 0;
}

int Tweens::KillTarget(Object* target, bool complete) {
    TweenManager* m = Existing();
    return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = Existing();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const TweenId& id) {
    TweenManager* m = Existing();
    return m && m->IsTweening(id);
}

int Tweens::PlayingCount() {
    TweenManager* m = Existing();
    return m ? m->PlayingCount() : 0;
}

}  // namespace platform

#pragma once
// Value animation: tweens of transforms and of any value reached through a getter and a setter, with
// eases, delays, loops, identifiers, kills and callbacks, and tween sequences built on a timeline.
//
//     Tweens::Move(phone, hidePosition, 0.5f).SetEase(Ease::InSine).SetId("PhoneAnimation")
//         .OnComplete([this] { HidePhone(); });
//     Tweens::Kill("PhoneAnimation");
//
// Tweens advance once per frame, after Update and its sequences and before LateUpdate, on the scaled
// clock unless SetUpdate(true) asks for the unscaled one. A tween takes its start value when it starts
// playing (after its delay), so it continues from wherever the value is by then. A tween whose target
// (or link) is destroyed ends quietly: no further updates and no callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class Object;
class Transform;
struct TweenRecord;

// A tween identifier: a string or an integer. 7 and "7" are different identifiers.
class TweenId {
public:
    TweenId() = default;
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) TweenId(I n)
        : kind_(Kind::Int), int_(static_cast<long long>(n)) {}
    TweenId(const char* s) : kind_(s ? Kind::String : Kind::None), str_(s ? s : "") {}
    TweenId(std::string s) : kind_(Kind::String), str_(std::move(s)) {}
    TweenId(std::string_view s) : kind_(Kind::String), str_(s) {}

    bool empty() const { return kind_ == Kind::None; }
    bool operator==(const TweenId& o) const {
        return kind_ == o.kind_ &&
               (kind_ == Kind::Int ? int_ == o.int_ : kind_ == Kind::None || str_ == o.str_);
    }
    std::string ToString() const { return kind_ == Kind::Int ? std::to_string(int_) : str_; }

private:
    enum class Kind : std::uint8_t { None, Int, String };
    Kind kind_ = Kind::None;
    long long int_ = 0;
    std::string str_;
};

// A handle to a running tween. It stays safe to use after the tween ended: it then reads inactive and its
// setters do nothing. The setters configure the tween before it starts playing; delay and loops can no
// longer change once it has begun or has been put into a sequence.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many times it plays (-1: forever). Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    // true: the unscaled clock (keeps running while the time scale is 0).
    Tween& SetUpdate(bool unscaledTime);
    // The tween also ends quietly when this object is destroyed, and KillTarget(owner) kills it.
    Tween& SetLink(Object* owner);
    // Called every frame the tween moves (not during its delay).
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the last loop ends, or on Kill(true).
    Tween& OnComplete(std::function<void()> callback);

    // False once it has completed or been killed (or its target was destroyed).
    bool IsActive() const;
    // complete: jump to the end value and call OnComplete. For a sequence every nested tween lands on its
    // end and only the sequence's own OnComplete is called; callbacks not yet reached are skipped. A tween
    // inside a sequence is part of it: killing it kills the whole sequence.
    void Kill(bool complete = false);
    // Length of one loop, and of all loops with the delay (infinite loops: one loop).
    float Duration(bool includeLoopsAndDelay = true) const;
    explicit operator bool() const { return IsActive(); }

protected:
    friend class TweenManager;
    friend class TweenSequence;
    Tween(std::uint32_t index, std::uint64_t serial) : index_(index), serial_(serial) {}
    TweenRecord* Resolve() const;

    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0;
};

// A timeline of tweens and callbacks played as one tween. Build it in the same frame it is created,
// from tweens that have not started playing yet (just created); once it plays, it is fixed. Its nested
// tweens follow its clock, and their loops must be finite. Callbacks fire whenever the play head passes
// them, also backwards in a yoyo loop. Its ease (Linear unless set) warps the whole timeline.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // Adds the tween at the end of the timeline.
    TweenSequence& Append(Tween tween);
    // Adds the tween at the given time from the start; the timeline grows to hold it.
    TweenSequence& Insert(float atSeconds, Tween tween);
    // Adds the tween at the start time of the last tween, interval or callback added.
    TweenSequence& Join(Tween tween);
    // Lengthens the timeline by this much.
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

    TweenSequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    TweenSequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    TweenSequence& SetId(TweenId id) { return Self(Tween::SetId(std::move(id))); }
    TweenSequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    TweenSequence& SetLink(Object* owner) { return Self(Tween::SetLink(owner)); }
    TweenSequence& OnUpdate(std::function<void()> callback) {
        return Self(Tween::OnUpdate(std::move(callback)));
    }
    TweenSequence& OnComplete(std::function<void()> callback) {
        return Self(Tween::OnComplete(std::move(callback)));
    }

private:
    friend class TweenManager;
    TweenSequence(std::uint32_t index, std::uint64_t serial) : Tween(index, serial) {}
    TweenSequence& Self(Tween&) { return *this; }
    TweenSequence& Add(double at, Tween tween, const char* what);
};

// The tween library's entry points. Durations are in seconds; the default ease is OutQuad.
class Tweens {
public:
    // World position.
    static Tween Move(Transform* target, Vec3 to, float duration);
    static Tween LocalMove(Transform* target, Vec3 to, float duration);
    // World or local height only.
    static Tween MoveY(Transform* target, float y, float duration);
    static Tween LocalMoveY(Transform* target, float y, float duration);
    // To these Euler angles (degrees) by the shortest way: a slerp from the current rotation.
    static Tween Rotate(Transform* target, Vec3 eulerDegrees, float duration);
    static Tween Rotate(Transform* target, Quat to, float duration);
    static Tween LocalRotate(Transform* target, Vec3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform* target, Quat to, float duration);
    static Tween Scale(Transform* target, Vec3 to, float duration);
    static Tween Scale(Transform* target, float uniform, float duration) {
        return Scale(target, Vec3(uniform), duration);
    }

    // Any float, Vec2, Vec3 or Color value. With a lifetime owner the tween ends quietly when the owner
    // is destroyed, and KillTarget(owner) kills it; without one the caller keeps the captured state alive.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration,
                    Object* lifetimeOwner = nullptr);

    static TweenSequence Sequence();

    // Kills every tween with this identifier (a tween inside a sequence kills its sequence). Tweens
    // started by the callbacks of this call are not affected. Returns how many were killed.
    static int Kill(const TweenId& id, bool complete = false);
    // Kills every tween whose target or link is this object, or, for a GameObject, one of its components.
    static int KillTarget(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const TweenId& id);
    // Tweens and sequences playing (not counting those inside sequences).
    static int PlayingCount();
};

// The value kinds To() accepts, packed into four floats.
template <class T>
struct TweenValue {
    static constexpr bool supported = false;
};
template <>
struct TweenValue<float> {
    static constexpr bool supported = true;
    static Vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vec4& v) { return v.x; }
};
template <>
struct TweenValue<Vec2> {
    static constexpr bool supported = true;
    static Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0, 0}; }
    static Vec2 Unpack(const Vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<Vec3> {
    static constexpr bool supported = true;
    static Vec4 Pack(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
    static Vec3 Unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<Color> {
    static constexpr bool supported = true;
    static Vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

namespace tween_detail {
Tween MakeValueTween(std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to,
                     float duration, Object* lifetimeOwner);
}

template <class T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T to, float duration,
                 Object* lifetimeOwner) {
    static_assert(TweenValue<T>::supported, "Tweens::To animates float, Vec2, Vec3 or Color values");
    if (!getter || !setter)
        return tween_detail::MakeValueTween(nullptr, nullptr, {}, duration, lifetimeOwner);
    return tween_detail::MakeValueTween(
        [g = std::move(getter)] { return TweenValue<T>::Pack(g()); },
        [s = std::move(setter)](const Vec4& v) { s(TweenValue<T>::Unpack(v)); }, TweenValue<T>::Pack(to),
        duration, lifetimeOwner);
}

}  // namespace platform

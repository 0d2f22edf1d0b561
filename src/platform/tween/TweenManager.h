#pragma once
// The engine service that owns and plays every tween. Game code uses Tweens and the handles in Tween.h.
//
// Tween records live in a pool and are reused, so a steady stream of tweens costs no allocation beyond
// what the callbacks' std::function objects need. A killed or completed record stays in place until the
// end of the tween step, so callbacks may start and kill tweens, themselves included, at any time.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace platform {

struct TweenCallback {
    std::function<void()> fn;
    std::uint32_t version = 0;  // changes when the slot is set, so a callback may replace itself
    void Set(std::function<void()> f) {
        fn = std::move(f);
        ++version;
    }
};

struct TweenRecord {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    enum class State : std::uint8_t { Free, Playing, Done };
    enum class Property : std::uint8_t {
        Position,
        LocalPosition,
        PositionY,
        LocalPositionY,
        Rotation,
        LocalRotation,
        LocalScale,
        Value,
        Sequence
    };

    std::uint64_t serial = 0;  // unique per tween made in this run; handles compare it
    std::uint32_t self = 0;    // slot in the pool
    State state = State::Free;
    Property property = Property::Value;
    std::uint32_t parent = kNone;  // the sequence holding it

    double duration = 0;  // one loop; a sequence's is its timeline length
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    TweenId id;

    // Play state, in seconds of the tween's own time line (delay included).
    double lastTime = 0;
    bool begun = false;    // the play head has reached it
    bool started = false;  // the start value has been taken

    // What it animates, and what it dies with.
    Transform* transform = nullptr;
    Object* target = nullptr;
    std::weak_ptr<const char> targetAlive;
    Object* link = nullptr;
    std::weak_ptr<const char> linkAlive;

    Vec4 from{0};
    Vec4 to{0};
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;

    TweenCallback onUpdate;
    TweenCallback onComplete;

    // Sequence timeline, each list sorted by time (ties in the order added).
    struct Item {
        double at;
        std::uint32_t index;
    };
    struct Cue {
        double at;
        std::function<void()> fn;
    };
    std::vector<Item> items;
    std::vector<Cue> cues;
    double lastAddedAt = 0;

    bool isSequence() const { return property == Property::Sequence; }
};

class TweenManager : public EngineService {
public:
    TweenManager() = default;
    ~TweenManager() override;

    void OnAfterUpdate() override;

    // ----- used by Tweens and the handles -----
    TweenRecord& Create(TweenRecord::Property property, Object* target, Transform* transform, float duration);
    Tween HandleOf(const TweenRecord& r) const;
    TweenSequence SequenceHandleOf(const TweenRecord& r) const;
    TweenRecord* Resolve(std::uint32_t index, std::uint64_t serial);
    TweenRecord& RootOf(TweenRecord& r);
    bool IsActive(TweenRecord& r) { return RootOf(r).state == TweenRecord::State::Playing; }
    void KillRoot(TweenRecord& root, bool complete);
    int Kill(const TweenId& id, bool complete);
    int KillTarget(Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const TweenId& id);
    int PlayingCount() const;
    bool AddToSequence(TweenRecord& seq, double at, TweenRecord& child, const char* what);
    void AddCue(TweenRecord& seq, double at, std::function<void()> fn, const char* what);
    void AddInterval(TweenRecord& seq, double seconds);
    // Span of a tween's whole time line: delay and all loops (infinite for endless loops).
    static double Span(const TweenRecord& r);

    // Records held, free or not (tests check that steady use does not grow the pool).
    std::size_t poolSize() const { return pool_.size(); }

private:
    enum class Status { Running, Ended, Aborted };

    TweenRecord& Rec(std::uint32_t index) { return *pool_[index]; }
    void UpdateRoot(TweenRecord& r, double dt);
    bool TargetsAlive(TweenRecord& r);
    Status Goto(TweenRecord& r, double time, TweenRecord& root);
    Status GotoValue(TweenRecord& r, double time, TweenRecord& root);
    Status GotoSequence(TweenRecord& r, double time, TweenRecord& root);
    Status PlaySegment(TweenRecord& seq, double from, double to, bool inclusive, TweenRecord& root);
    Status MoveItems(TweenRecord& seq, double pos, bool forward, TweenRecord& root);
    Status Finish(TweenRecord& r, double prevTime, bool wasBegun, bool ended, TweenRecord& root);
    // Silent placement (no callbacks): for Kill(complete) and loop restarts.
    void Place(TweenRecord& r, double time);
    void PlaceItems(TweenRecord& seq, double pos);
    void ResetToStart(TweenRecord& r);
    void Capture(TweenRecord& r);
    void Apply(TweenRecord& r, double progress);
    double SequencePosition(const TweenRecord& seq, std::int64_t cycle, double raw) const;
    bool CanExtend(const TweenRecord& seq, const char* what) const;
    double Progress(const TweenRecord& r, double t, bool& ended) const;
    bool Alive(const TweenRecord& r) const;
    void Call(TweenCallback& cb);
    void Sweep();
    void Free(TweenRecord& r);
    template <class Pred>
    int KillWhere(Pred&& matches, bool complete);

    std::vector<std::unique_ptr<TweenRecord>> pool_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> roots_;  // playing roots in creation order (also nested ones until the sweep)
};

}  // namespace platform

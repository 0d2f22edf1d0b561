/*
 * Runs tweens frame by frame and checks the values they write, the callbacks they fire and the
 * moment they stop being active. A test usually starts a tween through Tweens, keeps its Tween
 * handle or a Probe, advances with RunUntil or Frames and then looks at the result. Ease::Linear
 * is set wherever a value is checked partway, so that it can be worked out as a plain fraction,
 * save in the test of the default ease. The expected numbers rest on a frame step kDt of 0.125 s,
 * and the sample times are multiples of it, so they fall on a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenFixture.h"

using namespace platform;
using tween_test::kDt;

namespace {

class TweenTest : public tween_test::TweenFixture {};

// Allows a tolerance for each component because parent scaling and interpolation round; an exact
// landing is checked with EXPECT_EQ instead.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// A float the tests animate, with counters for its callbacks.
struct Probe {
    float value = 0;
    int updates = 0;
    int completes = 0;
    // The lambdas hold this, so the Probe has to stay in place for as long as its tween may step.
    // Linear easing makes value follow progress directly. Setting OnUpdate or OnComplete again on
    // the returned handle replaces the counter set here, which is why tests that do so increment
    // the counters themselves. An owner ties the tween to that object's life.
    Tween Start(float to, float duration, Object* owner = nullptr) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration,
                                 owner)
            .SetEase(Ease::Linear)
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { ++completes; });
    }
};

}  // namespace

// ----- the transform tweens -----

TEST_F(TweenTest, MoveUsesOutQuadByDefaultAndLandsExactly) {
    Transform* t = MakeObject("Mover");
    Tween tween = Tweens::Move(t, {4, 0, -8}, 1.0f);
    RunUntil(0.5);
    ExpectVec(t->position(), Vec3(4, 0, -8) * 0.75f);  // OutQuad(0.5) = 0.75
    EXPECT_TRUE(tween.IsActive());
    RunUntil(1.0);
    // Compared without a tolerance, so the last step must give the target itself and not a value
    // that is merely close to it.
    EXPECT_EQ(t->position(), Vec3(4, 0, -8));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TransformTweensSetTheirOwnPartOnly) {
    // One tween kind: start launches it, read fetches the property it drives, and half and end are
    // what read must give after 0.5 s and 1 s.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<Vec3(Transform*)> read;
        Vec3 half;
        Vec3 end;
    };
    // Each object sits at (1, 2, 3) under a parent at (10, 0, 0) scaled 2.
    const Case cases[] = {
        {"Move",
         [](Transform* t) {
             // The start in world space is (1, 2, 3) * 2 + (10, 0, 0) = (12, 4, 6), so halfway to
             // (13, 2, 3) is (12.5, 3, 4.5).
             return Tweens::Move(t, {13, 2, 3}, 1);
         },
         [](Transform* t) { return t->position(); },
         {12.5f, 3, 4.5f},
         {13, 2, 3}},
        {"LocalMove",
         [](Transform* t) {
             return Tweens::LocalMove(t, {3, 2, 3}, 1);
         },
         [](Transform* t) { return t->localPosition(); },
         {2, 2, 3},
         {3, 2, 3}},
        {"MoveY",
         [](Transform* t) { return Tweens::MoveY(t, 0, 1); },
         [](Transform* t) { return t->position(); },
         {12, 2, 6},
         {12, 0, 6}},
        {"LocalMoveY",
         [](Transform* t) { return Tweens::LocalMoveY(t, 4, 1); },
         [](Transform* t) { return t->localPosition(); },
         {1, 3, 3},
         {1, 4, 3}},
        {"Scale",
         [](Transform* t) {
             return Tweens::Scale(t, {3, 1, 1}, 1);
         },
         [](Transform* t) { return t->localScale(); },
         {2, 1, 1},
         {3, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = MakeObject("Parent", {10, 0, 0});
        parent->SetLocalScale(Vec3(2));
        Transform* t = MakeObject(c.name);
        t->SetParent(parent, false);
        t->SetLocalPosition({1, 2, 3});
        // Replaces the default ease after the start but before the first frame; with OutQuad the
        // tween would be at 0.75 of its way at half time.
        c.start(t).SetEase(Ease::Linear);
        // The clock runs on from one case to the next, so each case measures from its own begin.
        const double begin = Time::time();
        RunUntil(begin + 0.5);
        ExpectVec(c.read(t), c.half);
        RunUntil(begin + 1.0);
        ExpectVec(c.read(t), c.end);
        if (std::string(c.name) == "MoveY")
            ExpectVec(t->localPosition(), {1, 0, 3});  // only the height moved
    }
}

TEST_F(TweenTest, RotateTurnsTheShortestWayToTheEulerAngles) {
    Transform* t = MakeObject("Turner");
    // 270 degrees of yaw is reached by turning 90 degrees the other way.
    Tweens::Rotate(t, Vec3(0, 270, 0), 1.0f).SetEase(Ease::Linear);
    RunUntil(0.5);
    // Half of the short way is a yaw of -45; the long way round would stand at 135 here.
    EXPECT_LT(QuatAngle(t->rotation(), QuatFromEuler({0, -45, 0})), 0.05f);
    RunUntil(1.0);
    EXPECT_LT(QuatAngle(t->rotation(), QuatFromEuler({0, 270, 0})), 0.01f);
}

TEST_F(TweenTest, LocalRotateWorksInTheParentsFrame) {
    Transform* parent = MakeObject("Parent");
    parent->SetRotation(QuatFromEuler({0, 90, 0}));
    Transform* t = MakeObject("Child");
    t->SetParent(parent, false);
    Tweens::LocalRotate(t, Vec3(30, 0, 0), 1.0f).SetEase(Ease::InOutCubic);
    RunUntil(1.0);
    EXPECT_LT(QuatAngle(t->localRotation(), QuatFromEuler({30, 0, 0})), 0.01f);
    // World rotation is the parent's times the local one, in that order. Quaternion products do
    // not commute, so swapping the factors would describe another pose.
    EXPECT_LT(QuatAngle(t->rotation(), QuatFromEuler({0, 90, 0}) * QuatFromEuler({30, 0, 0})), 0.01f);
}

// ----- value tweens -----

TEST_F(TweenTest, ValueTweensOfEachKind) {
    float f = 1;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Color c{0, 0, 0, 0};
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(2, -2), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(0, 4, 8), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 1, 1, 1}, 1.0f).SetEase(Ease::Linear);
    RunUntil(0.5);
    // The getter supplies the start, here 1, so halfway to 3 is 2 and not 1.5.
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_EQ(v2, Vec2(1, -1));
    EXPECT_EQ(v3, Vec3(0, 2, 4));
    EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(f, 3.0f);
    EXPECT_EQ(v3, Vec3(0, 4, 8));
    EXPECT_EQ(c, (Color{1, 1, 1, 1}));
}

TEST_F(TweenTest, StartValueIsTakenWhenPlayStartsAfterTheDelay) {
    Probe p;
    Tween tween = p.Start(10, 1.0f).SetDelay(0.5f);
    RunUntil(0.25);
    p.value = 6;  // moved by someone else during the delay
    // Play began at 0.5, so this is halfway through it: 6 + (10 - 6) * 0.5 = 8. Had the start been
    // read when the tween was created, the value would be 5.
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(p.value, 8.0f);  // halfway from 6, not from 0
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheCallbacks) {
    Probe p;
    Tween tween = p.Start(1, 1.0f).SetDelay(0.5f);
    // The delay counts towards the duration: 0.5 + 1.
    EXPECT_FLOAT_EQ(tween.Duration(), 1.5f);
    // This is the last frame before the delay runs out, and OnUpdate must still be silent.
    RunUntil(0.375);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(p.updates, 0);
    RunUntil(1.0);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    RunUntil(1.375);
    EXPECT_EQ(p.completes, 0);
    RunUntil(1.5);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.completes, 1);
    // The 1 s of play takes eight steps of 0.125 s, and the frame on which play starts adds one
    // more update.
    EXPECT_EQ(p.updates, 9);  // frames 0.5 (start, at progress 0) .. 1.5
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> samples;  // (time, value) on a linear 0 -> 1 over 1 s
        float end;
    };
    // Yoyo plays every second round backwards. At 1.25 the second round is a quarter done, so the
    // value is 1 - 0.25 = 0.75; at 2.25 the third round runs forwards again and gives 0.25.
    // Restart jumps back to 0 and gives 0.25 at 1.25.
    const Case cases[] = {
        {3, LoopType::Restart, {{0.25, 0.25f}, {1.25, 0.25f}, {2.75, 0.75f}}, 1.0f},
        {3, LoopType::Yoyo, {{0.25, 0.25f}, {1.25, 0.75f}, {2.25, 0.25f}}, 1.0f},
        {2, LoopType::Yoyo, {{0.75, 0.75f}, {1.75, 0.25f}}, 0.0f},  // an even count ends back at the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        Probe p;
        Tween tween = p.Start(1, 1.0f).SetLoops(c.loops, c.type);
        const double begin = Time::time();
        EXPECT_FLOAT_EQ(tween.Duration(), static_cast<float>(c.loops));
        for (const auto& [at, value] : c.samples) {
            RunUntil(begin + at);
            EXPECT_NEAR(p.value, value, 1e-5f) << "at " << at;
        }
        // One frame before the end of the last round: OnComplete belongs to the whole run, so the
        // rounds already finished must not have fired it.
        RunUntil(begin + c.loops - kDt);
        EXPECT_EQ(p.completes, 0);
        EXPECT_TRUE(tween.IsActive());
        RunUntil(begin + c.loops);
        EXPECT_EQ(p.value, c.end);
        EXPECT_EQ(p.completes, 1);
        EXPECT_FALSE(tween.IsActive());
        // A further second would show a second completion or another round.
        RunUntil(begin + c.loops + 1);
        EXPECT_EQ(p.completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Probe p;
    Tween tween = p.Start(1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // At 0.5 s a round this is 200 rounds, and none of them may count as completion.
    RunUntil(100);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(p.completes, 0);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    // A plain Kill leaves the value where it stands, neither at the start nor at the end.
    const float held = p.value;
    Frames(4);
    EXPECT_EQ(p.value, held);
    EXPECT_EQ(p.completes, 0);
}

// ----- kills -----

TEST_F(TweenTest, NoTweenSurvivesBeingKilledById) {
    Probe named1, named2, numbered, textSeven, other;
    named1.Start(1, 2).SetId("PopUpAnimation");
    // An id given as std::string has to match the same text given as a literal. With its delay of
    // 1 s this tween is still waiting when the kill comes, yet it must be found and counted.
    named2.Start(1, 2).SetId(std::string("PopUpAnimation")).SetDelay(1);
    numbered.Start(1, 2).SetId(7);
    textSeven.Start(1, 2).SetId("7");
    Tween otherTween = other.Start(1, 2).SetId("CamAni");
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening("PopUpAnimation"));

    EXPECT_EQ(Tweens::Kill("PopUpAnimation"), 2);
    EXPECT_FALSE(Tweens::IsTweening("PopUpAnimation"));
    EXPECT_EQ(Tweens::Kill(7), 1);  // the integer 7, not the text "7"
    EXPECT_FALSE(Tweens::IsTweening(7));
    EXPECT_TRUE(Tweens::IsTweening("7"));

    const float a = named1.value, b = named2.value, n = numbered.value;
    // Late enough for a survivor to show itself: the longest run here is 1 s of delay plus 2 s of
    // play.
    RunUntil(4);
    EXPECT_EQ(named1.value, a);
    EXPECT_EQ(named2.value, b);
    EXPECT_EQ(numbered.value, n);
    EXPECT_EQ(named1.completes + named2.completes + numbered.completes, 0);
    EXPECT_EQ(textSeven.completes, 1);
    EXPECT_EQ(other.completes, 1);
    EXPECT_EQ(Tweens::Kill("PopUpAnimation"), 0);
    EXPECT_FALSE(otherTween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteLandsOnTheEndAndCallsOnCompleteOnce) {
    Probe p, delayed, handled;
    p.Start(5, 2).SetId("x").SetEase(Ease::OutBounce);
    delayed.Start(3, 1).SetId("x").SetDelay(10);  // not even started yet
    Tween h = handled.Start(2, 1);
    Frames(3);

    // Completing skips whatever is left, be it the rest of a bounce or a whole delay, and writes
    // the end value within the call; no frame runs before the checks below.
    EXPECT_EQ(Tweens::Kill("x", true), 2);
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(delayed.value, 3.0f);
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(delayed.completes, 1);
    h.Kill(true);
    // The first call ended the tween, so this one must not fire OnComplete again.
    h.Kill(true);
    EXPECT_EQ(handled.value, 2.0f);
    EXPECT_EQ(handled.completes, 1);

    EXPECT_EQ(Tweens::Kill("x", true), 0);
    Frames(20);
    EXPECT_EQ(p.completes + delayed.completes + handled.completes, 3);
}

TEST_F(TweenTest, KillTargetTakesEveryTweenOfThatObject) {
    Transform* t = MakeObject("Target");
    Transform* other = MakeObject("Other");
    Tweens::Move(t, {1, 0, 0}, 1);
    Tweens::Scale(t, 2, 1);
    Probe linked;
    // This tween drives a plain float, so SetLink alone makes it count as one of t's tweens.
    linked.Start(1, 1).SetLink(t);
    Tween otherMove = Tweens::Move(other, {1, 0, 0}, 1);
    // The move, the scale and the linked probe; the move of the other object must stay.
    EXPECT_EQ(Tweens::KillTarget(t), 3);
    EXPECT_TRUE(otherMove.IsActive());

    // Through the GameObject, the tweens of its components.
    Tweens::Rotate(t, Vec3(0, 90, 0), 1);
    EXPECT_EQ(Tweens::KillTarget(t->gameObject(), true), 1);
    EXPECT_LT(QuatAngle(t->rotation(), QuatFromEuler({0, 90, 0})), 0.01f);
    // Only otherMove is left, as the rotation was completed by the kill.
    EXPECT_EQ(Tweens::PlayingCount(), 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutCallbacks) {
    GameObject* go = GameObject::Create("Doomed");
    int moveUpdates = 0, moveCompletes = 0;
    Tween move =
        Tweens::Move(go->transform(), {10, 0, 0}, 1).OnUpdate([&] { ++moveUpdates; }).OnComplete([&] {
            ++moveCompletes;
        });
    // Serves only as an owner, to show that destroying the object also ends tweens held by its
    // components.
    struct Marker : Component {};
    Marker* marker = go->AddComponent<Marker>();
    Probe owned;
    Tween ownedTween = owned.Start(1, 1, marker);
    Frames(2);
    EXPECT_EQ(moveUpdates, 2);

    Destroy(go);
    Frames(1);  // destroyed at the end of this frame; it still plays in it
    // The counters are read after the frame that carries out the destruction, since updates within
    // that frame are allowed.
    const int updates = moveUpdates, ownedUpdates = owned.updates;
    Frames(10);
    EXPECT_EQ(moveUpdates, updates);
    EXPECT_EQ(owned.updates, ownedUpdates);
    EXPECT_EQ(moveCompletes + owned.completes, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(ownedTween.IsActive());
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    move.Kill(true);  // its transform is gone: nothing to complete
    EXPECT_EQ(moveCompletes, 0);
}

TEST_F(TweenTest, ADestroyedComponentEndsTheTweensItOwns) {
    GameObject* go = GameObject::Create("Holder");
    struct Fader : Component {};
    Fader* fader = go->AddComponent<Fader>();
    Probe p;
    Tween tween = p.Start(1, 1, fader);
    Tween move = Tweens::Move(go->transform(), {1, 0, 0}, 1);
    // Only the component goes. The first tween names it as owner and must end, while the move
    // targets the transform and must not.
    Destroy(fader);
    Frames(2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(move.IsActive());  // the object itself lives on
    EXPECT_EQ(p.completes, 0);
}

// ----- clocks and frame order -----

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Probe scaled, unscaled;
    scaled.Start(1, 1);
    // SetUpdate(true) puts the tween on unscaled time, so the time scale does not touch it.
    unscaled.Start(1, 1).SetUpdate(true);
    Frames(2);
    Time::SetTimeScale(0);
    const float held = scaled.value;
    const int heldUpdates = scaled.updates;
    Frames(4);
    EXPECT_EQ(scaled.value, held);
    EXPECT_EQ(scaled.updates, heldUpdates);
    // Two frames at normal speed and four while frozen: 6 * 0.125 = 0.75.
    EXPECT_FLOAT_EQ(unscaled.value, 0.75f);
    Frames(2);
    EXPECT_EQ(unscaled.completes, 1);
    Time::SetTimeScale(0.5f);
    // Each frame now adds 0.0625 s of scaled time, so the remaining 0.75 s takes twelve frames.
    Frames(12);  // 0.75 s of scaled time left at half speed
    EXPECT_EQ(scaled.completes, 1);
}

namespace {
// Logs the watched float in both callbacks, so that the order of the entries shows where in the
// frame the tween step falls. The float behind value must outlive the component and its tween.
struct FrameOrderProbe : Component {
    float* value = nullptr;
    std::vector<std::pair<std::string, float>> seen;
    bool startTween = false;
    // Logs before it starts the tween, so the first entry is the untouched value. The flag is
    // cleared so that later frames do not start another tween.
    void Update() override {
        seen.emplace_back("Update", *value);
        if (startTween) {
            startTween = false;
            // The lambdas copy the pointer, so they reach the float without going through the
            // component.
            float* v = value;
            Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f, this)
                .SetEase(Ease::Linear);
        }
    }
    void LateUpdate() override { seen.emplace_back("LateUpdate", *value); }
};
}  // namespace

TEST_F(TweenTest, TweensStepAfterUpdateAndBeforeLateUpdate) {
    float value = 0;
    auto* probe = GameObject::Create("Probe")->AddComponent<FrameOrderProbe>();
    probe->value = &value;
    probe->startTween = true;
    Frames(2);
    // A tween started in Update already plays in that frame's tween step.
    const std::vector<std::pair<std::string, float>> expected = {
        {"Update", 0.0f}, {"LateUpdate", kDt}, {"Update", kDt}, {"LateUpdate", 2 * kDt}};
    // Exact comparison works here because a linear 0 to 1 over 1 s equals the time played, and
    // multiples of 0.125 have exact binary forms.
    EXPECT_EQ(probe->seen, expected);
}

// ----- callbacks that change the tweens -----

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringTheStep) {
    // A tween that kills itself from OnUpdate stops at once.
    Probe self;
    // Declared before the start because the callback captures it by reference; it is assigned
    // before the first frame runs the callback.
    Tween selfTween;
    selfTween = self.Start(1, 1).OnUpdate([&] {
        ++self.updates;
        selfTween.Kill();
    });
    // One that completes itself from OnUpdate completes once.
    Probe completer;
    Tween completerTween;
    // Replaces only OnUpdate, so the Probe still counts completions. Kill(true) from inside the
    // tween's own step must not complete it a second time when that step goes on.
    completerTween = completer.Start(4, 1).OnUpdate([&] { completerTween.Kill(true); });
    // One that kills a tween later in this frame's walk: that one does not move again.
    Probe victim;
    Probe killer;
    Tween victimTween;
    // Started before the victim and so stepped first, which is why the victim must still be at 0
    // after its first frame.
    killer.Start(1, 1).OnUpdate([&] { victimTween.Kill(); });
    victimTween = victim.Start(1, 1);
    // One whose OnComplete starts the next tween under the same id: that one plays from the next frame.
    float chained = 0;
    Probe first;
    // Lasting a single frame, it completes within the first step, so the chained tween is created
    // while the walk is under way.
    first.Start(1, kDt).SetId("chain").OnComplete([&] {
        ++first.completes;
        Tweens::To<float>([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, 1.0f)
            .SetId("chain")
            .SetEase(Ease::Linear);
    });

    Frames(1);
    EXPECT_EQ(self.updates, 1);
    EXPECT_FALSE(selfTween.IsActive());
    EXPECT_EQ(completer.value, 4.0f);
    EXPECT_EQ(completer.completes, 1);
    EXPECT_EQ(victim.value, 0.0f);
    EXPECT_EQ(first.completes, 1);
    EXPECT_EQ(chained, 0.0f);
    EXPECT_TRUE(Tweens::IsTweening("chain"));

    Frames(1);
    EXPECT_FLOAT_EQ(chained, kDt);
    EXPECT_EQ(self.updates, 1);
    EXPECT_EQ(completer.completes, 1);
    EXPECT_EQ(victim.value, 0.0f);
    EXPECT_EQ(Tweens::PlayingCount(), 2);  // the killer and the chained tween
}

TEST_F(TweenTest, AKillByIdSparesTheTweensItsCallbacksStart) {
    Probe next;
    Probe p;
    p.Start(1, 1).SetId("slide").OnComplete([&] { next.Start(1, 1).SetId("slide"); });
    // Counts only the tween that held the id when the call began. The one its OnComplete starts
    // under the same id is neither killed nor counted, or such a chain could never get past a
    // kill.
    EXPECT_EQ(Tweens::Kill("slide", true), 1);
    EXPECT_TRUE(Tweens::IsTweening("slide"));
    Frames(1);
    EXPECT_FLOAT_EQ(next.value, kDt);
}

TEST_F(TweenTest, ACallbackMayReplaceOrClearItself) {
    Probe p;
    int replaced = 0;
    Tween tween = p.Start(1, 1);
    // The callback replaces itself while it is running. Frame one calls this one, frames two and
    // three the replacement, hence 1 and 2 below.
    tween.OnUpdate([&] {
        ++p.updates;
        tween.OnUpdate([&] { ++replaced; });
    });
    tween.OnComplete([&] {
        ++p.completes;
        tween.OnComplete(nullptr);
    });
    Frames(3);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(replaced, 2);
    // The callback clears itself as it runs, and the completion is still counted exactly once.
    tween.Kill(true);
    EXPECT_EQ(p.completes, 1);
}

TEST_F(TweenTest, KillAllFromACallbackAndAThrowingCallback) {
    Probe a, b;
    // The exception must not leave the step: it is logged, and the walk goes on to b, whose
    // callback then clears everything.
    a.Start(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    b.Start(1, 1).OnUpdate([&] { Tweens::KillAll(); });
    Frames(1);
    EXPECT_TRUE(Log::Contains("tween callback failed: boom", LogLevel::Error));
    // KillAll also takes the throwing tween, so this count does not tell whether a throw by itself
    // ends a tween.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    Frames(1);
    EXPECT_EQ(a.completes + b.completes, 0);
}

// ----- handles and the pool -----

TEST_F(TweenTest, StaleAndEmptyHandlesAreInert) {
    Tween empty;
    // Every setter on an empty handle has to return something the chain can go on with, and the
    // callback must never run.
    empty.SetEase(Ease::InBack).SetDelay(1).SetLoops(2).SetId("e").OnComplete([] { FAIL(); });
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Duration(), 0.0f);

    Probe p;
    Tween old = p.Start(1, kDt);
    Frames(2);  // completes and its slot is freed
    Probe q;
    Tween fresh = q.Start(1, 1);  // reuses the slot
    // The old handle still points at a slot that now holds q's tween. Both calls must notice that
    // and leave the new tween alone.
    old.Kill();
    old.SetId("stale");
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(Tweens::IsTweening("stale"));

    EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 1}, 1).IsActive());
    EXPECT_TRUE(Warned("tween not started"));
}

TEST_F(TweenTest, DelayAndLoopsAreFixedOnceTheTweenPlays) {
    Probe p;
    Tween tween = p.Start(1, 1);
    Frames(1);
    tween.SetDelay(5).SetLoops(3);
    EXPECT_TRUE(Warned("SetDelay ignored"));
    // Had the calls been taken, this would be 5 + 3 * 1 = 8.
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
}

TEST_F(TweenTest, SteadyUseDoesNotGrowThePool) {
    float v = 0;
    // Each tween lasts two frames and one is started per frame, so only a few are ever alive
    // together and freed slots are enough for the next ones.
    auto startOne = [&] { Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 2 * kDt); };
    for (int i = 0; i < 50; ++i) {
        startOne();
        Frames(1);
    }
    // Read after 50 rounds, once the pool has reached its working size; 500 more rounds must not
    // add a slot.
    const std::size_t warm = engine.Service<TweenManager>().poolSize();
    for (int i = 0; i < 500; ++i) {
        startOne();
        Frames(1);
    }
    EXPECT_EQ(engine.Service<TweenManager>().poolSize(), warm);
    EXPECT_LE(warm, 4u);
}

/*
 * Builds sequences of tweens, intervals and callbacks, steps the engine frame by frame and
 * compares the values and recorded events with a timetable worked out by hand. A sequence puts its
 * parts at positions on one timeline: Append goes to the end, Insert to a given time, Join beside
 * the part added last. Later tests cover how loops, delays, kills, destroyed objects and nesting
 * change that timetable. Nothing moves until a test ticks the engine, so a sequence can be set up
 * completely first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenFixture.h"

using namespace platform;
using tween_test::Fired;
using tween_test::kDt;

namespace {

class TweenSequenceTest : public tween_test::TweenFixture {
protected:
    // Reads the clock when the callback runs, not when it is made, so an event carries the time of
    // the frame that fired it.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back({what, Time::time()}); };
    }
    // The lambdas refer to v, so the float has to live as long as the tween is ticked. With linear
    // easing and a start at 0, the expected value is simply elapsed / duration * to.
    Tween Value(float& v, float to, float duration) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            .SetEase(Ease::Linear);
    }
    std::vector<Fired> events;
};

}  // namespace

TEST_F(TweenSequenceTest, AppendInsertAndCallbacksFireInOrderAtTheirTimes) {
    Transform* t = MakeObject("Panel");
    float f = 0;
    Vec3 seenAtMoveEnd{-1};
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::Move(t, {2, 0, 0}, 1).OnComplete(Note("move done")))
        .InsertCallback(0.5f, Note("half"))
        .AppendCallback([&] {
            seenAtMoveEnd = t->position();
            Note("after move")();
        })
        .Insert(0.25f, Value(f, 1, 0.5f).OnComplete(Note("value done")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("last"))
        .OnComplete(Note("sequence done"));
    // The move fills 0 to 1 and the interval adds 0.5. The insertions, at 0.5 and from 0.25 to
    // 0.75, lie inside that span and do not lengthen it.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    RunUntil(3);
    const std::vector<Fired> expected = {
        {"half", 0.5},       {"value done", 0.75}, {"move done", 1.0},
        {"after move", 1.0}, {"last", 1.5},        {"sequence done", 1.5},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(seenAtMoveEnd, Vec3(2, 0, 0));  // a callback after a move sees it finished
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, JoinStartsWithTheLastAddedAndAppendAfterTheLongest) {
    float a = 0, b = 0, c = 0;
    Tweens::Sequence().Append(Value(a, 1, 1)).Join(Value(b, 1, 0.5f)).Append(Value(c, 1, 0.5f));
    RunUntil(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    RunUntil(1.25);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweenSequenceTest, ALaterTweenStartsFromWhereTheEarlierOneLeftTheValue) {
    Transform* t = MakeObject("Walker");
    Tweens::Sequence()
        .Append(Tweens::Move(t, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(Tweens::Move(t, {1, 2, 0}, 1).SetEase(Ease::Linear));
    RunUntil(1.5);
    // The second move reads its start when its turn comes. Had it kept the (0, 0, 0) from when it
    // was built, this point would be (0.5, 1, 0).
    EXPECT_EQ(t->position(), Vec3(1, 1, 0));
    RunUntil(2);
    EXPECT_EQ(t->position(), Vec3(1, 2, 0));
}

TEST_F(TweenSequenceTest, OneLongFrameFiresEveryPassedCallbackInOrderWithTheTweensAtTheirTimes) {
    float x = 0;
    std::vector<float> seen;
    Tweens::Sequence()
        .Append(Value(x, 1, 1))
        .InsertCallback(0.2f, [&] { seen.push_back(x); })
        .InsertCallback(0.1f, [&] { seen.push_back(x); })
        .InsertCallback(0.3f, [&] { seen.push_back(x); });
    // This frame passes 0.1 and 0.2 but not 0.3. Callbacks run by time, not in the order added,
    // and x is brought to a callback's time before it runs, then on to 0.25.
    engine.Tick(0.25f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.1f, 1e-6f);
    EXPECT_NEAR(seen[1], 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    engine.Tick(0.25f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[2], 0.3f, 1e-6f);
}

TEST_F(TweenSequenceTest, RestartLoopsReplayTweensAndCallbacks) {
    float x = 0;
    Tweens::Sequence()
        .AppendCallback(Note("start"))
        .Append(Value(x, 1, 1).OnComplete(Note("tween done")))
        .AppendCallback(Note("end"))
        .SetLoops(2)
        .OnComplete(Note("sequence done"));
    RunUntil(1.5);
    EXPECT_FLOAT_EQ(x, 0.5f);  // second loop, from the start value again
    RunUntil(3);
    // A callback at position 0 fires with the first frame of its loop, at 0.125 and again at
    // 1.125, not at the moment the loop before it ends. The tween's OnComplete runs once a loop,
    // the sequence's once in total.
    const std::vector<Fired> expected = {
        {"start", kDt},      {"tween done", 1.0}, {"end", 1.0},           {"start", 1.125},
        {"tween done", 2.0}, {"end", 2.0},        {"sequence done", 2.0},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayBackThroughTheCallbacks) {
    float x = 0;
    Tweens::Sequence()
        .Append(Value(x, 1, 1).OnComplete(Note("tween done")))
        .InsertCallback(0.25f, Note("quarter"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("sequence done"));
    RunUntil(1.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
    RunUntil(3);
    // The second loop runs backwards, so the position at time t is 2 - t and the callback at 0.25
    // is passed again at 1.75. The tween's OnComplete fires on the way forward only.
    const std::vector<Fired> expected = {
        {"quarter", 0.25}, {"tween done", 1.0}, {"quarter", 1.75}, {"sequence done", 2.0}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(x, 0.0f);  // back at the start
}

TEST_F(TweenSequenceTest, EndlessLoopsAndADelay) {
    int laps = 0;
    TweenSequence seq =
        Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++laps; }).SetLoops(-1).SetDelay(1);
    RunUntil(1.375);
    EXPECT_EQ(laps, 0);
    RunUntil(1.5);
    EXPECT_EQ(laps, 1);
    RunUntil(10.5);
    // The delay counts once, before the first lap: (10.5 - 1) / 0.5 = 19 laps.
    EXPECT_EQ(laps, 19);
    EXPECT_TRUE(seq.IsActive());
    seq.Kill();
    Frames(8);
    EXPECT_EQ(laps, 19);
}

TEST_F(TweenSequenceTest, KillCompleteSetsEveryTweenToItsEndAndCallsOnlyTheSequencesOnComplete) {
    Transform* t = MakeObject("Door");
    float f = 0;
    int done = 0;
    TweenSequence seq =
        Tweens::Sequence()
            .Append(Tweens::Move(t, {1, 0, 0}, 1).OnComplete(Note("first")))
            .Append(Tweens::Move(t, {1, 5, 0}, 1))  // not reached yet: starts from the first's end
            .Insert(0.5f, Value(f, 3, 0.25f))
            .AppendCallback(Note("cue"))
            .SetId(1)
            .OnComplete([&] { ++done; });
    // At 0.25 only the first move is under way; the insert at 0.5 and the second move at 1 have
    // not begun, yet the kill must take them to their ends too.
    Frames(2);
    EXPECT_EQ(Tweens::Kill(1, true), 1);
    EXPECT_EQ(t->position(), Vec3(1, 5, 0));
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(events.empty());
    seq.Kill(true);
    Frames(20);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSequenceTest, KillingANestedTweenKillsItsSequence) {
    Transform* t = MakeObject("Door");
    Transform* other = MakeObject("Other");
    TweenSequence byInnerId = Tweens::Sequence().Append(Tweens::Move(t, {1, 0, 0}, 1).SetId("inner"));
    // After one frame the scale is still waiting for 0.5, so this checks that a part not yet
    // started is found by its target.
    TweenSequence byTarget = Tweens::Sequence().AppendInterval(0.5f).Append(Tweens::Scale(other, 2, 1));
    Tween inner = Tweens::Move(other, {0, 1, 0}, 1);
    TweenSequence byHandle = Tweens::Sequence().Append(inner);
    Frames(1);
    EXPECT_TRUE(Tweens::IsTweening("inner"));
    EXPECT_EQ(Tweens::Kill("inner"), 1);
    EXPECT_FALSE(byInnerId.IsActive());
    EXPECT_EQ(Tweens::KillTarget(other), 2);  // the sequence holding the scale, and the one holding the move
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_FALSE(byHandle.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, ADestroyedTargetEndsTheSequenceQuietly) {
    GameObject* door = GameObject::Create("Door");
    int updates = 0;
    TweenSequence seq = Tweens::Sequence()
                            .Append(Tweens::Rotate(door->transform(), Vec3(0, 60, 0), 1))
                            .AppendCallback(Note("cue"))
                            .OnUpdate([&] { ++updates; })
                            .OnComplete(Note("done"));
    Frames(2);
    Destroy(door);
    Frames(1);
    const int seen = updates;
    RunUntil(3);
    EXPECT_EQ(updates, seen);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, ALinkedSequenceEndsWithItsOwner) {
    GameObject* owner = GameObject::Create("Owner");
    struct Owner : Component {};
    Owner* c = owner->AddComponent<Owner>();
    TweenSequence seq = Tweens::Sequence().AppendInterval(1).AppendCallback(Note("cue")).SetLink(c);
    Destroy(owner);
    RunUntil(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, CallbacksMayKillOrCompleteTheirOwnSequence) {
    float x = 0, y = 0;
    // Declared before it is assigned because the callback captures the handle by reference; it
    // runs during a tick, when the assignment is done. Its kill also holds back the second
    // callback at 0.5.
    TweenSequence killer;
    killer = Tweens::Sequence()
                 .Append(Value(x, 1, 1))
                 .InsertCallback(0.5f, [&] { killer.Kill(); })
                 .InsertCallback(0.5f, Note("after kill"))
                 .OnComplete(Note("killer done"));
    TweenSequence completer;
    completer = Tweens::Sequence()
                    .Append(Value(y, 1, 1))
                    .InsertCallback(0.25f, [&] { completer.Kill(true); })
                    .InsertCallback(0.75f, Note("skipped cue"))
                    .OnComplete(Note("completer done"));
    // A callback may also start a new sequence; it plays from the next frame.
    float z = 0;
    Tweens::Sequence().AppendCallback([&] { Tweens::Sequence().Append(Value(z, 1, 1)); });
    RunUntil(0.5);
    // The outer callback fires in the first frame, at 0.125, and the new tween first advances one
    // frame later, so 0.375 has played by 0.5.
    EXPECT_FLOAT_EQ(z, 0.5f - kDt);
    RunUntil(2);
    const std::vector<Fired> expected = {{"completer done", 0.25}};
    EXPECT_EQ(events, expected);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenSequenceTest, NestedSequencesPlayInsideTheirParent) {
    float a = 0, b = 0;
    TweenSequence inner = Tweens::Sequence().Append(Value(a, 1, 0.5f)).AppendCallback(Note("inner end"));
    Tweens::Sequence()
        .AppendInterval(0.5f)
        .Append(inner)
        .Append(Value(b, 1, 0.5f))
        .OnComplete(Note("outer end"));
    RunUntil(0.75);
    // The inner sequence starts at 0.5 on the parent's timeline, so it is 0.25 into its 0.5.
    // Playing by itself it would have reached 1 by now.
    EXPECT_FLOAT_EQ(a, 0.5f);
    RunUntil(2);
    const std::vector<Fired> expected = {{"inner end", 1.0}, {"outer end", 1.5}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenSequenceTest, AnUnscaledSequenceDrivesItsTweensWhileTimeIsPaused) {
    float x = 0;
    Tweens::Sequence().Append(Value(x, 1, 1)).SetUpdate(true);
    Time::SetTimeScale(0);
    // Counts frames, since RunUntil waits for the scaled clock, which stands still at scale 0, and
    // would not return. Four unscaled frames make 0.5 s.
    Frames(4);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenSequenceTest, ASequenceIsFixedOnceItPlays) {
    float x = 0, y = 0;
    TweenSequence seq = Tweens::Sequence().Append(Value(x, 1, 1));
    Tween started = Value(y, 1, 1);
    Frames(1);
    seq.Append(Value(y, 1, 1));
    EXPECT_TRUE(Warned("Append ignored"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    Log::ClearCaptured();
    Tweens::Sequence().Append(started);  // already playing on its own
    EXPECT_TRUE(Warned("the tween has already started"));
    EXPECT_TRUE(started.IsActive());

    Tween endless = Value(y, 1, 1).SetLoops(-1);
    TweenSequence holder = Tweens::Sequence().Append(endless);
    EXPECT_TRUE(Warned("endless loops"));
    // An endless tween would leave the sequence without an end, so it is counted as a single lap
    // of 1 s.
    EXPECT_FLOAT_EQ(holder.Duration(), 1.0f);
}

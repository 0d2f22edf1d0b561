/*
 * Checks sequences, coroutines that a component starts and the engine resumes from Tick. The
 * Runner methods log around their waits, so the log shows how far a sequence has come.
 * StartSequence runs the body up to its first wait, and later ticks resume it once the wait is
 * over. A sequence ends by finishing, by throwing, by being stopped, or when its object is
 * deactivated or destroyed, and runningSequenceCount then no longer counts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    Sequence Waits(double seconds) {
        log.push_back("begin");
        co_await WaitForSeconds{seconds};
        // The frame number shows in which tick the wait ended.
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Sequence Child() {
        log.push_back("child begin");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Sequence Parent() {
        log.push_back("parent begin");
        // Starts the child within this same call; the parent goes on once the child has finished.
        co_await Child();
        log.push_back("parent end");
    }
    Sequence Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Sequence Phases() {
        co_await NextFixedStep{};
        // Shows whether the wait resumed inside the fixed step or in another part of the frame.
        log.push_back(Time::inFixedStep() ? "fixed" : "not fixed");
        co_await EndOfFrame{};
        log.push_back("end of frame");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    Sequence Throws() {
        co_await NextFrame{};
        throw std::runtime_error("sequence broke");
    }
    Sequence StopsItself() {
        log.push_back("a");
        // Stops the running sequence too, yet the body goes on to its next co_await, from which it
        // is not resumed.
        StopAllSequences();
        co_await NextFrame{};
        log.push_back("never");
    }
    bool flag = false;
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    Engine engine;
    Runner* runner = nullptr;
};

}  // namespace

TEST_F(SequenceTest, RunsAtOnceUntilTheFirstWaitThenResumesOnTheScaledClock) {
    runner->StartSequence(runner->Waits(0.1));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"}));
    for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
    EXPECT_EQ(runner->log.size(), 1u);
    engine.Tick(0.02f);
    // 0.1 s needs five ticks of 0.02 s, so it resumes in frame 5.
    EXPECT_EQ(runner->log.back(), "after 5");
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, ScaledWaitFreezesWhileTimeScaleIsZeroButRealtimeWaitDoesNot) {
    struct Real : Component {
        bool done = false;
        Sequence Go() {
            co_await WaitForSecondsRealtime{0.05};
            done = true;
        }
    };
    auto* real = runner->gameObject()->AddComponent<Real>();
    runner->StartSequence(runner->Waits(0.05));
    real->StartSequence(real->Go());
    Time::SetTimeScale(0);
    // 0.2 s of unscaled time passes, well over the 0.05 s wait; the scaled clock gains nothing.
    for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
    EXPECT_EQ(runner->log.size(), 1u) << "a scaled wait ran while the time scale was 0";
    EXPECT_TRUE(real->done);
    Time::SetTimeScale(1);
    // 0.06 s on the scaled clock, enough for the 0.05 s wait.
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItToCompletion) {
    runner->StartSequence(runner->Parent());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent begin", "child begin"}));
    // One tick ends the child's wait and carries the parent to its end, with no extra frame
    // between them.
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log,
              (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequencesButDisablingTheComponentDoesNot) {
    runner->StartSequence(runner->Forever());
    engine.Tick(0.02f);
    ASSERT_EQ(runner->log.size(), 1u);
    runner->SetEnabled(false);
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log.size(), 2u) << "a disabled component's sequence keeps running";
    runner->gameObject()->SetActive(false);
    // Active again at once, so a sequence that was only paused would go on logging in the next
    // ticks.
    runner->gameObject()->SetActive(true);
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log.size(), 2u) << "the sequence survived deactivation";
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DestroyingTheObjectStopsItsSequences) {
    runner->StartSequence(runner->Forever());
    Destroy(runner->gameObject());
    // The object lives until the end of this tick; after a second one nothing may be left running.
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    runner->gameObject()->SetActive(false);
    // The returned handle tests false when nothing was started.
    EXPECT_FALSE(runner->StartSequence(runner->Forever()));
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, FixedStepEndOfFrameAndConditionWaits) {
    runner->StartSequence(runner->Phases());
    // One tick passes two waits, then stops at WaitUntil because flag is still false.
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"fixed", "end of frame"}));
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log.size(), 2u);
    runner->flag = true;
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log.back(), "until");
}

TEST_F(SequenceTest, AFailingSequenceIsLoggedAndEnds) {
    Log::ClearCaptured();
    runner->StartSequence(runner->Throws());
    engine.Tick(0.02f);
    EXPECT_TRUE(Log::Contains("sequence broke", LogLevel::Error));
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopFromInsideEndsAtTheNextWaitAndHandlesCanBeAwaited) {
    runner->StartSequence(runner->StopsItself());
    engine.Tick(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"}));

    struct Waiter : Component {
        bool done = false;
        Sequence Go(SequenceHandle other) {
            co_await other;
            done = true;
        }
    };
    auto* waiter = runner->gameObject()->AddComponent<Waiter>();
    const SequenceHandle h = runner->StartSequence(runner->Waits(0.04));
    waiter->StartSequence(waiter->Go(h));
    engine.Tick(0.02f);
    EXPECT_FALSE(waiter->done);
    engine.Tick(0.02f);
    // The 0.04 s wait takes two ticks; the third leaves time for the waiter to see that the handle
    // ended.
    engine.Tick(0.02f);
    EXPECT_TRUE(waiter->done);
}

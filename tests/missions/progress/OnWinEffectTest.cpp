/*
 * Checks the three things a win changes together: the panel (its text, alpha and slide), the
 * confetti, and the cash, both as the live balance and as the value saved under "Cash". Each test
 * calls OnWin or PlayConfetti and then steps the world with Run, so an expectation holds only for
 * the total time run before it.
 */
#include "missions/progress/OnWinEffect.h"

#include <gtest/gtest.h>

#include "missions/jobs/JobsFixture.h"
#include "platform/storage/SaveStore.h"

using namespace platform;
using namespace game;

namespace {
class OnWinEffectTest : public jobs_test::JobsWorld {
protected:
    OnWinEffect* win() const { return OnWinEffect::instance(); }
    float panelY() const { return win()->winPanelAnim->transform()->position().y; }
};
}  // namespace

TEST_F(OnWinEffectTest, TheTextShowsTheAmountAndOnlyAPositiveAmountIsPaid) {
    struct Case {
        const char* text;
        int amount;
        const char* shown;
        int paid;
    } cases[] = {
        {"Cash collected : ", 100, "Cash collected : 100", 100},
        {"Goal: ", 0, "Goal: ", 0},
        {"You won: ", -10, "You won: ", 0},
    };
    // Cash carries over from case to case, so it is compared with the running sum: 100 after the
    // first case and still 100 after the zero and the negative one.
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        win()->OnWin(c.text, c.amount, false);
        total += c.paid;
        EXPECT_EQ(winText->text, c.shown);
        EXPECT_EQ(cash(), total);
        EXPECT_EQ(SaveStore::Get().Load("Cash", 0), total);
        EXPECT_EQ(winGroup->alpha, 1);
        EXPECT_TRUE(win()->confettiParticles->isPlaying());
        // The three runs add up to 1.02 s, 4.52 s and 5.12 s after OnWin: arrived, sliding back,
        // and hidden again, which also leaves the panel ready for the next case.
        Run(1.02f);
        EXPECT_NEAR(panelY(), 100, 0.5f) << "slid in to the target";
        Run(3.5f);
        EXPECT_GT(panelY(), 100.5f) << "on its way back after three seconds";
        Run(0.6f);
        EXPECT_NEAR(panelY(), 400, 0.5f);
        EXPECT_EQ(winGroup->alpha, 0);
    }
}

// A second reward during the first one's slide-out adds its own cash at once and keeps the panel up
// for its own full showing.
TEST_F(OnWinEffectTest, TwoRewardsInQuickSuccessionEachPayAndTheLastOneKeepsThePanel) {
    win()->OnWin("Cash collected : ", 100, false);
    Run(4.5f);
    win()->OnWin("Goal: ", 50, true);
    EXPECT_EQ(cash(), 150);
    EXPECT_EQ(winText->text, "Goal: 50");
    Run(1.0f);  // when the first showing would have ended
    EXPECT_EQ(winGroup->alpha, 1);
    // This is 5.1 s after the second reward but 9.6 s after the first, so the hiding is timed from
    // the later call.
    Run(4.1f);
    EXPECT_EQ(winGroup->alpha, 0);
}

TEST_F(OnWinEffectTest, ConfettiAloneShowsThePanelForTwoSecondsWithoutCash) {
    win()->PlayConfetti();
    EXPECT_EQ(winGroup->alpha, 1);
    EXPECT_TRUE(win()->confettiParticles->isPlaying());
    Run(2.05f);
    EXPECT_EQ(winGroup->alpha, 0);
    EXPECT_EQ(cash(), 0);
}

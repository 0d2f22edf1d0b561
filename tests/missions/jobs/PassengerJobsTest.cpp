/*
 * Plays passenger jobs from the offered point to their end: paid at the drop, failed by the
 * countdown, dropped because the people were hurt, or refused because of a wanted star. Each test
 * moves a job along with the world's helpers and then checks the things a job touches together,
 * such as seats, zones, markers, entry points, messages and cash. The number of people and the
 * first point are not assumed: a test asks for a group size and works out the next point from the
 * one it was given.
 */
#include <gtest/gtest.h>

#include "missions/jobs/JobsFixture.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"

using namespace platform;
using namespace game;

namespace {

class PassengerJobsTest : public jobs_test::JobsWorld {
protected:
    // Boards a group of two at the offered point; returns the point.
    PickUpTrigger* CarryTwo() {
        // The group size is settled on foot, before boarding, because OfferedWith switches the
        // point off and on, and a player already in the zone would disturb that.
        PickUpTrigger* p = OfferedWith(2);
        BoardBus();
        Arrive(p);
        return p;
    }
    // Gives -1 for a pointer that is not one of the two points.
    int IndexOf(const PickUpTrigger* p) const {
        for (std::size_t i = 0; i < pickUps.size(); ++i)
            if (pickUps[i] == p) return static_cast<int>(i);
        return -1;
    }
    // Finds the people set down in the world. Templates lack the "(Clone)" suffix, and the parent
    // check leaves out clones that still hang under another object.
    std::vector<KitCharacter*> LetOut() const {
        std::vector<KitCharacter*> out;
        for (KitCharacter* c : FindObjectsOfType<KitCharacter>())
            if (c->gameObject()->name.find("(Clone)") != std::string::npos && !c->transform()->parent())
                out.push_back(c);
        return out;
    }
};

}  // namespace

TEST_F(PassengerJobsTest, ADropAfterBoardingPaysOneHundredOnceAndOffersTheNextPointAtOnce) {
    Run(0.3f);
    PickUpTrigger* p = OfferedWith(2);
    // OfferedWith may just have switched the point off and on, so its marker gets time again
    // before the highlight is read.
    Run(0.3f);
    EXPECT_EQ(activePickUps(), 1);
    EXPECT_TRUE(minimap->IsHighlighted(p->pickUp.get()));
    EXPECT_TRUE(entryPoint->activeSelf());
    BoardBus();
    Arrive(p);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(minimap->IsHighlighted(p->pickUp.get()));
    EXPECT_TRUE(bus->isPassengersInside);
    EXPECT_TRUE(seats->IsSeatShown(0));
    EXPECT_TRUE(seats->IsSeatShown(1));
    // Two people take seats 0 and 1, so the third seat has to stay empty.
    EXPECT_FALSE(seats->IsSeatShown(2));
    EXPECT_EQ(popText->text, "Reach The Destination");
    EXPECT_FALSE(entryPoint->activeSelf()) << "entry points close while passengers ride";
    ASSERT_EQ(activeDrops(), 1);
    DropPointTrigger* drop = dropPoint();
    Run(0.3f);
    EXPECT_TRUE(minimap->IsHighlighted(drop->dropItem.get()));

    // The zones see the same order as on a real drive: out of the pick-up first, then into the
    // drop.
    Leave(p);
    Arrive(drop);
    EXPECT_EQ(cash(), 100);
    // The default is 0, so reading 100 proves that the payment was written to the store and not
    // just added in memory.
    EXPECT_EQ(SaveStore::Get().Load("Cash", 0), 100);
    EXPECT_EQ(winText->text, "Cash collected : 100");
    EXPECT_EQ(winGroup->alpha, 1);
    EXPECT_FALSE(bus->isPassengersInside);
    EXPECT_FALSE(seats->IsSeatShown(0));
    EXPECT_FALSE(drop->gameObject()->activeSelf());
    EXPECT_FALSE(minimap->IsHighlighted(drop->dropItem.get()));
    // The next point in order, at the same moment.
    ASSERT_EQ(activePickUps(), 1);
    // With two points the order wraps round: after index 0 comes 1, and after 1 comes (1 + 1) % 2
    // = 0.
    EXPECT_EQ(IndexOf(offered()), (IndexOf(p) + 1) % 2);
    EXPECT_TRUE(entryPoint->activeSelf());
    // The two passengers stand beside the bus and vanish once the player is far away.
    const auto out = LetOut();
    ASSERT_EQ(out.size(), 2u);
    // The doors are 2.5 to the side and 1 down, the second also 1 back, so they lie about 2.7 and
    // 2.9 from the bus centre, inside the limit of 4.
    for (KitCharacter* c : out) {
        EXPECT_LT(glm::distance(c->transform()->position(), bus->transform()->position()), 4.0f);
        EXPECT_TRUE(c->GetComponent<KitAutoDestroy>()->DestroyWhenFar);
    }
    Run(5.5f);  // in 1 s, held 3 s, out 1 s
    EXPECT_EQ(winGroup->alpha, 0);
    EXPECT_EQ(cash(), 100);
}

// The text shows whole seconds rounded to the nearest, which is why 0 appears while there is still
// time left. Failing cleans up as a drop does, but without pay.
TEST_F(PassengerJobsTest, FifteenSecondsOutOfAnyVehicleFailTheJob) {
    PickUpTrigger* p = CarryTwo();
    DropPointTrigger* drop = dropPoint();
    LeaveVehicle();
    EXPECT_TRUE(timePanel->activeSelf());
    EXPECT_EQ(timeText->text, "15");
    Run(10);
    EXPECT_EQ(timeText->text, "5");
    // The tolerance of 0.01 of the bar is worth 0.15 s, enough for the few steps spent in
    // LeaveVehicle.
    EXPECT_NEAR(timeBar->fillAmount, 5.0f / 15, 0.01f);
    // Now at least 14.62 s have passed, so at most 0.38 s is left: it reads 0 but the job has not
    // failed. The next 0.5 s goes past 15.
    Run(4.62f);
    EXPECT_EQ(timeText->text, "0") << "the last half second reads 0";
    EXPECT_NE(popText->text, "Job Failed");
    Run(0.5f);
    EXPECT_EQ(popText->text, "Job Failed");
    EXPECT_FALSE(timePanel->activeSelf());
    EXPECT_FALSE(drop->gameObject()->activeSelf());
    EXPECT_EQ(IndexOf(offered()), (IndexOf(p) + 1) % 2);
    EXPECT_FALSE(bus->isPassengersInside);
    EXPECT_FALSE(seats->IsSeatShown(0));
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(entryPoint->activeSelf());
    // The job is over: leaving a vehicle starts no timer.
    BoardBus();
    LeaveVehicle();
    EXPECT_FALSE(timePanel->activeSelf());
}

// The absences of 10 s and 14 s add up to 24 s, well over the limit, yet neither reaches 15 s
// alone. A timer that resumed instead of restarting would fail the job here.
TEST_F(PassengerJobsTest, GettingBackInStopsTheTimerAndLeavingAgainStartsItAtFifteen) {
    CarryTwo();
    LeaveVehicle();
    Run(10);
    BoardBus();
    EXPECT_FALSE(timePanel->activeSelf());
    EXPECT_EQ(jobs->countdownTimer, nullptr);
    LeaveVehicle();
    EXPECT_EQ(timeText->text, "15");
    Run(14);
    EXPECT_NE(popText->text, "Job Failed") << "the second absence is counted from its own start";
}

// Entering another vehicle stops the timer, but that vehicle carries nobody: the drop waits for the
// job vehicle.
TEST_F(PassengerJobsTest, AnotherVehicleStopsTheTimerButCannotCompleteTheDrop) {
    CarryTwo();
    DropPointTrigger* drop = dropPoint();
    KitVehicle* other = MakeCar("OtherBus", {12, 1, 0}, false);
    // Also a bus, so the drop is refused because it carries nobody and not because of its kind.
    other->isBus = true;
    LeaveVehicle();
    player->VehicleToDrive = other;
    player->DriveVehicle();
    Steps(2);
    EXPECT_FALSE(timePanel->activeSelf());
    Arrive(drop);
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(drop->gameObject()->activeSelf());
    // Longer than the whole countdown, so a timer merely hidden would have failed the job by now.
    Run(20);
    EXPECT_NE(popText->text, "Job Failed");
    // The drop acts on entering the zone, so the player leaves it and arrives again in the right
    // bus.
    Leave(drop);
    LeaveVehicle();
    BoardBus();
    Arrive(drop);
    EXPECT_EQ(cash(), 100);
}

TEST_F(PassengerJobsTest, HurtPeopleLeaveTheirSeatsEmptyAndAllHurtClosesThePointSilently) {
    struct Case {
        const char* what;
        std::vector<int> hurt;  // standing places, in the order they are hurt
        // Expected passengerIndex: seat number 1 to 3, or 0 for an empty seat. For {0, 2} the
        // flags start as 1, 2, 3; the first person clears place 0 and leaves the list, so the
        // third now stands at place 1 and clears that, giving 0, 0, 3.
        std::vector<int> seatFlags;
    } cases[] = {
        {"first hurt", {0}, {0, 2, 3}},
        // The flags are set at the person's place in the shrinking list, not at its seat.
        {"first then third hurt", {0, 2}, {0, 0, 3}},
        {"all hurt", {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickUpTrigger* p = OfferedWith(3);
        // A copy, because the point's own list shrinks with each person hurt and the places in the
        // case table refer to the full group.
        const std::vector<Ref<KitCharacter>> people = p->passengers;
        // Emptied so that a message left from the case before cannot be taken for a new one.
        popText->text.clear();
        for (int place : c.hurt)
            people[static_cast<std::size_t>(place)]->GetComponent<KitHealth>()->DoDamage(5, Vec3(0));
        if (c.seatFlags.empty()) {
            EXPECT_FALSE(p->gameObject()->activeSelf());
            EXPECT_NE(offered(), p) << "the next point is offered";
            EXPECT_TRUE(popText->text.empty()) << "no message";
            EXPECT_EQ(optionGroup->alpha, 0);
            EXPECT_EQ(activeDrops(), 0);
            continue;
        }
        EXPECT_EQ(p->passengerIndex, c.seatFlags);
        EXPECT_EQ(p->activePassengers, 3 - static_cast<int>(c.hurt.size()));
        // The hurt stay in the scene, no longer at the point.
        EXPECT_TRUE(people[static_cast<std::size_t>(c.hurt[0])]);
        EXPECT_EQ(people[static_cast<std::size_t>(c.hurt[0])]->transform()->parent(), nullptr);
        BoardBus();
        Arrive(p);
        for (int seat = 0; seat < 3; ++seat)
            EXPECT_EQ(seats->IsSeatShown(seat), c.seatFlags[static_cast<std::size_t>(seat)] != 0);
        Leave(p);
        Arrive(dropPoint());
        // Back on foot with the job paid, so the next case starts with a newly offered point and
        // an empty bus.
        LeaveVehicle();
    }
}

TEST_F(PassengerJobsTest, AWantedPlayerIsRefusedWithAMessageUntilTheReset) {
    Run(0.3f);
    PickUpTrigger* p = offered();
    // Connected in this test alone; through this link the star closes the entry points and the
    // reset opens them.
    wanted->missionManager = missionManager;
    wanted->GetWantedStarSystem()->AddWantedStar();
    EXPECT_FALSE(entryPoint->activeSelf()) << "a star closes the entry points";
    // On foot the player also lacks a vehicle, yet the wanted message is the one shown, so that
    // check takes precedence.
    Arrive(p);  // on foot
    EXPECT_EQ(optionText->text, "You are wanted");
    Leave(p);
    EXPECT_EQ(optionGroup->alpha, 0);
    BoardBus();
    Arrive(p);
    EXPECT_EQ(optionText->text, "You are wanted");
    EXPECT_EQ(optionGroup->alpha, 1);
    EXPECT_TRUE(p->gameObject()->activeSelf()) << "the group stays and waits";
    EXPECT_FALSE(bus->isPassengersInside);
    EXPECT_EQ(activeDrops(), 0);
    Leave(p);
    wanted->ResetWantedSystem();
    EXPECT_TRUE(entryPoint->activeSelf()) << "the reset opens them again";
    LeaveVehicle();
    // The same arrival on foot now gives the vehicle message, which shows that the wanted state is
    // gone.
    Arrive(p);
    EXPECT_EQ(optionText->text, "Get a bus or an auto-rickshaw");
    BoardBus();  // getting in inside the zone boards too
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(bus->isPassengersInside);
    EXPECT_EQ(activeDrops(), 1);
}

/*
 * Runs a motorbike course through its checkpoints, falls, continues and finish. Arrive and Pass
 * feed the player's capsule to a checkpoint or the finish, which hands the result to the course;
 * Steps and Run then advance the time that the fall check and the countdown depend on. The state
 * to follow is the saved checkpoint number, where -1 means no course is under way, together with
 * the shared modes data and which markers are active. MakeCourse comes first, since it wires the
 * course and starts it, and RideBike follows where a test needs a rider.
 */
#include "arenas/courses/CheckpointsSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arenas/courses/CheckPointEndTrigger.h"
#include "arenas/courses/CheckPointTrigger.h"
#include "frame/modes/ModesDataSo.h"
#include "frame/modes/ModesUI.h"
#include "frame/popups/NoInternetPopUp.h"
#include "missions/jobs/JobsFixture.h"
#include "platform/core/Instantiate.h"
#include "platform/data/SceneLoader.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/storage/SaveStore.h"
#include "services/AdsManager.h"
#include "support/AdvertsOff.h"

using namespace platform;
using namespace game;

namespace {

constexpr float kDeck = 30;  // the checkpoints' height

// A course of four checkpoints 30 m up and a finish, the continue button with its bar, the no-internet
// dialog and the real motorbike as the bike to spawn.
class CourseTest : public jobs_test::JobsWorld {
protected:
    CheckpointsSystem* course = nullptr;
    std::vector<CheckPointTrigger*> checkpoints;
    CheckPointEndTrigger* finish = nullptr;
    Button* button = nullptr;
    Image* bar = nullptr;
    CanvasGroup* noInternetGroup = nullptr;
    Text* noInternetText = nullptr;
    // Shared with the course, so a test can read here the mode that the course writes.
    std::shared_ptr<ModesDataSo> modes = std::make_shared<ModesDataSo>();
    KitVehicle* bike = nullptr;

    void MakeCourse(int saved = -1) {
        // Written before the course is switched on, because it resumes from the saved number as it
        // starts. The default -1 writes nothing.
        if (saved >= 0) SaveStore::Get().Save("RampStuntcurrentCheckedPoint", saved);
        // There is no ground under the course, so the player is held against gravity.
        player->GetComponent<Rigidbody>()->isKinematic = true;
        GameObject* root = Make("Course");
        // Kept inactive while the fields are filled, so the course does not start half wired; it
        // is switched on again once everything is linked.
        root->SetActive(false);
        course = root->AddComponent<CheckpointsSystem>();
        course->mode = ModeType::RampStunt;
        course->modesDataSo = modes;
        for (int i = 0; i < 4; ++i) {
            // Checkpoints stand at z = 0, 50, 100 and 150, and each bike point 4 m before its
            // checkpoint, at -4, 46, 96 and 146. The two lists share their index, which is also
            // the checkpoint's id.
            GameObject* cp = Make("Checkpoint_" + std::to_string(i + 1), root, {0, kDeck, 50.0f * i});
            auto* t = cp->AddComponent<CheckPointTrigger>();
            t->id = i;
            t->checkPointSystem = course;
            checkpoints.push_back(t);
            course->checkPointsPositions.emplace_back(cp);
            course->vehicleSpawnCheckpointPositions.emplace_back(
                Make("BikePoint", root, {0, kDeck, 50.0f * i - 4}));
        }
        GameObject* end = Make("Finish", root, {0, kDeck, 200});
        finish = end->AddComponent<CheckPointEndTrigger>();
        finish->checkPointSystem = course;
        finish->price = 250;
        course->EndPointTrigger = end;
        GameObject* b = Make("Continue");
        button = b->AddComponent<Button>();
        bar = Make("Fill", b)->AddComponent<Image>();
        course->checkPointButton = button;
        course->TimerBar = bar;
        GameObject* dialog = Make("NoInternet");
        noInternetGroup = dialog->AddComponent<CanvasGroup>();
        auto* popup = dialog->AddComponent<NoInternetPopUp>();
        popup->canvasGroup = noInternetGroup;
        noInternetText = Make("Middle", dialog)->AddComponent<Text>();
        popup->middleText = noInternetText;
        popup->OkButton = Make("Ok", dialog)->AddComponent<Button>();
        course->OptionPopUp2 = popup;
        OptionPopUp* option = OptionPopUp::instance();
        option->ContinueButton = Make("ContinueButton", option->gameObject())->AddComponent<Button>();
        option->DeclineButton = Make("DeclineButton", option->gameObject())->AddComponent<Button>();
        course->MainCharacter = player->GetComponent<KitCharacter>();
        course->DefaultVehicleToSpawn = PrefabStore::Get().Load("prefabs/city/vehicles/Motorbike.json");
        root->SetActive(true);
        Steps(1);
    }

    // The player on the real motorbike, standing still.
    void RideBike(Vec3 at) {
        GameObject* original = PrefabStore::Get().Load("prefabs/city/vehicles/Motorbike.json");
        bike = Instantiate(original, at, Quat(1, 0, 0, 0))->GetComponent<KitVehicle>();
        // Kinematic, so the bike stays at the height it is given. Falling under gravity would set
        // off the fall check without the test asking for it.
        bike->GetComponent<Rigidbody>()->isKinematic = true;
        player->VehicleToDrive = bike;
        player->DriveVehicle();
        Steps(2);
        ASSERT_TRUE(player->IsBikeDriving);
    }

    // Enters and stays for two steps without leaving, so a notice is still open for checking and
    // anything meant to happen once per entry has had the chance to happen twice.
    void Arrive(CourseTrigger* t) {
        Collider& capsule = *player->GetComponent<CapsuleCollider>();
        t->OnTriggerEnter(capsule);
        t->OnTriggerStay(capsule);
        t->OnTriggerStay(capsule);
    }
    void Pass(CourseTrigger* t) {
        Arrive(t);
        t->OnTriggerExit(*player->GetComponent<CapsuleCollider>());
    }
    std::vector<bool> Visible() const {
        std::vector<bool> v;
        for (auto* c : checkpoints) v.push_back(c->gameObject()->activeSelf());
        return v;
    }
    // The fallback is -99 and not -1, so a number that was never stored cannot pass for a course
    // that has stored -1.
    int Saved() const { return SaveStore::Get().Load("RampStuntcurrentCheckedPoint", -99); }
    bool ButtonShown() const { return button->gameObject()->activeSelf(); }
    // While driving it is the vehicle that is moved, otherwise the player. Only the height
    // changes, so a drop does not also carry the rider along the course.
    void PutPlayerAt(float y) {
        Transform* t = player->IsDriving ? player->VehicleToDrive->transform() : player->transform();
        Vec3 p = t->position();
        p.y = y;
        t->SetPosition(p);
    }
};

}  // namespace

TEST_F(CourseTest, OnlyABikeTakesACheckpointOrTheFinish) {
    MakeCourse();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false})) << "idle: only the start";
    EXPECT_FALSE(finish->gameObject()->activeSelf());
    EXPECT_EQ(Saved(), -1);

    // On foot, then in a car: nothing saved, the notice instead.
    Arrive(checkpoints[0]);
    EXPECT_EQ(optionText->text, "CheckPoint");
    EXPECT_EQ(optionGroup->alpha, 1);
    checkpoints[0]->OnTriggerExit(*player->GetComponent<CapsuleCollider>());
    BoardBus();
    // Emptied so that the check below proves the notice was written again for the bus and is not
    // left over from the arrival on foot.
    optionText->text.clear();
    Pass(checkpoints[0]);
    EXPECT_EQ(optionText->text, "CheckPoint");
    EXPECT_EQ(Saved(), -1);
    EXPECT_EQ(course->currentCheckedPoint, -1);
    EXPECT_EQ(optionGroup->alpha, 0) << "leaving closes the notice";
    LeaveVehicle();

    RideBike({0, kDeck, 0});
    Pass(checkpoints[0]);
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(modes->currentModeData, ModeType::RampStunt);
    EXPECT_TRUE(course->checkPointsMissionStarted);
    EXPECT_TRUE(finish->gameObject()->activeSelf());
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(course->_currentVehicle.get(), bike);

    // Out of order and again: each entry records its own number; the last leaves no marker.
    Pass(checkpoints[3]);
    // Checkpoint 3 counts although 1 and 2 were skipped. It is the last index, so no next
    // checkpoint is left to show and only the finish remains.
    EXPECT_EQ(Saved(), 3);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(finish->gameObject()->activeSelf());

    // The finish: in a car only the notice; on the bike the price once per entry, and the course ends.
    const int before = cash();
    // The pass includes two stay calls, so a gain of exactly 250 also shows that the price is not
    // paid per step.
    Pass(finish);
    EXPECT_EQ(cash(), before + 250);
    EXPECT_EQ(winText->text, "Completed: 250");
    EXPECT_EQ(Saved(), -1);
    EXPECT_EQ(modes->currentModeData, ModeType::Nothing);
    EXPECT_FALSE(finish->gameObject()->activeSelf());
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(CourseTest, AFallOffersTheContinueOnceAndItPutsTheRiderBack) {
    testing_support::AdvertsOff();
    MakeCourse();
    RideBike({0, kDeck, 50});
    Pass(checkpoints[1]);
    PutPlayerAt(kDeck - 10);
    Steps(5);
    EXPECT_FALSE(ButtonShown()) << "10 m below is not a fall";

    // The two heights bracket the limit: y = 20 is still no fall, y = 4 is one.
    PutPlayerAt(kDeck - 26);
    Steps(1);
    ASSERT_TRUE(ButtonShown());
    EXPECT_TRUE(course->IsPlayerFallen);
    Run(1);
    // The countdown lasts 15 s and the bar shows the share that is left, so after 1 s it stands at
    // 14/15, about 0.93.
    EXPECT_NEAR(bar->fillAmount, 14.0f / 15, 0.01f);

    button->onClick.Invoke();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(optionText->text, "Continue from Checkpoint?");
    // Adverts off: the continue works at once, without a video.
    OptionPopUp::instance()->ContinueButton->onClick.Invoke();
    Steps(10);
    const Vec3 at = bike->transform()->position();
    // The continue puts the bike 3 m above the checkpoint itself, at z = 50, and not at its bike
    // point at z = 46.
    EXPECT_NEAR(at.y, kDeck + 3, 0.3f);
    EXPECT_NEAR(at.z, 50, 0.01f);
    EXPECT_EQ(popText->text, "Checkpoint Reached");
    EXPECT_FALSE(course->IsPlayerFallen) << "fall detection re-armed";
    EXPECT_EQ(Saved(), 1);
    // Longer than the full 15 s, so a countdown still running would have ended the course and
    // stored -1.
    Run(16);
    EXPECT_EQ(Saved(), 1) << "the countdown was stopped";
}

TEST_F(CourseTest, ContinuingWithoutAConnectionKeepsTheCourseWithNoSecondOffer) {
    GameObject* adsObject = Make("Ads");
    adsObject->SetActive(false);
    auto* ads = adsObject->AddComponent<AdsManager>();
    adsObject->SetActive(true);
    Steps(1);
    ads->isOn = true;
    ads->isInternet = false;
    MakeCourse();
    RideBike({0, kDeck, 0});
    Run(0.2f);  // the scene's first moments are over
    Pass(checkpoints[0]);
    PutPlayerAt(kDeck - 40);
    Steps(1);
    button->onClick.Invoke();
    OptionPopUp::instance()->ContinueButton->onClick.Invoke();
    EXPECT_EQ(noInternetText->text, "\n NEED INTERNET TO WATCH AD");
    EXPECT_EQ(noInternetGroup->alpha, 1);
    // Also longer than the countdown: clicking the button has stopped it, and the failed advert
    // does not start it again.
    Run(20);
    EXPECT_EQ(Saved(), 0) << "still under way";
    EXPECT_TRUE(course->IsPlayerFallen);
    EXPECT_FALSE(ButtonShown()) << "no second offer";
    EXPECT_NEAR(bike->transform()->position().y, kDeck - 40, 0.01f) << "no reset";

    // A reward for the checkpoint placement continues anyway.
    AdNetwork::Get().onAdRewarded.Invoke(AdPlacement{"Checkpoint_Restart", "Checkpoint_Restart"}, AdInfo{});
    Steps(10);
    EXPECT_NEAR(bike->transform()->position().y, kDeck + 3, 0.3f);
    EXPECT_FALSE(course->IsPlayerFallen);
}

TEST_F(CourseTest, LettingTheCountdownRunOutEndsTheCourse) {
    MakeCourse();
    RideBike({0, kDeck, 0});
    Pass(checkpoints[0]);
    PutPlayerAt(0);
    Steps(1);
    // 14 s is just inside the 15 s countdown and the course is still saved; the further 1.5 s
    // bring it to 15.5 s and end it.
    Run(14);
    EXPECT_EQ(Saved(), 0);
    Run(1.5f);
    EXPECT_EQ(Saved(), -1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(course->checkPointsMissionStarted);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(CourseTest, ASavedCheckpointPutsTheRiderBackOnAFreshBike) {
    MakeCourse(2);
    EXPECT_EQ(popText->text, "Checkpoint Reached");
    auto* fresh = course->_currentVehicle.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform()->parent(), course->transform());
    const Vec3 bikeAt = fresh->transform()->position(), playerAt = player->transform()->position();
    EXPECT_NEAR(bikeAt.y, kDeck + 4, 0.3f);
    // A resumed course uses the bike point, z = 50 * 2 - 4 = 96, while the player is placed over
    // the checkpoint at z = 100. A continue after a fall uses the checkpoint for the bike instead.
    EXPECT_NEAR(bikeAt.z, 96, 0.01f);
    EXPECT_NEAR(playerAt.y, kDeck + 3.5f, 0.01f);
    EXPECT_NEAR(playerAt.z, 100, 0.01f);
    // The saved number is the last checkpoint reached, so with 2 saved the marker shown is the
    // next one, 3.
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(finish->gameObject()->activeSelf());
    EXPECT_TRUE(course->checkPointsMissionStarted);

    // Picking a mode abandons it.
    ModesUI::OnModesClicked.Invoke();
    EXPECT_EQ(Saved(), -1);
}

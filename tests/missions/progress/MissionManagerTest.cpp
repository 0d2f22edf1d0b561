#include "missions/progress/MissionManager.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;

namespace {

// A stunt standing in for the stunts' own component: its start marker, and a won stunt keeps it as it is.
class FakeStunt : public Component, public IPlayableStunt {
public:
    int number = 0;
    bool won = false;
    Ref<GameObject> marker;
    void EnableStartinMissionPoint(bool value) override {
        if (!won && marker) marker->SetActive(value);
    }
    // Unlike enabling, this ignores the won flag: a closed start point is hidden whatever the
    // stunt's state.
    void DisableStartingPoint() override {
        if (marker) marker->SetActive(false);
    }
    int StuntNumber() const override { return number; }
};

class MissionManagerTest : public ::testing::Test {
protected:
    testing_support::TempDataDir data;
    Engine engine;
    MissionManager* manager = nullptr;
    std::vector<FakeStunt*> stunts;
    std::vector<GameObject*> entries;

    void SetUp() override {
        GameObject* go = GameObject::Create("MissionManager");
        go->SetActive(false);
        manager = go->AddComponent<MissionManager>();
        // Out of order and with number 1 twice, at places 1 and 3, so sorting has something to
        // move and a tie to keep.
        for (int n : {3, 1, 2, 1}) {
            GameObject* s = GameObject::Create("Stunt_" + std::to_string(n));
            auto* stunt = s->AddComponent<FakeStunt>();
            stunt->number = n;
            stunt->marker = GameObject::Create("Marker");
            // Hidden at first, so a visible marker proves that the manager opened it.
            stunt->marker->SetActive(false);
            stunts.push_back(stunt);
            manager->playableStunts.emplace_back(s);
        }
        for (int i = 0; i < 2; ++i) {
            entries.push_back(GameObject::Create("Entry" + std::to_string(i)));
            manager->EntryPoints.emplace_back(entries.back());
        }
        // Set before the object is switched on, since start-up may replace it with a stored value.
        manager->currentTargetMission = 2;
        go->SetActive(true);
        engine.Tick(0.02f);
    }
    // Takes the place in creation order, not the stunt number; sorting the manager's list does not
    // change it.
    bool MarkerOn(int i) const { return stunts[static_cast<std::size_t>(i)]->marker->activeSelf(); }
};

}  // namespace

TEST_F(MissionManagerTest, EntryPointsCloseAndReopenAndAWonStuntKeepsItsStartPoint) {
    EXPECT_TRUE(MarkerOn(0)) << "start points open before the first frame";
    stunts[1]->won = true;
    // Hidden by hand as the state to preserve: reopening must not show it again.
    stunts[1]->marker->SetActive(false);
    manager->DisableEntryPoints();
    EXPECT_FALSE(entries[0]->activeSelf());
    EXPECT_FALSE(MarkerOn(0));
    manager->EnableEntryPoints();
    EXPECT_TRUE(entries[1]->activeSelf());
    EXPECT_TRUE(MarkerOn(0));
    EXPECT_FALSE(MarkerOn(1)) << "the won stunt's start point is left as it was";
    manager->SetMissionOff(nullptr);
    EXPECT_FALSE(MarkerOn(2));
    // The markers come back although no mission object is passed.
    manager->SetMissionOn(nullptr, {1});
    EXPECT_TRUE(MarkerOn(2));
    manager->DisableMapIcons();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(MarkerOn(i));
}

TEST_F(MissionManagerTest, TheNextStuntMissionIsStoredAndReadBack) {
    EXPECT_EQ(manager->currentTargetMission, 2) << "nothing stored: the designer's value";
    // Completing moves the target on from 2 to 3 and saves it in the same call.
    manager->SetMissionComplete();
    EXPECT_EQ(SaveStore::Get().Load("CurrentMissionSave", 0), 3);
    GameObject* again = GameObject::Create("Again");
    again->SetActive(false);
    auto* second = again->AddComponent<MissionManager>();
    // The shared instance is cleared so that the second manager can start as in a new run of the
    // game.
    MissionManager::SetInstance(nullptr);
    again->SetActive(true);
    engine.Tick(0.02f);
    // This manager was given no value by the test, so the 3 comes from the store.
    EXPECT_EQ(second->currentTargetMission, 3);
}

TEST_F(MissionManagerTest, SortingOrdersStuntsByNumberKeepingEqualOnesInPlace) {
    // Remembered before sorting, because afterwards the list alone could not tell the two stunts
    // numbered 1 apart.
    FakeStunt* firstOne = stunts[1];
    FakeStunt* secondOne = stunts[3];
    manager->SortStuntsMissions();
    std::vector<int> order;
    // The list holds game objects, so the stunt interface is fetched from each one to read its
    // number.
    for (const auto& s : manager->playableStunts) order.push_back(MissionManager::StuntOf(s)->StuntNumber());
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(manager->playableStunts[0]->GetComponent<FakeStunt>(), firstOne);
    EXPECT_EQ(manager->playableStunts[1]->GetComponent<FakeStunt>(), secondOne);
    EXPECT_TRUE(Log::Contains("stunts are ordered", LogLevel::Info));
}

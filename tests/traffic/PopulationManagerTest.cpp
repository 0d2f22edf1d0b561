/*
 * Checks how pedestrians are placed along waypoint paths and then hidden, shown and provoked as
 * the game runs. The spawning tests place the player, build a manager over straight paths and run
 * one frame, after which its Npc list is filled. Positions are turned back into waypoint indexes,
 * so the spacing arithmetic can be compared exactly. The later tests keep the same list and move
 * the player or deal damage while scene time passes. The quality-level test needs no scene and
 * calls SetupSettings directly.
 */
#include "traffic/PopulationManager.h"

#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/character/KitCharacter.h"
#include "traffic/TrafficFixture.h"

using namespace platform;
using game::PopulationManager;

namespace {

class PopulationManagerTest : public traffic_test::TrafficWorld {
protected:
    GameObject* Pedestrian() {
        GameObject* go = GameObject::Create("Pedestrian");
        go->AddComponent<KitHealth>();
        go->AddComponent<KitCharacter>();
        go->AddComponent<KitCharacterAI>();
        // The template itself stays inactive, while the pedestrians made from it are expected to
        // be active.
        go->SetActive(false);
        return go;
    }
    PopulationManager* MakeManager(int perPath, std::vector<KitWaypointPath*> paths) {
        GameObject* go = GameObject::Create("PopulationManager");
        auto* pm = go->AddComponent<PopulationManager>();
        pm->npcAi = {Pedestrian()};
        for (KitWaypointPath* p : paths) pm->waypointPaths.emplace_back(p);
        // perPath sits in the fourth entry, so it becomes the count only at graphics level 3; the
        // other entries are fixed.
        pm->PopulationSettings = {{"low", 1}, {"medium", 2}, {"high", 3}, {"ultra", perPath}};
        pm->playerPosition = player;
        return pm;
    }
    KitWaypointPath* Line(const std::string& name, int n, float x = 0) {
        // The spacing of 5 must match the divisor in Placed, or the indexes read back would be
        // wrong.
        return StraightPath(name, {x, 0, 0}, n, 5);
    }
    // (waypoint it stands at, waypoint it heads for) of every pedestrian, in creation order.
    static std::vector<std::pair<int, int>> Placed(const PopulationManager& pm) {
        std::vector<std::pair<int, int>> out;
        for (const auto& h : pm.Npc) {
            const float z = h->transform()->position().z;
            // Rounding absorbs the little a pedestrian may have walked: z 10.1 / 5 = 2.02 still
            // gives waypoint 2. x is ignored, so pedestrians on different paths are told apart
            // only by their order in the list.
            out.push_back(
                {static_cast<int>(std::lround(z / 5)), h->GetComponent<KitCharacterAI>()->currentWaypoint});
        }
        return out;
    }
};

TEST_F(PopulationManagerTest, PedestriansAreSpreadAlongEachPathHeadingForTheNextWaypoint) {
    PlacePlayer({0, 0, 20});
    PopulationManager* pm = MakeManager(3, {Line("Walk", 10)});
    Frames(1);
    // Step floor(9 / 3) - 1 = 2.
    EXPECT_EQ(Placed(*pm), (std::vector<std::pair<int, int>>{{2, 3}, {4, 5}, {6, 7}}));
    for (const auto& h : pm->Npc) {
        EXPECT_EQ(h->transform()->parent(), pm->transform());
        EXPECT_TRUE(h->gameObject()->activeSelf());
        EXPECT_NEAR(h->transform()->forward().z, 1, 1e-3f);  // facing along the path
    }
}

TEST_F(PopulationManagerTest, AShortPathLowersTheCountForEveryLaterPath) {
    PlacePlayer({0, 0, 20});
    // 12 asked for, the first path has 10 waypoints: 8 for it and for the next; step floor(9 / 8) - 1 = 0.
    PopulationManager* pm = MakeManager(12, {Line("Short", 10), Line("Long", 30, 3)});
    Frames(1);
    EXPECT_EQ(pm->countPerWayPath, 8);
    const auto placed = Placed(*pm);
    ASSERT_EQ(placed.size(), 16u);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(placed[k], std::make_pair(0, 1));
    // The long path: step floor(29 / 8) - 1 = 2.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(placed[8 + k], std::make_pair(2 * (k + 1), 2 * (k + 1) + 1));
}

TEST_F(PopulationManagerTest, APathOfTwoWaypointsFirstLeavesEveryPathEmpty) {
    PlacePlayer({0, 0, 20});
    PopulationManager* pm = MakeManager(4, {Line("Tiny", 2), Line("Long", 30, 3)});
    Frames(1);
    // The count is cut to two less than the waypoints, as 10 gave 8 above; here 2 - 2 = 0, and the
    // long path inherits that zero.
    EXPECT_TRUE(pm->Npc.empty());
}

TEST_F(PopulationManagerTest, FarPedestriansAreHiddenOneAtATimeAndTheDeadStayDead) {
    PlacePlayer({0, 0, 0});
    PopulationManager* pm = MakeManager(3, {Line("Walk", 10)});
    Frames(1);
    ASSERT_EQ(pm->Npc.size(), 3u);
    // Pedestrians at z 10, 20, 30. Each is looked at once every 3 x 0.3 s; the first check ran at once.
    for (const auto& h : pm->Npc) {  // standing still
        // A walking pedestrian would drift off its spot and spoil the exact distances of 49 and 50
        // tested below.
        h->GetComponent<KitCharacterAI>()->SetEnabled(false);
        h->GetComponent<KitCharacter>()->Stop();
    }
    KitHealth* dead = pm->Npc[2].get();
    dead->DoDamage(1000);
    Frames(1);
    const Vec3 first = pm->Npc[0]->transform()->position();
    PlacePlayer(first + Vec3(0, 0, 49));  // 49 from the first, nearer to the others
    // One second is longer than the 0.9 s round, so all three have been looked at again before the
    // checks.
    Run(1.0f);
    EXPECT_TRUE(pm->Npc[0]->gameObject()->activeSelf());
    PlacePlayer(first + Vec3(0, 0, 50));  // exactly 50 from the first
    Run(0.95f);
    // The limit itself counts as far: at 50 the first is hidden, while the second, 40 away, stays.
    EXPECT_FALSE(pm->Npc[0]->gameObject()->activeSelf());
    EXPECT_TRUE(pm->Npc[1]->gameObject()->activeSelf());
    PlacePlayer({0, 0, 500});
    Run(1.0f);
    for (const auto& h : pm->Npc) EXPECT_FALSE(h->gameObject()->activeSelf());
    // Back: the living come back, the dead one does not.
    PlacePlayer({0, 0, 20});
    Run(1.0f);
    EXPECT_TRUE(pm->Npc[0]->gameObject()->activeSelf());
    EXPECT_TRUE(pm->Npc[1]->gameObject()->activeSelf());
    // It lies about 10 from the player, well within reach, so only its death keeps it hidden.
    EXPECT_FALSE(dead->gameObject()->activeSelf());
    EXPECT_EQ(pm->Npc.size(), 3u) << "nobody is ever re-created";
}

TEST_F(PopulationManagerTest, AHurtPedestrianTurnsOnThePlayerForGood) {
    PlacePlayer({0, 0, 20});
    PopulationManager* pm = MakeManager(3, {Line("Walk", 10)});
    Frames(1);
    auto* brain = pm->Npc[0]->GetComponent<KitCharacterAI>();
    EXPECT_FALSE(brain->ShouldPlayerAttack);
    pm->Npc[0]->DoDamage(5, pm->Npc[0]->transform()->position());
    EXPECT_TRUE(brain->ShouldPlayerAttack);
    // Two seconds cover at least two rounds of the distance check, showing that these do not clear
    // the flag.
    Run(2);
    EXPECT_TRUE(brain->ShouldPlayerAttack);
    EXPECT_FALSE(pm->Npc[1]->GetComponent<KitCharacterAI>()->ShouldPlayerAttack);
}

TEST_F(PopulationManagerTest, TheCountFollowsTheQualityLevel) {
    // Level -1 takes the last entry, 6, whereas 9 is past the end and leaves the preset 4
    // untouched.
    const struct { int level, count; } cases[] = {{-1, 6}, {0, 1}, {2, 3}, {3, 6}, {9, 4}};
    for (const auto& c : cases) {
        // A new manager for each case keeps one level's count from passing for the next one's
        // result.
        PopulationManager pm;
        pm.PopulationSettings = {{"low", 1}, {"medium", 2}, {"high", 3}, {"ultra", 6}};
        pm.countPerWayPath = 4;
        game::Settings::GraphicsIndex = c.level;
        pm.SetupSettings();
        EXPECT_EQ(pm.countPerWayPath, c.count) << "level " << c.level;
    }
}

}  // namespace

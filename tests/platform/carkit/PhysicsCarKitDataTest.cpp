#include <gtest/gtest.h>

#include <memory>

#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsCarTerrain.h"
#include "platform/carkit/PhysicsGroundMaterials.h"
#include "platform/carkit/PhysicsSkidmarks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

TEST(PhysicsGroundMaterialsTest, RowsByMaterialAndTerrainLayersUnderTheWheel) {
    Engine engine;
    Log::SetConsole(false);
    auto asphalt = std::make_shared<PhysicMaterial>();
    auto spikes = std::make_shared<PhysicMaterial>();
    auto terrainMat = std::make_shared<PhysicMaterial>();
    PhysicsGroundMaterials table;
    table.frictions.resize(4);
    table.frictions[0].groundMaterial = asphalt;
    table.frictions[1].groundMaterial = spikes;
    table.frictions[1].deflate = true;
    table.frictions[2].groundMaterial = std::make_shared<PhysicMaterial>();  // grass
    table.frictions[3].groundMaterial = std::make_shared<PhysicMaterial>();  // sand
    table.terrainFrictions.resize(1);
    table.terrainFrictions[0].groundMaterial = terrainMat;
    table.terrainFrictions[0].splatmapIndexes = {2, 3, 0};  // grass, sand, asphalt

    GameObject* tgo = GameObject::Create("Terrain");
    tgo->transform()->SetPosition({-50, 0, -50});
    auto* terrain = tgo->AddComponent<PhysicsCarTerrain>();
    terrain->size = {100, 10, 100};
    terrain->alphamapWidth = terrain->alphamapHeight = 2;
    terrain->alphamapLayers = 3;
    terrain->material = terrainMat;
    // Cells (x, z): (0,0) grass only; (1,0) grass and sand; (0,1) nothing painted; (1,1) all three.
    terrain->alphamaps = {1, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f};
    auto* scene = GameObject::Create("Scene")->AddComponent<PhysicsCarSceneManager>();
    ASSERT_TRUE(scene->terrainsInitialized());

    EXPECT_EQ(table.GroundIndexAt(asphalt.get(), {}, scene), 0);
    EXPECT_EQ(table.GroundIndexAt(spikes.get(), {}, scene), 1);
    EXPECT_EQ(table.GroundIndexAt(terrainMat.get(), {-25, 0, -25}, scene), 2);  // grass
    EXPECT_EQ(table.GroundIndexAt(terrainMat.get(), {25, 0, -25}, scene), 3);   // the last painted: sand
    EXPECT_EQ(table.GroundIndexAt(terrainMat.get(), {-25, 0, 25}, scene), 2);   // nothing painted: layer 0
    EXPECT_EQ(table.GroundIndexAt(terrainMat.get(), {25, 0, 25}, scene), 0);    // layer 2 maps to asphalt
    EXPECT_EQ(table.GroundIndexAt(std::make_shared<PhysicMaterial>().get(), {}, scene), 0);  // unknown ground
    EXPECT_EQ(table.GroundIndexAt(terrainMat.get(), {25, 0, 25}, nullptr), 0);  // no terrains known
}

TEST(PhysicsSkidmarksTest, SectionsJoinIntoQuadStripsAndTheRingReusesTheOldest) {
    Engine engine;
    auto* marks = GameObject::Create("Skids")->AddComponent<PhysicsSkidmarks>();
    marks->maxMarks = 4;
    int last = -1;
    for (int i = 0; i < 3; ++i)
        last = marks->AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 0.5f, 0.3f, last);
    auto quads = marks->Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(glm::length(quads[0].corners[0] - quads[0].corners[1]), 0.3f, 1e-4f);  // the wheel's width
    EXPECT_NEAR(quads[0].color.a, marks->color.a * 0.5f, 1e-5f);
    // Too close to the last point: merged.
    EXPECT_EQ(marks->AddSkidMark({0, 0, 2.05f}, {0, 1, 0}, 0.5f, 0.3f, last), last);
    // Slip gone: the strip ends.
    EXPECT_EQ(marks->AddSkidMark({0, 0, 3}, {0, 1, 0}, 0, 0.3f, last), -1);
    // A new strip far away; the ring wraps over the first strip's start, which then no longer joins.
    int other = marks->AddSkidMark({10, 0, 0}, {0, 1, 0}, 1, 0.3f, -1);
    other = marks->AddSkidMark({10, 0, 1}, {0, 1, 0}, 1, 0.3f, other);
    EXPECT_EQ(marks->sections().size(), 4u);
    EXPECT_EQ(marks->Quads().size(), 2u);  // one of the first strip, one of the second
}

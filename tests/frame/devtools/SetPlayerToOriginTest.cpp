/*
 * Checks the tool that puts a player on an origin point, using bare objects in an engine without a
 * window. The first test covers the normal move, in which the player takes the point's world
 * position and keeps its own rotation. The second destroys the point beforehand and expects a
 * warning and no move.
 */
#include <gtest/gtest.h>

#include "frame/devtools/SetPlayerToOrigin.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace platform;

TEST(SetPlayerToOrigin, MovesThePlayerToTheOriginPointKeepingItsRotation) {
    Engine engine;
    GameObject* player = engine.CreateGameObject("Player");
    player->transform()->SetPosition({50, 3, -20});
    player->transform()->SetEulerAngles({0, 45, 0});
    GameObject* parent = engine.CreateGameObject("Spawn");
    parent->transform()->SetPosition({10, 0, 10});
    GameObject* origin = engine.CreateGameObject("Origin");
    origin->transform()->SetParent(parent->transform(), false);
    // Under a parent at (10, 0, 10) the local (1, 2, 3) is (11, 2, 13) in the world, so using the
    // local position would fail the checks below.
    origin->transform()->SetLocalPosition({1, 2, 3});
    origin->transform()->SetEulerAngles({0, 180, 0});

    auto* tool = engine.CreateGameObject("Tools")->AddComponent<game::SetPlayerToOrigin>();
    tool->player = player->transform();
    tool->playerPosition = origin->transform();
    tool->setPlayerToOrigin();
    const Vec3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 13, 1e-4f);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 45, 1e-3f);
}

TEST(SetPlayerToOrigin, MissingReferencesAreLoggedNotFollowed) {
    Engine engine;
    Log::SetConsole(false);
    Log::ClearCaptured();
    GameObject* player = engine.CreateGameObject("Player");
    GameObject* origin = engine.CreateGameObject("Origin");
    origin->transform()->SetPosition({5, 5, 5});
    auto* tool = engine.CreateGameObject("Tools")->AddComponent<game::SetPlayerToOrigin>();
    tool->player = player->transform();
    tool->playerPosition = origin->transform();
    // Destroyed after it was assigned, so the tool is left referring to an object that is gone.
    // Its (5, 5, 5) differs from the player's zero, which would make a move visible.
    engine.DestroyImmediate(*origin);
    tool->setPlayerToOrigin();
    EXPECT_EQ(player->transform()->position(), Vec3(0));
    EXPECT_TRUE(Log::Contains("playerPosition", LogLevel::Warning));
    Log::SetConsole(true);
}

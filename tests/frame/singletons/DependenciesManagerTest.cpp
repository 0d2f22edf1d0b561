/*
 * Checks that the dependencies singleton, on waking, fills its empty references from objects
 * tagged "CameraObject" and "Player" and keeps those already set. Both a tagged and an untagged
 * car camera exist, so the result shows which source won.
 */
#include "frame/singletons/DependenciesManager.h"

#include <gtest/gtest.h>

#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitCharacter.h"

using namespace platform;
using game::DependenciesManager;

TEST(DependenciesManager, FillsOnlyEmptyReferencesFromTheTaggedObjects) {
    Engine engine;
    GameObject* rig = GameObject::Create("CameraRig");
    rig->tag = "CameraObject";
    auto* tps = rig->AddComponent<KitCamera>();
    rig->AddComponent<PhysicsCarCamera>();
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    auto* character = player->AddComponent<KitCharacter>();
    auto* designerCamera = GameObject::Create("StuntCamera")->AddComponent<PhysicsCarCamera>();

    // A designer-set car camera must survive the wake-up; the rest comes from the tags.
    GameObject* holder = GameObject::Create("Dependencies");
    // Keeps the component from waking as soon as it is added, which would fill carCamera from the
    // tagged rig before the designer's choice is assigned.
    holder->SetActive(false);
    auto* deps = holder->AddComponent<DependenciesManager>();
    deps->carCamera = designerCamera;
    holder->SetActive(true);
    ASSERT_EQ(DependenciesManager::instance(), deps);
    EXPECT_EQ(deps->carCamera.get(), designerCamera);
    EXPECT_EQ(deps->tpsCameraController.get(), tps);
    EXPECT_EQ(deps->mainCharacterController.get(), character);
    // Nothing in this scene can supply a renderer, so the reference stays empty.
    EXPECT_FALSE(deps->miniMapRenderer);
}

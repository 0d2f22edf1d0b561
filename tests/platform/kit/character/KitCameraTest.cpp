#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/KitFixture.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

using namespace kit_test;

namespace {

// A wall whose face is 0.35 m behind the back of a player standing at the origin.
GameObject* WallBehindThePlayer() {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 2, -0.6f});
    wall->AddComponent<BoxCollider>()->size = Vec3(10, 4, 0.5f);
    return wall;
}

// The orbit camera on the player as the main game sets it up, without mouse look or follow smoothing.
KitCamera* OrbitCameraOn(KitCharacter* player, GameObject*& view) {
    GameObject* rig = GameObject::Create("CameraObject");
    view = GameObject::Create("MainCamera");
    view->transform()->SetParent(rig->transform(), false);
    auto* cam = rig->AddComponent<KitCamera>();
    cam->target = player->transform();
    cam->cameraTransform = view->transform();
    cam->UseInput = false;
    cam->CollisionRadius = 0.6f;  // as the main game has it
    cam->FollowSpeed = 0;
    return cam;
}

}  // namespace

// Backed against a wall, at every pitch, the orbit camera ends neither inside the player (its 0.3 m capsule
// round the vertical, 1.8 m tall) nor in or behind the wall.
TEST_F(KitWorld, TheOrbitCameraStaysOutOfThePlayerAndTheWallBehind) {
    KitCharacter* player = MakeCharacter("Player", Vec3(0, 0.02f, 0), "Player");
    WallBehindThePlayer();
    GameObject* view = nullptr;
    KitCamera* cam = OrbitCameraOn(player, view);
    Run(0.3f);
    for (const float pitch : {-30.0f, 0.0f, 8.0f, 30.0f, 65.0f}) {
        for (const float yaw : {150.0f, 180.0f, 210.0f}) {  // looking away from the wall, camera towards it
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << " yaw " << yaw);
            cam->Pitch = pitch;
            cam->Yaw = yaw;
            Run(0.04f);
            const Vec3 c = view->transform()->position() - player->transform()->position();
            EXPECT_GT(c.z, -0.35f) << "in or behind the wall";
            const float axis = std::hypot(c.x, c.z);
            EXPECT_FALSE(axis < 0.3f && c.y > 0 && c.y < 1.8f)
                << "inside the player at " << c.x << ", " << c.y << ", " << c.z;
        }
    }
}

// Pressed up against the player by a wall close behind, the camera hides the player instead of looking out
// from inside the head; with room again, or handed to another camera, the player shows as before. A
// renderer that was off stays off.
TEST_F(KitWorld, TheOrbitCameraHidesThePlayerItIsPressedInto) {
    KitCharacter* player = MakeCharacter("Player", Vec3(0, 0.02f, 0), "Player");
    auto part = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(player->transform(), false);
        return go->AddComponent<MeshRenderer>();
    };
    MeshRenderer* head = part("Head");
    MeshRenderer* off = part("Holstered");
    off->SetEnabled(false);
    GameObject* wall = WallBehindThePlayer();
    GameObject* view = nullptr;
    KitCamera* cam = OrbitCameraOn(player, view);
    cam->Yaw = 0;  // the camera towards the wall
    Run(0.1f);
    EXPECT_FALSE(head->enabled()) << "pressed into the player";
    MeshRenderer* taken = part("Pistol");  // shown meanwhile
    Run(0.04f);
    EXPECT_FALSE(taken->enabled());
    wall->transform()->SetPosition({0, 2, -20});
    Run(0.1f);
    EXPECT_TRUE(head->enabled()) << "room behind again";
    EXPECT_TRUE(taken->enabled());
    EXPECT_FALSE(off->enabled());
    wall->transform()->SetPosition({0, 2, -0.6f});
    Run(0.1f);
    ASSERT_FALSE(head->enabled());
    cam->SetEnabled(false);  // a vehicle's camera takes the view
    EXPECT_TRUE(head->enabled());
}

// Mouse motion turns the view, except while an open panel takes the pointer (the player points at it).
TEST_F(KitWorld, TheMouseTurnsTheViewUnlessAPanelTakesThePointer) {
    GameObject* rig = GameObject::Create("CameraObject");
    auto* cam = rig->AddComponent<KitCamera>();
    cam->UseInput = true;
    Run(0.04f);
    bool panelOpen = false;
    Input::pointerTakenHandler() = [&] { return panelOpen; };
    for (const bool open : {false, true}) {
        panelOpen = open;
        const float before = cam->Yaw;
        Input::QueueMouseDelta(Vec2(20, 0));
        Run(0.02f);
        EXPECT_EQ(cam->Yaw != before, !open) << (open ? "panel open" : "no panel");
    }
    Input::pointerTakenHandler() = nullptr;
}

// With a heading to follow (a vehicle the player drives), the view swings round behind it as it moves,
// but not while the player looks round with the mouse, nor behind one that stands still.
TEST_F(KitWorld, TheOrbitCameraSwingsBehindAMovingHeadingOnceTheMouseIsLeftAlone) {
    struct Case {
        const char* name;
        float speed;      // m/s east (a heading of 90 degrees)
        bool follow;      // headingTarget set
        bool mouseLooks;  // the mouse moves all along
        bool behind;      // ends within 10 degrees of the heading
    };
    const Case cases[] = {
        {"moving, followed", 10, true, false, true},
        {"moving, looked round with the mouse", 10, true, true, false},
        {"standing still", 0, true, false, false},
        {"moving, not followed", 10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* bike = GameObject::Create("Bike");
        bike->transform()->SetPositionAndRotation({0, 0, 0}, QuatFromEuler({0, 90, 0}));
        GameObject* rig = GameObject::Create("CameraObject");
        auto* cam = rig->AddComponent<KitCamera>();
        cam->target = bike->transform();
        cam->UseInput = true;
        cam->Sensitivity = 0.01f;  // the mouse's own turn stays small
        cam->Yaw = 0;
        if (c.follow) cam->headingTarget = bike->transform();
        for (int i = 0; i < 150; ++i) {
            if (c.mouseLooks) Input::QueueMouseDelta({1, 0});
            bike->transform()->SetPosition(bike->transform()->position() + Vec3(c.speed * 0.02f, 0, 0));
            Run(0.02f);
        }
        const float off = std::abs(std::remainder(cam->Yaw - 90.0f, 360.0f));
        if (c.behind)
            EXPECT_LT(off, 10);
        else
            EXPECT_GT(off, 80);
        Destroy(rig);
        Destroy(bike);
        Run(0.02f);
    }
}

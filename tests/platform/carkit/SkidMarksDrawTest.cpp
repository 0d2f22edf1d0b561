// A car sliding on its locked rear wheels leaves marks that the renderer draws on the road.
#include <gtest/gtest.h>

#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsSkidmarks.h"
#include "platform/core/Log.h"
#include "platform/render/RenderFixture.h"

using namespace platform;
using rendertest::PixelAt;
using rendertest::Rgb;

class SkidMarksDrawTest : public rendertest::WindowedTest {};

TEST_F(SkidMarksDrawTest, ASkiddingCarLeavesMarksThatAreDrawn) {
    Log::SetConsole(false);
    Camera* camera = rendertest::LitStage(engine);
    engine.Find("Red Box")->SetActive(false);
    GameObject* ground = engine.Find("Ground");
    ground->transform()->SetLocalScale({40, 1, 40});
    ground->GetComponent<MeshRenderer>()->material.color = {0.7f, 0.7f, 0.7f, 1};
    car_rig::FlatGround(200);  // the physics of the ground (the test car has no mesh of its own)

    PhysicsCar* car = car_rig::DefaultCar("Car", {0, 0.3f, -60});
    PhysicsCarInputs in;
    in.throttleInput = 1;
    // Stops as soon as the speed reaches 50; the 400 ticks, 8 s, only bound the loop if it does
    // not.
    for (int i = 0; i < 400 && car->speed() < 50; ++i) {
        car->OverrideInputs(in);
        engine.Tick(0.02f);
    }
    in.throttleInput = 0;
    // Throttle off and handbrake on for 60 ticks, 1.2 s, to lay down the marks.
    in.handbrakeInput = 1;
    for (int i = 0; i < 60; ++i) {
        car->OverrideInputs(in);
        engine.Tick(0.02f);
    }
    PhysicsSkidmarks* marks = PhysicsSkidmarks::Instance();
    const auto quads = marks->Quads();
    ASSERT_GT(quads.size(), 10u) << "the locked wheels slid";

    // Looking down on the middle of the marks from above.
    const PhysicsSkidmarks::Quad& mid = quads[quads.size() / 2];
    const Vec3 centre = (mid.corners[0] + mid.corners[1] + mid.corners[2] + mid.corners[3]) * 0.25f;
    // The 0.01 offset keeps the view from being exactly parallel to the up axis, where a look-at
    // rotation has no defined roll.
    camera->transform()->SetPosition(centre + Vec3(0, 6, 0.01f));
    camera->transform()->LookAt(centre);
    // Hidden so that the car can't cover the marks, which belong to another component and stay.
    car->gameObject()->SetActive(false);
    engine.Tick(0.016f);

    const Picture pic = service->Capture(camera, 320, 180, false);
    const Vec3 onMark = camera->WorldToScreenPoint(centre, 320, 180);
    // The car drove along z, so 3 units along x is bare road beside the mark.
    const Vec3 offMark = camera->WorldToScreenPoint(centre + Vec3(3, 0, 0), 320, 180);
    // Screen y grows upwards but picture rows count down from the top, hence 180 - y.
    const Rgb mark = PixelAt(pic, static_cast<int>(onMark.x), 180 - static_cast<int>(onMark.y));
    const Rgb road = PixelAt(pic, static_cast<int>(offMark.x), 180 - static_cast<int>(offMark.y));
    // The channel sums must differ by more than 120: a road of 450 needs a mark below 330.
    EXPECT_LT(mark.r + mark.g + mark.b + 120, road.r + road.g + road.b)
        << "mark (" << mark.r << ", " << mark.g << ", " << mark.b << ") on road (" << road.r << ", " << road.g
        << ", " << road.b << ")";
}

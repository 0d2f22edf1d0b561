/*
 * Drives the free-flying camera through queued input and checks where it goes and which way it
 * faces. Input is queued first and takes effect in the next engine tick, so every check follows a
 * tick whose length is chosen by the test. The input state is shared and is reset before and after
 * each test, so that held keys or a locked cursor do not leak into the next one.
 */
#include <gtest/gtest.h>

#include "frame/devtools/FreenCam.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace platform;
using game::FreenCam;

namespace {

class FreenCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        engine.Service<InputService>();
        GameObject* go = engine.CreateGameObject("FreeCamera");
        // Turned to face +x, so its own right is -z and its own axes differ from the world's.
        go->transform()->SetEulerAngles({0, 90, 0});
        cam = go->AddComponent<FreenCam>();
        engine.Tick(0.1f);
    }
    void TearDown() override { Input::Reset(); }

    // Returns how far one frame of dt with the keys held moves the camera. The releases are
    // handled in a second tick of zero length, which adds no movement but leaves no key down for
    // the next call.
    Vec3 MoveWith(std::initializer_list<KeyCode> keys, float dt = 0.1f) {
        const Vec3 before = cam->transform()->position();
        for (KeyCode k : keys) Input::QueueKey(k, true);
        engine.Tick(dt);
        for (KeyCode k : keys) Input::QueueKey(k, false);
        engine.Tick(0);
        return cam->transform()->position() - before;
    }

    Engine engine;
    FreenCam* cam = nullptr;
};

// The tolerance absorbs float error from the rotated axes.
void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

}  // namespace

TEST_F(FreenCamTest, KeysMoveAlongOwnAndWorldAxes) {
    // Facing +x: forward +x, right -z. One 0.1 s frame at 10 units/s is 1 unit.
    const struct {
        KeyCode key;
        Vec3 move;
    } cases[] = {
        {KeyCode::A, {0, 0, 1}},           {KeyCode::LeftArrow, {0, 0, 1}},  {KeyCode::D, {0, 0, -1}},
        {KeyCode::RightArrow, {0, 0, -1}}, {KeyCode::W, {1, 0, 0}},          {KeyCode::UpArrow, {1, 0, 0}},
        {KeyCode::S, {-1, 0, 0}},          {KeyCode::DownArrow, {-1, 0, 0}}, {KeyCode::Q, {0, 1, 0}},
        {KeyCode::E, {0, -1, 0}},          {KeyCode::R, {0, 1, 0}},          {KeyCode::PageUp, {0, 1, 0}},
        {KeyCode::F, {0, -1, 0}},          {KeyCode::PageDown, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        // Names the key in a failure message, as all cases share one check.
        SCOPED_TRACE(std::string(Input::KeyName(c.key)));
        ExpectNear(MoveWith({c.key}), c.move);
    }
}

TEST_F(FreenCamTest, QAndEFollowTheCameraUpWhileRAndFFollowTheWorld) {
    cam->transform()->SetEulerAngles({0, 0, 90});  // rolled: own up is world -x
    ExpectNear(MoveWith({KeyCode::Q}), {-1, 0, 0});
    ExpectNear(MoveWith({KeyCode::R}), {0, 1, 0});
}

TEST_F(FreenCamTest, ShiftFliesFast) {
    // 0.1 s now covers 10 units where W alone covers 1, so either Shift key means ten times the
    // speed.
    ExpectNear(MoveWith({KeyCode::LeftShift, KeyCode::W}), {10, 0, 0});
    ExpectNear(MoveWith({KeyCode::RightShift, KeyCode::W}), {10, 0, 0});
}

TEST_F(FreenCamTest, OneScrollNotchMovesTenOrFiftyWithShiftWhateverTheFrameTime) {
    const Vec3 start = cam->transform()->position();
    Input::QueueScroll({0, 1});
    // A long frame here and a short one below: were the step scaled by frame time, 0.5 s and 0.01
    // s would give very different distances.
    engine.Tick(0.5f);
    ExpectNear(cam->transform()->position() - start, {10, 0, 0});

    Input::QueueKey(KeyCode::LeftShift, true);
    Input::QueueScroll({0, 1});
    engine.Tick(0.01f);
    // Measured from the first start, so it is 10 from the plain notch plus 50 from the one with
    // Shift.
    ExpectNear(cam->transform()->position() - start, {60, 0, 0});
}

TEST_F(FreenCamTest, RightButtonLooksWithTheMouseAndLocksTheCursor) {
    // Clears the quarter turn from SetUp so the angles below start at 0.
    cam->transform()->SetEulerAngles({0, 0, 0});
    Input::QueuePointer({PointerEvent::Down, {100, 100}, 1});
    engine.Tick(0.016f);
    EXPECT_TRUE(cam->looking);
    EXPECT_TRUE(Input::cursorLocked());

    // A delta of 2 turns 6 degrees and a delta of 1 pitches 3, so one unit is 3 degrees. Looking
    // up lowers x, and 0 - 3 reads back as 357.
    Input::QueueMouseDelta({2, 1});  // right and up
    engine.Tick(0.016f);
    const Vec3 e = cam->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, 6, 1e-3f);
    EXPECT_NEAR(e.x, 357, 1e-3f);  // pitched up by 3 degrees

    Input::QueuePointer({PointerEvent::Up, {100, 100}, 1});
    engine.Tick(0.016f);
    EXPECT_FALSE(cam->looking);
    EXPECT_FALSE(Input::cursorLocked());

    // Mouse motion while not looking turns nothing.
    Input::QueueMouseDelta({5, 5});
    engine.Tick(0.016f);
    // Still the 6 degrees from before: the delta of 5 was dropped, not saved up for the next look.
    EXPECT_NEAR(cam->transform()->localEulerAngles().y, 6, 1e-3f);
}

TEST_F(FreenCamTest, DisablingStopsLooking) {
    // Begins the look without the mouse button, so no release can end it and only the disabling is
    // left to unlock the cursor.
    cam->StartLooking();
    ASSERT_TRUE(Input::cursorLocked());
    cam->SetEnabled(false);
    EXPECT_FALSE(cam->looking);
    EXPECT_FALSE(Input::cursorLocked());
}

/*
 * Feeds hand-made SDL events to SdlInput and checks what the game then reads from Input. Handle
 * takes each event with the number of pixels per window unit, and Input::BeginFrame turns what has
 * arrived into the state of the next frame, so questions about keys, axes and touches come after
 * it. The bindings decide which game key a physical key or button presses. Input's state is
 * static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/SdlInput.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // Loading a settings file replaces entries in this shared map, so a copy is kept and
        // TearDown puts it back.
        saved = Input::axisBindings();
        Log::SetConsole(false);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Input::axisBindings() = saved;
        Input::Reset();
        Log::SetConsole(true);
    }
    static SDL_Event Key(SDL_Scancode sc, bool down) {
        // Zeroing the event leaves repeat at 0, which makes it a first press and not a key repeat.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        return e;
    }
    std::map<std::string, Input::AxisBinding, std::less<>> saved;
};

}  // namespace

TEST_F(SdlInputTest, KeysMouseWheelAndTouchReachInput) {
    SdlInput input(InputBindings::Defaults());
    input.Handle(Key(SDL_SCANCODE_W, true), {1, 1});
    input.Handle(Key(SDL_SCANCODE_PAGEUP, true), {1, 1});
    input.Handle(Key(SDL_SCANCODE_KP_7, true), {1, 1});
    input.Handle(Key(SDL_SCANCODE_KP_0, true), {1, 1});
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100, motion.motion.y = 50, motion.motion.xrel = 10, motion.motion.yrel = 20;
    input.Handle(motion, {2, 2});  // a high-density screen: two pixels per window unit
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT, press.button.x = 100, press.button.y = 50;
    // The position is scaled to pixels: (100, 50) at two per unit is (200, 100).
    input.Handle(press, {2, 2});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    input.Handle(wheel, {1, 1});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640 and 0.25 * 720 =
    // 180.
    finger.tfinger.fingerId = 7, finger.tfinger.x = 0.5f, finger.tfinger.y = 0.25f;
    input.Handle(finger, {1, 1});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(640, 180));  // on the 1280 x 720 screen

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::PageUp));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha7)) << "the number pad types digits";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(200, 100));
    // Mouse movement is not scaled by the pixel density: xrel 10 gives 1.0 although the factor was
    // 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);   // 10 pixels right at 0.1 per pixel
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);  // SDL's y grows downwards; moving down is negative
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 1));

    // Key repeats are not new presses.
    SDL_Event repeat = Key(SDL_SCANCODE_W, true);
    repeat.key.repeat = 1;
    input.Handle(repeat, {1, 1});
    input.Handle(Key(SDL_SCANCODE_W, false), {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlInputTest, ControllerButtonsAndSticksFollowTheBindings) {
    InputBindings b = InputBindings::Defaults();
    // The applied entry replaces the default for button A, so Return is pressed and Space is not.
    b.Apply(nlohmann::json::parse(R"({"controllerButtons": {"a": "Return"}})"), "test");
    SdlInput input(b);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    input.Handle(button, {1, 1});
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y is negative when pushed up, so this nearly lowest value reads as +1 on the
    // Vertical axis.
    stick.caxis.value = -32767;  // pushed forward
    input.Handle(stick, {1, 1});
    SDL_Event lx{};
    lx.type = SDL_CONTROLLERAXISMOTION;
    lx.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // 3000 of 32767 is about 9 percent, which the dead zone turns into 0.
    lx.caxis.value = 3000;  // inside the dead zone
    input.Handle(lx, {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(SdlInputTest, SettingsFileOverridesDefaultsAndSkipsBadEntries) {
    namespace fs = std::filesystem;
    const testing_support::TempDir dir("bindings");
    dir.Write("good.json", R"({
        "axes": {"Vertical": {"negative": ["S"], "positive": ["W", "Space", "NoSuchKey"]}},
        "keys": {"Z": "W", "Bogus": "A"},
        "mouseSensitivity": -3,
        "colour": "blue"
    })");
    dir.Write("broken.json", "{ not json");
    // A missing file does not stop the others from loading, and a broken one does not undo what
    // good.json set.
    const InputBindings b = InputBindings::Load(
        {(dir / "missing.json").string(), (dir / "good.json").string(), (dir / "broken.json").string()});

    EXPECT_EQ(b.GameKey(KeyCode::Z), KeyCode::W);
    EXPECT_EQ(b.GameKey(KeyCode::X), KeyCode::X);
    EXPECT_FLOAT_EQ(b.mouseSensitivity, 0.1f);  // the bad value is refused
    const auto& vertical = Input::axisBindings().at("Vertical");
    // One bad name costs only itself: NoSuchKey is dropped and the valid keys beside it stay.
    EXPECT_EQ(vertical.positive, (std::vector<KeyCode>{KeyCode::W, KeyCode::Space}));
    EXPECT_EQ(Input::axisBindings().at("Horizontal").positive.size(), 2u);  // untouched default
    EXPECT_TRUE(Log::Contains("unknown key 'NoSuchKey'", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("unknown key 'Bogus'", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("colour", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("broken.json is not valid JSON", LogLevel::Error));

    // Remapped physical keys press the game key.
    SdlInput input(b);
    input.Handle(Key(SDL_SCANCODE_Z, true), {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
}

// xdotool, a fast typist, a pad's button: a press and release between two frames is seen as a press in
// the first frame and a release in the next, for keys and mouse buttons alike; a press after that
// release waits its turn.
TEST_F(SdlInputTest, ATapQuickerThanAFrameIsSeenForOneFrame) {
    SdlInput input(InputBindings::Defaults());
    input.Handle(Key(SDL_SCANCODE_F, true), {1, 1});
    input.Handle(Key(SDL_SCANCODE_F, false), {1, 1});
    // This second press cannot join the frame that reports the release, so it shows up one frame
    // later still, in the third.
    input.Handle(Key(SDL_SCANCODE_F, true), {1, 1});
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    input.Handle(click, {1, 1});
    click.type = SDL_MOUSEBUTTONUP;
    input.Handle(click, {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Down and up arrive together here, while the polled button state holds the release back to
    // the next frame.
    EXPECT_EQ(Input::pointerEvents().size(), 2u) << "the UI gets the click whole";
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    // No release followed the second press, so the key stays down.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
}

/*
 * Checks how a player's changes to keys and controller buttons are shown, refused, saved and
 * restored. The rebinding functions work on the InputBindings object passed to them, together with
 * the list of actions, so most tests use the fixture's own copy. The save and restore test uses
 * the process-wide active bindings instead, and closes the shared Prefs between steps to act as a
 * new run of the game.
 */
#include "platform/input/InputRebinding.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/TempDataDir.h"

using namespace platform;

namespace {

class InputRebindingTest : public ::testing::Test {
protected:
    // Looks an input up by id and throws for an unknown one, so a mistyped id ends the test there.
    // The reference points into actions and holds only while that vector is not changed.
    const GameInputAction& Action(const std::string& id) {
        for (const GameInputAction& a : actions)
            if (a.id == id) return a;
        throw std::runtime_error("no input " + id);
    }
    std::string Keyboard(const std::string& id) { return InputRebinding::KeyboardText(b, Action(id)); }
    std::string Controller(const std::string& id) { return InputRebinding::ControllerText(b, Action(id)); }
    InputRebinding::Result Key(const std::string& id, KeyCode k) {
        return InputRebinding::RebindKey(b, actions, Action(id), k);
    }
    InputRebinding::Result Button(const std::string& id, const std::string& button) {
        return InputRebinding::RebindButton(b, actions, Action(id), button);
    }

    // Declared before the engine, so it is built first and destroyed last.
    testing_support::TempDataDir dir;
    Engine engine;
    std::vector<GameInputAction> actions = InputRebinding::Actions();
    InputBindings b = InputBindings::Defaults();
};

}  // namespace

TEST_F(InputRebindingTest, ShippedBindingsAsThePlayerReadsThem) {
    ASSERT_GE(actions.size(), 12u);
    struct Case {
        const char* id;
        const char* keyboard;
        const char* controller;
    };
    const Case cases[] = {
        {"MoveForward", "W / Up", "Left stick / D-pad up"},
        {"MoveLeft", "A / Left", "Left stick / D-pad left"},
        {"Jump", "Space", "A"},
        {"Run", "Left Shift", "Left stick press"},
        {"Fire", "Left mouse button", "Right shoulder"},
        {"EnterVehicle", "F", "B"},
        {"Look", "Mouse", "Right stick"},
        {"Pause", "Escape", "Start"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keyboard(c.id), c.keyboard) << c.id;
        EXPECT_EQ(Controller(c.id), c.controller) << c.id;
    }
}

TEST_F(InputRebindingTest, ANewKeyReplacesTheOldAndAKeyInUseIsRefused) {
    EXPECT_TRUE(Key("Jump", KeyCode::J).ok);
    EXPECT_EQ(Keyboard("Jump"), "J");
    // The game keeps asking for Space; the binding makes the physical J press it.
    EXPECT_EQ(b.GameKey(KeyCode::J), KeyCode::Space);
    EXPECT_EQ(b.GameKey(KeyCode::Space), KeyCode::None) << "the old key presses nothing now";

    // The dumped JSON is a snapshot of the bindings, compared after the loop to catch a partial
    // change left by a refusal.
    const std::string before = b.ToJson().dump();
    struct Refusal {
        const char* id;
        KeyCode key;
        const char* message;
    };
    // These rows rely on the change above: J is taken because Jump has moved to it. The second key
    // of a pair counts as well, so the Up arrow is refused like W.
    const Refusal refusals[] = {
        {"Jump", KeyCode::E, "E is already used for Pick up (hold)"},
        {"Run", KeyCode::W, "W is already used for Forward / throttle"},
        {"Run", KeyCode::UpArrow, "Up is already used for Forward / throttle"},
        {"Run", KeyCode::J, "J is already used for Jump / handbrake"},
        {"Fire", KeyCode::Escape, "Escape is kept for the menus and the window"},
        {"Fire", KeyCode::Return, "Return is kept for the menus and the window"},
        {"Pause", KeyCode::P, "Pause / back cannot be changed"},
    };
    for (const Refusal& r : refusals) {
        const auto result = Key(r.id, r.key);
        EXPECT_FALSE(result.ok) << r.message;
        EXPECT_EQ(result.message, r.message);
    }
    EXPECT_EQ(b.ToJson().dump(), before) << "a refused key changes nothing";

    // A movement key moves over, keeping the arrow, and the key it leaves is free for another input.
    EXPECT_TRUE(Key("MoveForward", KeyCode::I).ok);
    EXPECT_EQ(Keyboard("MoveForward"), "I / Up");
    // W belonged to Forward until that moved to I, so the key that Run was refused above is now
    // granted to Jump.
    EXPECT_TRUE(Key("Jump", KeyCode::W).ok);
    EXPECT_EQ(Keyboard("Jump"), "W");
    EXPECT_TRUE(Key("Fire", KeyCode::K).ok);
    EXPECT_EQ(Keyboard("Fire"), "K / Left mouse button") << "the mouse button still fires";
}

TEST_F(InputRebindingTest, ControllerButtonsFollowTheSameRule) {
    EXPECT_EQ(Button("Jump", "x").message, "X is already used for Pick up (hold)");
    EXPECT_EQ(Button("Run", "start").message, "Start is already used for Pause / back");
    EXPECT_TRUE(Button("Jump", "rightstick").ok);
    EXPECT_EQ(Controller("Jump"), "Right stick press");
    EXPECT_TRUE(Button("PickUp", "a").ok) << "A is free once Jump has left it";
    EXPECT_EQ(Controller("PickUp"), "A");
}

TEST_F(InputRebindingTest, PlayersBindingsComeBackAtStartUntilReset) {
    InputBindings& active = InputBindings::Active();
    InputBindings shipped = InputBindings::Defaults();
    InputRebinding::Start(shipped);
    active = shipped;
    ASSERT_TRUE(InputRebinding::RebindKey(active, actions, Action("Jump"), KeyCode::J).ok);
    ASSERT_TRUE(InputRebinding::RebindKey(active, actions, Action("MoveLeft"), KeyCode::Z).ok);
    ASSERT_TRUE(InputRebinding::RebindButton(active, actions, Action("Jump"), "rightstick").ok);
    InputRebinding::SaveActive();

    // The next run: shipped bindings, then the saved ones over them.
    Prefs::CloseShared();
    InputBindings next = InputBindings::Defaults();
    InputRebinding::Start(next);
    EXPECT_EQ(InputRebinding::KeyboardText(next, Action("Jump")), "J");
    EXPECT_EQ(InputRebinding::KeyboardText(next, Action("MoveLeft")), "Z / Left");
    EXPECT_EQ(InputRebinding::ControllerText(next, Action("Jump")), "Right stick press");
    EXPECT_EQ(next.GameKey(KeyCode::Space), KeyCode::None);
    // Start also writes the movement axes into Input's shared map. Z comes first there, as it does
    // in the text "Z / Left".
    EXPECT_EQ(Input::axisBindings()["Horizontal"].negative.front(), KeyCode::Z) << "axes installed";

    active = next;
    InputRebinding::ResetActive();
    EXPECT_EQ(InputRebinding::KeyboardText(active, Action("Jump")), "Space");
    Prefs::CloseShared();
    InputBindings third = InputBindings::Defaults();
    InputRebinding::Start(third);
    EXPECT_EQ(InputRebinding::KeyboardText(third, Action("Jump")), "Space") << "nothing saved after a reset";

    // Unreadable saved text is reported and passed over: the bindings given to Start stay as
    // shipped.
    Prefs::Get().SetString(InputRebinding::kPrefsKey, "{not json");
    Log::ClearCaptured();
    InputBindings broken = InputBindings::Defaults();
    InputRebinding::Start(broken);
    EXPECT_TRUE(Log::Contains("saved input bindings are not readable", LogLevel::Error));
    EXPECT_EQ(InputRebinding::KeyboardText(broken, Action("Jump")), "Space");
    // The active bindings and the axes outlive the fixture, so they go back to the defaults for
    // later tests.
    active = InputBindings::Defaults();
    active.InstallAxes();
}

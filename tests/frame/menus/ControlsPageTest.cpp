/*
 * Opens the controls page of the shipped title scene by pressing its buttons and rebinds inputs as
 * a player would. Buttons are pressed by object path, while the key or controller button to bind
 * arrives as a queued raw press. Results are read from the row labels, the message line and the
 * saved preferences. The active bindings are shared by the whole process, so they are set to the
 * defaults before the scene loads and once more after the test.
 */
#include "frame/menus/ControlsPage.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputRebinding.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;

namespace {

// The title screen as shipped, its settings' controls page opened the way a player opens it.
class ControlsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputBindings::Active() = InputBindings::Defaults();
        ASSERT_NE(engine.LoadSceneFileNow("scenes/Title_Screen.json"), nullptr);
        engine.Tick(0.02f);
        ASSERT_TRUE(Press("Canvas/MainMenu/Settings"));
        ASSERT_TRUE(Press("Canvas/MainMenu/SettingsPanel/Window/Controls"));
        page = engine.FindObjectOfType<ControlsPage>();
        ASSERT_TRUE(page);
    }
    void TearDown() override {
        Input::Reset();
        InputBindings::Active() = InputBindings::Defaults();
        // Assigning the defaults replaces the bindings only; installing the axes from them is a
        // step of its own.
        InputBindings::Active().InstallAxes();
    }
    // Runs a frame whether or not the press was accepted, so the page has had time to react when
    // the caller looks. False means the button could not be pressed, which the last check of the
    // test relies on.
    bool Press(const std::string& path) {
        const bool pressed = ui::PressButton(path);
        engine.Tick(0.02f);
        return pressed;
    }
    // A raw press names either a key or a controller button: KeyCode::J with an empty name is the
    // keyboard form, KeyCode::None with "x" the controller form.
    void Raw(RawPress p) {
        Input::QueueRawPress(std::move(p));
        engine.Tick(0.02f);
    }
    std::string Cell(const std::string& id, const char* column) {
        GameObject* go = engine.Find("Canvas/MainMenu/ControlsPanel/Window/Content/Row_" + id + "/" + column);
        // A row or column that does not exist reads as "?", so the comparison fails with readable
        // text and no null pointer is followed.
        return go ? go->GetComponentInChildren<Text>(true)->text : "?";
    }
    std::string Message() { return page->messageText->text; }

    testing_support::TempDataDir dir;
    Engine engine;
    ControlsPage* page = nullptr;
};

}  // namespace

TEST_F(ControlsPageTest, ListsEveryInputAndRebindsByTheNextKeyOrButton) {
    EXPECT_EQ(page->rows().size(), InputRebinding::Actions().size());
    EXPECT_EQ(page->canvasGroup->alpha, 1);
    EXPECT_EQ(Cell("MoveForward", "Keyboard"), "W / Up");
    EXPECT_EQ(Cell("Jump", "Controller"), "A");

    const std::string row = "Canvas/MainMenu/ControlsPanel/Window/Content/Row_Jump/";
    ASSERT_TRUE(Press(row + "Keyboard"));
    // The click only arms the cell, which shows the prompt meanwhile; the raw press that follows
    // is the one that gets bound.
    EXPECT_TRUE(page->waiting());
    EXPECT_EQ(Cell("Jump", "Keyboard"), page->pressKeyText);
    Raw({KeyCode::J, {}});
    EXPECT_FALSE(page->waiting());
    EXPECT_EQ(Cell("Jump", "Keyboard"), "J");
    EXPECT_EQ(Message(), "Jump / handbrake: J");
    EXPECT_NE(Prefs::Get().GetString(InputRebinding::kPrefsKey, "").find("\"J\""), std::string::npos)
        << "saved at once";

    ASSERT_TRUE(Press(row + "Controller"));
    Raw({KeyCode::None, "x"});
    EXPECT_EQ(Message(), "X is already used for Pick up (hold)");
    EXPECT_EQ(Cell("Jump", "Controller"), "A") << "refused, nothing changed";

    // Escape leaves the binding as it was, and the page open.
    ASSERT_TRUE(Press(row + "Keyboard"));
    Raw({KeyCode::Escape, {}});
    EXPECT_FALSE(page->waiting());
    EXPECT_EQ(Cell("Jump", "Keyboard"), "J");
    EXPECT_EQ(page->canvasGroup->alpha, 1);

    ASSERT_TRUE(Press("Canvas/MainMenu/ControlsPanel/Window/Reset"));
    EXPECT_EQ(Cell("Jump", "Keyboard"), "Space");
    EXPECT_EQ(Prefs::Get().GetString(InputRebinding::kPrefsKey, "x"), "");
    EXPECT_FALSE(Press("Canvas/MainMenu/ControlsPanel/Window/Content/Row_Pause/Keyboard"))
        << "the menus' own keys cannot be changed";
}

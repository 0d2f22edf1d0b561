#include "UiFixture.h"
#include "platform/core/Trace.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UiExtensions.h"

namespace uitest {

namespace {

class ModalPanelTest : public UiFixture {
protected:
    struct Panel {
        ModalPanel* modal;
        CanvasGroup* group;
        int closes = 0;
    };
    // A full-screen backdrop with a window on it and a close button in the window.
    void Make(Panel& p, Canvas* canvas) {
        Image* backdrop = MakeImage("Backdrop", canvas->gameObject(), 0, 0, 1280, 720);
        p.group = backdrop->gameObject()->AddComponent<CanvasGroup>();
        Image* window = MakeImage("Window", backdrop->gameObject(), 440, 260, 400, 200);
        Button* close = MakeButton("Close", window->gameObject(), 350, 0, 50, 50, &p.closes);
        close->onClick.Add([&p] { ui::SetVisibleAndInteractable(p.group, false); });
        p.modal = backdrop->gameObject()->AddComponent<ModalPanel>();
        p.modal->closeButtons = {close};
    }
    void Escape() {
        Input::QueueKey(KeyCode::Escape, true);
        Frame();
        Input::QueueKey(KeyCode::Escape, false);
        Frame();
    }
};

}  // namespace

TEST_F(ModalPanelTest, OpenOnlyWhenShownAndTakingThePointer) {
    Panel p;
    Make(p, MakeCanvas());
    Frame();
    EXPECT_TRUE(p.modal->IsOpen());
    struct Case {
        const char* what;
        float alpha;
        bool interactable, blocks;
        bool open;
    };
    for (const Case c :
         {Case{"hidden", 0, true, true, false}, Case{"inert", 1, false, true, false},
          Case{"lets the pointer through", 1, true, false, false}, Case{"shown", 1, true, true, true}}) {
        p.group->alpha = c.alpha;
        p.group->interactable = c.interactable;
        p.group->blocksRaycasts = c.blocks;
        EXPECT_EQ(p.modal->IsOpen(), c.open) << c.what;
        EXPECT_EQ(ModalPanel::AnyOpen(), c.open) << c.what;
    }
    p.modal->gameObject()->SetActive(false);
    EXPECT_FALSE(ModalPanel::AnyOpen()) << "inactive";
}

// Two panels open, the dialog drawn over the menu: Escape closes the dialog first, then the menu; a press
// on the window does nothing, a press on the backdrop closes.
TEST_F(ModalPanelTest, EscapeAndAPressBesideCloseTheTopmostByItsButton) {
    Panel menu, dialog;
    Make(menu, MakeCanvas("Menu", 0));
    Make(dialog, MakeCanvas("Dialog", 10));
    Frame();
    Escape();
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_EQ(menu.closes, 0);
    EXPECT_FALSE(dialog.modal->IsOpen());
    Escape();
    EXPECT_EQ(menu.closes, 1);
    Escape();  // nothing open: nothing happens
    EXPECT_EQ(menu.closes + dialog.closes, 2);

    ui::SetVisibleAndInteractable(menu.group, true);
    Tap({640, 400});  // on the window
    EXPECT_TRUE(menu.modal->IsOpen());
    Tap({100, 100});  // on the backdrop
    EXPECT_FALSE(menu.modal->IsOpen());
    EXPECT_EQ(menu.closes, 2);
}

// With the trace on, each panel's opening and closing is a "ui" line, a panel switched off while open
// included.
TEST_F(ModalPanelTest, OpeningAndClosingAreTraced) {
    Panel p;
    Make(p, MakeCanvas());
    Trace::CaptureInMemory(true);
    Frame();
    Escape();
    ui::SetVisibleAndInteractable(p.group, true);
    Frame();
    p.modal->gameObject()->SetActive(false);
    Frame();
    std::vector<bool> seen;
    for (const auto& line : Trace::Captured()) {
        if (line["kind"] != "ui") continue;
        EXPECT_EQ(line["panel"], p.modal->gameObject()->Path());
        seen.push_back(line["open"].get<bool>());
    }
    Trace::CaptureInMemory(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

}  // namespace uitest

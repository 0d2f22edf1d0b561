/*
 * Drives taps, touches and path presses through a live UI and checks which button, if any, gets
 * the click. Pointer events are only queued by the helpers; it takes a Frame for the UI to act on
 * them, so the checks follow a Frame or a Tap, which runs two. ui::PressButton acts at once and
 * returns whether the button could be pressed. Clicks are counted by the onClick listeners that
 * MakeButton adds, so a count shows both that a press arrived and that it arrived once.
 */
#include "UiFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"

namespace uitest {
namespace {

using UIRoutingTest = UiFixture;

TEST_F(UIRoutingTest, PressGoesToTheTopmostButtonInDrawOrder) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    int under = 0, over = 0, sibling = 0, onHigh = 0;
    // On the low canvas two overlapping siblings: the later one draws on top.
    MakeButton("Under", low->gameObject(), 100, 100, 200, 100, &under);
    MakeButton("Over", low->gameObject(), 150, 100, 200, 100, &over);
    // The high canvas was made after but would win anyway by sortingOrder; it covers another spot.
    MakeButton("OnHigh", high->gameObject(), 500, 100, 100, 100, &onHigh);
    // Same spot as OnHigh and created last, so creation order alone would give it the pointer.
    MakeButton("LowUnderHigh", low->gameObject(), 500, 100, 100, 100, &sibling);

    // Under spans x 100 to 300 and Over 150 to 350, so x 160 lies in both and x 120 below lies in
    // Under alone.
    Tap({160, 150});  // both Under and Over contain it
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap({120, 150});  // only Under
    EXPECT_EQ(under, 1);
    Tap({550, 150});
    EXPECT_EQ(onHigh, 1);
    EXPECT_EQ(sibling, 0)
        << "the higher sortingOrder canvas takes the pointer even though the lower is later";

    // Now High sorts below Low, which is at 0. The order has to be taken from the field at the
    // time of the press, not from when the canvas was made.
    high->sortingOrder = -1;
    Tap({550, 150});
    EXPECT_EQ(sibling, 1);
}

TEST_F(UIRoutingTest, ImagesBlockWhatIsUnderThemUnlessTheyAreNotRaycastTargets) {
    Canvas* c = MakeCanvas();
    int clicks = 0;
    MakeButton("Play", c->gameObject(), 100, 100, 200, 100, &clicks);
    Image* cover = MakeImage("Fullscreen", c->gameObject(), 0, 0, 1280, 720);
    cover->color.a = 0;  // invisible, but still catches the pointer

    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    // A press by path obeys the same covering rule as a tap: naming the button does not reach
    // through the image above it.
    EXPECT_FALSE(ui::PressButton("Canvas/Play"));
    EXPECT_EQ(clicks, 0);

    cover->raycastTarget = false;
    EXPECT_TRUE(ui::PressButton("Canvas/Play"));
    EXPECT_EQ(clicks, 1);

    // A text label does not catch the pointer by default, so a caption on a button is harmless.
    cover->SetEnabled(false);
    // The label has exactly the button's rectangle and is added later, so it lies on top; only
    // raycastTarget decides whether the tap gets through.
    Text* label = MakeRect("Label", c->gameObject(), 100, 100, 200, 100)->gameObject()->AddComponent<Text>();
    label->text = "PLAY";
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);
    label->raycastTarget = true;
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIRoutingTest, CanvasGroupsDecideWhetherAButtonCanBePressed) {
    struct Case {
        const char* what;
        bool interactable, blocksRaycasts, outerInteractable;
        bool pressable;
    } cases[] = {
        {"all on", true, true, true, true},
        {"group not interactable", false, true, true, false},
        {"group lets raycasts through", true, false, true, false},
        {"outer group not interactable", true, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets its own canvas, named after the case so that the path given to
        // PressButton finds this one.
        Canvas* c = MakeCanvas(std::string("Canvas_") + k.what);
        GameObject* outer = MakeRect("Outer", c->gameObject(), 0, 0, 1280, 720)->gameObject();
        // The outer group reaches the button through the panel's group: one non-interactable group
        // anywhere above is enough to lock it.
        outer->AddComponent<CanvasGroup>()->interactable = k.outerInteractable;
        GameObject* panel = MakeRect("Panel", outer, 0, 0, 1280, 720)->gameObject();
        auto* g = panel->AddComponent<CanvasGroup>();
        g->interactable = k.interactable;
        g->blocksRaycasts = k.blocksRaycasts;
        int clicks = 0;
        MakeButton("Ok", panel, 600, 300, 100, 50, &clicks);
        EXPECT_EQ(ui::PressButton(c->gameObject()->name + "/Outer/Panel/Ok"), k.pressable);
        Tap({650, 325});
        // Two clicks when pressable, one from PressButton and one from the Tap; a locked button
        // must refuse both ways.
        EXPECT_EQ(clicks, k.pressable ? 2 : 0);
        // The cases put their buttons in the same place, so a canvas left active could take the
        // next case's pointer.
        c->gameObject()->SetActive(false);
    }
}

TEST_F(UIRoutingTest, AGroupThatLetsRaycastsThroughUncoversWhatLiesUnder) {
    Canvas* c = MakeCanvas();
    int under = 0, popup = 0;
    MakeButton("Hud", c->gameObject(), 600, 300, 100, 50, &under);
    // The dialog's image fills the screen, so it covers Hud even where the dialog has no button of
    // its own.
    GameObject* dialog = MakeImage("Dialog", c->gameObject(), 0, 0, 1280, 720)->gameObject();
    auto* group = dialog->AddComponent<CanvasGroup>();
    MakeButton("Ok", dialog, 600, 300, 100, 50, &popup);

    EXPECT_FALSE(ui::PressButton("Canvas/Hud")) << "the open dialog covers the HUD";
    EXPECT_TRUE(ui::PressButton("Canvas/Dialog/Ok"));
    // Closing hides the dialog without deactivating its object, so it is the group that has to
    // stop both its button and its image from catching the pointer.
    ui::SetVisibleAndInteractable(group, false);
    EXPECT_FALSE(ui::PressButton("Canvas/Dialog/Ok"));
    EXPECT_TRUE(ui::PressButton("Canvas/Hud"));
    ui::SetVisibleAndInteractable(group, true);
    EXPECT_TRUE(ui::PressButton("Canvas/Dialog/Ok"));
    // One successful press on Hud and two on Ok; the refused presses must have added nothing.
    EXPECT_EQ(under, 1);
    EXPECT_EQ(popup, 2);
}

TEST_F(UIRoutingTest, PressButtonByPath) {
    Canvas* c = MakeCanvas();
    int clicks = 0;
    Button* play = MakeButton("Play", c->gameObject(), 100, 100, 200, 100, &clicks);
    MakeImage("Logo", c->gameObject(), 400, 100, 200, 100);
    // Starts at x 1400, past the right edge of the 1280 wide screen.
    MakeButton("OffScreen", c->gameObject(), 1400, 100, 100, 100);
    Button* inactive = MakeButton("Hidden", c->gameObject(), 700, 100, 100, 100);
    inactive->gameObject()->SetActive(false);
    Button* locked = MakeButton("Locked", c->gameObject(), 900, 100, 100, 100);
    locked->interactable = false;
    Button* off = MakeButton("Disabled", c->gameObject(), 1100, 100, 100, 100);
    off->SetEnabled(false);

    EXPECT_TRUE(ui::PressButton("Canvas/Play"));
    EXPECT_EQ(clicks, 1) << "onClick raised exactly once";
    EXPECT_EQ(play->clickCount(), 1u);
    // One path for each reason to refuse: no such object, an object without a Button, off screen,
    // inactive, not interactable, and a disabled component.
    for (const char* path : {"Canvas/Nothing", "Canvas/Logo", "Canvas/OffScreen", "Canvas/Hidden",
                             "Canvas/Locked", "Canvas/Disabled"}) {
        EXPECT_FALSE(ui::PressButton(path)) << path;
    }
    // Input scripts press through the same handler.
    ASSERT_TRUE(Input::buttonPressHandler());
    EXPECT_TRUE(Input::buttonPressHandler()("Canvas/Play"));
    EXPECT_EQ(clicks, 2);
    c->gameObject()->SetActive(false);
    // The button itself is still active; switching off its canvas must be enough.
    EXPECT_FALSE(ui::PressButton("Canvas/Play"));
}

TEST_F(UIRoutingTest, ClickFiresOnlyOnReleaseOverTheButtonThatTookThePress) {
    Canvas* c = MakeCanvas();
    int a = 0, b = 0;
    Button* first = MakeButton("A", c->gameObject(), 100, 100, 100, 100, &a);
    MakeButton("B", c->gameObject(), 300, 100, 100, 100, &b);

    Pointer(PointerEvent::Down, {150, 150});
    Frame();
    EXPECT_EQ(a, 0) << "nothing fires on the press";
    EXPECT_TRUE(first->isPressed());
    // The drag to B is its own frame, so B has the pointer over it before the release and still
    // must not click.
    Pointer(PointerEvent::Move, {350, 150});
    Frame();
    Pointer(PointerEvent::Up, {350, 150});
    Frame();
    EXPECT_EQ(a, 0) << "released over another button";
    EXPECT_EQ(b, 0) << "B never took the press";
    EXPECT_FALSE(first->isPressed());

    // Press outside, release over the button: no click either.
    Pointer(PointerEvent::Down, {600, 600});
    Frame();
    Pointer(PointerEvent::Up, {150, 150});
    Frame();
    EXPECT_EQ(a, 0);

    // Down and up in one frame still make one click; dragging off and back onto it too.
    Pointer(PointerEvent::Down, {150, 150});
    // Both events are queued before a single Frame, so the UI must handle each queued event in
    // order and not just the last pointer state.
    Pointer(PointerEvent::Up, {160, 160});
    Frame();
    EXPECT_EQ(a, 1);
    Pointer(PointerEvent::Down, {150, 150});
    Pointer(PointerEvent::Move, {600, 600});
    // Leaving the button does not give up the press; what counts is where the pointer is at the
    // release.
    Pointer(PointerEvent::Move, {150, 150});
    Frame();
    Pointer(PointerEvent::Up, {150, 150});
    Frame();
    EXPECT_EQ(a, 2);
}

TEST_F(UIRoutingTest, ClosingAPanelWhileTheFingerIsDownCancelsTheClick) {
    Canvas* c = MakeCanvas();
    GameObject* panel = MakeRect("Panel", c->gameObject(), 0, 0, 1280, 720)->gameObject();
    auto* group = panel->AddComponent<CanvasGroup>();
    int clicks = 0;
    MakeButton("Ok", panel, 100, 100, 100, 100, &clicks);
    Pointer(PointerEvent::Down, {150, 150});
    Frame();
    // Closed between press and release: the button must be checked again on Up, since it could be
    // pressed when it took the Down.
    ui::SetVisibleAndInteractable(group, false);
    Pointer(PointerEvent::Up, {150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIRoutingTest, EachFingerPressesItsOwnButton) {
    Canvas* c = MakeCanvas();
    int gas = 0, horn = 0;
    Button* gasButton = MakeButton("Gas", c->gameObject(), 1000, 500, 150, 150, &gas);
    MakeButton("Horn", c->gameObject(), 100, 500, 150, 150, &horn);

    // The first value is the finger's id. Finger 0 holds Gas while finger 1 taps Horn, so each
    // press has to be remembered per finger.
    Input::QueueTouch({0, {1050, 550}, Touch::Began});
    Frame();
    EXPECT_TRUE(gasButton->isPressed());
    Frame();  // the touch still reads Began: it must not press again
    Input::QueueTouch({1, {150, 550}, Touch::Began});
    Frame();
    Input::QueueTouch({1, {150, 550}, Touch::Ended});
    Frame();
    EXPECT_EQ(horn, 1);
    EXPECT_TRUE(gasButton->isPressed()) << "the first finger is still holding the gas";
    EXPECT_EQ(gas, 0);
    Input::QueueTouch({0, {1050, 550}, Touch::Ended});
    Frame();
    // One more frame after the release, which would show a second click if the ended touch were
    // handled twice.
    Frame();
    EXPECT_EQ(gas, 1);
    EXPECT_EQ(horn, 1);
}

TEST_F(UIRoutingTest, PressedButtonShowsItsStateColoursOnItsImage) {
    Canvas* c = MakeCanvas();
    Button* b = MakeButton("B", c->gameObject(), 100, 100, 100, 100);
    Image* img = b->GetComponent<Image>();
    Frame();
    EXPECT_EQ(img->stateTint, b->normalColor);
    Pointer(PointerEvent::Down, {150, 150});
    Frame();
    EXPECT_EQ(img->stateTint, b->pressedColor);
    Pointer(PointerEvent::Up, {150, 150});
    Frame();
    EXPECT_EQ(img->stateTint, b->normalColor);
    b->interactable = false;
    // The tint is brought up to date during a frame, so changing interactable needs a Frame before
    // it shows.
    Frame();
    EXPECT_EQ(img->stateTint, b->disabledColor);
    EXPECT_EQ(img->color, Color{}) << "the designer's colour is left alone";
}

}  // namespace
}  // namespace uitest

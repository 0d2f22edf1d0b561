/*
 * Drives a slider and a toggle both from code and through pointer input, and checks value, visuals
 * and reported changes together. Queued pointer events take effect when a frame runs, so the
 * slider's value is read after Frame. The listeners collect each notification, which lets the
 * tests tell a change from a repeated or refused one.
 */
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace uitest {
namespace {

class ControlsTest : public UiFixture {
protected:
    // A 400-wide bar at (100, 100) with a fill area child holding the fill.
    Slider* MakeSlider() {
        Canvas* c = MakeCanvas();
        Image* bar = MakeImage("Bar", c->gameObject(), 100, 100, 400, 40);
        RectTransform* area = MakeRect("FillArea", bar->gameObject(), 0, 0, 400, 40);
        RectTransform* fill = MakeRect("Fill", area->gameObject(), 0, 0, 0, 0);
        fill->sizeDelta = {0, 0};
        auto* s = bar->gameObject()->AddComponent<Slider>();
        s->fillRect = fill;
        s->onValueChanged.Add([this](float v) { changes.push_back(v); });
        return s;
    }
    // Each value reported by onValueChanged, in order; the listener holds the fixture's this.
    std::vector<float> changes;
};

TEST_F(ControlsTest, SliderClampsRoundsAndReportsOnlyChanges) {
    Slider* s = MakeSlider();
    s->minValue = 0;
    s->maxValue = 10;
    struct Case {
        float set, expect;
    } cases[] = {{5, 5}, {5, 5}, {-3, 0}, {42, 10}, {std::nanf(""), 0}};
    // The second 5 is no change, -3 and 42 are clamped to the range, and NaN ends at the minimum.
    // That leaves four reports from five calls.
    for (const Case& k : cases) {
        s->SetValue(k.set);
        EXPECT_FLOAT_EQ(s->value(), k.expect);
    }
    EXPECT_EQ(changes, (std::vector<float>{5, 0, 10, 0})) << "setting the same value again reports nothing";
    s->wholeNumbers = true;
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4);
    s->SetValueWithoutNotify(7);
    // The last report is still the 4 from rounding 3.6, as the silent set to 7 adds none.
    EXPECT_EQ(changes.back(), 4);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    // The fill reaches the value.
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.7f);
    // 0.7 of the 400 wide area.
    EXPECT_NEAR(s->fillRect->GetScreenRect().width, 280, 1e-3f);
}

TEST_F(ControlsTest, SliderFollowsThePointerOnlyWhenInteractable) {
    Slider* s = MakeSlider();
    Pointer(PointerEvent::Down, {200, 120});
    Frame();
    // The bar starts at x = 100 and is 400 wide: (200 - 100) / 400 = 0.25.
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    Pointer(PointerEvent::Move, {400, 120});
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    Pointer(PointerEvent::Move, {900, 500});  // dragging past the end keeps the end
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 1);
    Pointer(PointerEvent::Up, {900, 500});
    Frame();
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));

    s->interactable = false;
    Pointer(PointerEvent::Down, {200, 120});
    Pointer(PointerEvent::Move, {300, 120});
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 1);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Canvas* c = MakeCanvas();
    Image* box = MakeImage("Box", c->gameObject(), 100, 100, 50, 50);
    Image* check = MakeImage("Check", box->gameObject(), 0, 0, 50, 50);
    // The checkmark covers the whole box, so it must let the pointer through for the tap to reach
    // the toggle.
    check->raycastTarget = false;
    auto* t = box->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(ui::PressButton("Canvas/Box"));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    Tap({125, 125});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    t->interactable = false;
    EXPECT_FALSE(ui::PressButton("Canvas/Box"));
    // The refused press adds no entry.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace uitest

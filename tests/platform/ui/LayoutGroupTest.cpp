#include "UiFixture.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

using LayoutGroupTest = UiFixture;

// The screen rectangle of each child after a frame's layout.
std::vector<UiRect> Rects(const std::vector<RectTransform*>& items) {
    std::vector<UiRect> out;
    for (auto* rt : items) out.push_back(rt->GetScreenRect());
    return out;
}

TEST_F(LayoutGroupTest, HorizontalRowPlacesActiveChildrenWithPaddingSpacingAndAlignment) {
    Canvas* c = MakeCanvas();
    RectTransform* row = MakeRect("Row", c->gameObject(), 100, 100, 600, 200);
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {10, 20, 5, 15};
    layout->spacing = 8;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(MakeRect("Item" + std::to_string(i), row->gameObject(), 0, 0, 100, 50));
    RectTransform* skipped = MakeRect("Hidden", row->gameObject(), 0, 0, 100, 50);
    skipped->gameObject()->SetActive(false);
    Frame();

    // Upper left: from the left padding, each 100 wide, 8 apart; top padding 5.
    auto r = Rects(items);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(r[i].x, 100 + 10 + i * 108.0f) << i;
        EXPECT_FLOAT_EQ(r[i].y, 105);
        EXPECT_FLOAT_EQ(r[i].width, 100);
        EXPECT_FLOAT_EQ(r[i].height, 50);
    }

    // Middle centre: the row of 316 is centred in the 570 between the paddings, 50 high in 180.
    layout->childAlignment = TextAnchor::MiddleCenter;
    Frame();
    r = Rects(items);
    EXPECT_FLOAT_EQ(r[0].x, 100 + 10 + (570 - 316) / 2.0f);
    EXPECT_FLOAT_EQ(r[0].y, 100 + 5 + (180 - 50) / 2.0f);

    // Force-expand with size control shares the spare room out and fills the height.
    layout->childAlignment = TextAnchor::UpperLeft;
    layout->childForceExpandWidth = layout->childForceExpandHeight = true;
    layout->childControlWidth = layout->childControlHeight = true;
    Frame();
    r = Rects(items);
    const float each = (570 - 16) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r[i].x, 110 + i * (each + 8), 1e-3f) << i;
        EXPECT_NEAR(r[i].width, each, 1e-3f);
        EXPECT_FLOAT_EQ(r[i].height, 180);
    }

    // A child activated later joins the row.
    skipped->gameObject()->SetActive(true);
    Frame();
    EXPECT_NEAR(skipped->GetScreenRect().width, (570 - 24) / 4.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, ForceExpandWithoutSizeControlSpacesChildrenOut) {
    Canvas* c = MakeCanvas();
    RectTransform* col = MakeRect("Column", c->gameObject(), 0, 0, 200, 400);
    auto* layout = col->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> items = {MakeRect("A", col->gameObject(), 0, 0, 50, 100),
                                         MakeRect("B", col->gameObject(), 0, 0, 80, 100)};
    Frame();
    // Two 200-high slots; each child keeps its size at the top of its slot, centred across.
    auto r = Rects(items);
    EXPECT_FLOAT_EQ(r[0].y, 0);
    EXPECT_FLOAT_EQ(r[1].y, 200);
    EXPECT_FLOAT_EQ(r[0].x, 75);
    EXPECT_FLOAT_EQ(r[1].x, 60);
    EXPECT_FLOAT_EQ(r[1].width, 80);
    EXPECT_FLOAT_EQ(r[1].height, 100);
}

}  // namespace
}  // namespace uitest

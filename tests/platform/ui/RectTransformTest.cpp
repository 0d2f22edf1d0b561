#include "UiFixture.h"

namespace uitest {
namespace {

using RectTransformTest = UiFixture;

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndParentChainGiveTheScreenRectangle) {
    Canvas* c = MakeCanvas();
    GameObject* panelGo = GameObject::Create("Panel");
    panelGo->transform()->SetParent(c->transform(), false);
    auto* panel = panelGo->AddComponent<RectTransform>();
    // Stretched over the right half of the screen with a 20-unit margin.
    panel->anchorMin = {0.5f, 0};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {-40, -40};
    ExpectRect(panel->GetScreenRect(), 660, 20, 600, 680);

    GameObject* iconGo = GameObject::Create("Icon");
    iconGo->transform()->SetParent(panelGo->transform(), false);
    auto* icon = iconGo->AddComponent<RectTransform>();
    // Anchored to the panel's bottom-right corner, pivot at its own bottom right, nudged left and up.
    icon->anchorMin = icon->anchorMax = {1, 0};
    icon->pivot = {1, 0};
    icon->anchoredPosition = {-10, 30};
    icon->sizeDelta = {50, 40};
    // Panel: x 660..1260, bottom edge at screen y 700.
    ExpectRect(icon->GetScreenRect(), 1260 - 10 - 50, 700 - 30 - 40, 50, 40);

    // The Transform's offset and scale apply about the pivot, so transform tweens move UI too.
    iconGo->transform()->SetLocalPosition({5, -5, 0});
    iconGo->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(icon->GetScreenRect(), 1260 - 10 + 5 - 100, 700 - 30 + 5 - 80, 100, 80);
}

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1280, 720, 0.5f, 1},
        {2560, 1440, 0.5f, 2},
        {2560, 720, 0, 2},                   // follows the width
        {2560, 720, 1, 1},                   // follows the height
        {2560, 720, 0.5f, std::sqrt(2.0f)},  // halfway on a log scale
    };
    Canvas* c = MakeCanvas();
    RectTransform* box = MakeRect("Box", c->gameObject(), 0, 0, 100, 50);
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->pivot = {0.5f, 0.5f};
    box->anchoredPosition = {100, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " match " << k.match);
        Screen::SetSize(k.w, k.h);
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f);
        // Centred on the screen, 100 units right of the centre, size scaled.
        const float s = k.scale;
        ExpectRect(box->GetScreenRect(), k.w / 2.0f + 100 * s - 50 * s, k.h / 2.0f - 25 * s, 100 * s, 50 * s);
    }
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    Canvas* c = MakeCanvas();
    RectTransform* row = MakeRect("Row", c->gameObject(), 0, 0, 100, 100);
    row->anchorMin = {0.25f, 0};
    row->anchorMax = {0.75f, 1};
    row->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 900);
    EXPECT_NEAR(row->rectSize().x, 900, 1e-3f);
    EXPECT_NEAR(row->sizeDelta.x, 900 - 640, 1e-3f);
}

}  // namespace
}  // namespace uitest

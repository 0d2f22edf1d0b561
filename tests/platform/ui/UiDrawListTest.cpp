/*
 * Builds small canvases and checks the flat list that ui::BuildDrawList makes of them: which
 * elements are in it, in what order, and with which pixel sizes, colours and alpha. The list is a
 * snapshot, so it is built again after each change that should show.
 */
#include "UiFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace uitest {
namespace {

using UiDrawListTest = UiFixture;

TEST_F(UiDrawListTest, ListsVisibleImagesAndTextsBackToFrontWithEffectiveAlpha) {
    // Made before Base although it must be drawn after it, so the order can only come from
    // sortingOrder.
    Canvas* top = MakeCanvas("Top", 2);
    Canvas* base = MakeCanvas("Base", 0);
    Image* bg = MakeImage("Background", base->gameObject(), 0, 0, 1280, 720);
    bg->color = {0, 0, 0, 0.5f};
    GameObject* panel = MakeRect("Panel", base->gameObject(), 100, 100, 400, 300)->gameObject();
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* title = MakeRect("Title", panel, 0, 0, 400, 50)->gameObject()->AddComponent<Text>();
    title->text = "PAUSED";
    title->fontSize = 40;
    title->alignment = TextAnchor::MiddleCenter;
    Image* faded = MakeImage("Gone", panel, 0, 100, 10, 10);
    faded->color.a = 0;
    MakeImage("Inactive", panel, 0, 100, 10, 10)->gameObject()->SetActive(false);
    Image* bar = MakeImage("Bar", panel, 0, 200, 400, 20);
    bar->imageType = ImageType::Filled;
    bar->fillAmount = 1.5f;
    MakeImage("Overlay", top->gameObject(), 0, 0, 10, 10);

    Screen::SetSize(2560, 1440);  // scale 2
    const auto items = ui::BuildDrawList();
    std::vector<std::string> names;
    for (const auto& i : items) names.push_back(i.source->gameObject()->name);
    // Gone is left out for its zero alpha and Inactive for its object being off. Panel has nothing
    // to draw itself.
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Title", "Bar", "Overlay"}));

    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    const ui::DrawItem& t = items[1];
    EXPECT_EQ(t.kind, ui::DrawItem::Kind::Text);
    EXPECT_EQ(t.text, "PAUSED");
    EXPECT_FLOAT_EQ(t.fontSize, 80) << "font size in pixels";
    EXPECT_EQ(t.alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(t.alpha, 0.5f);
    EXPECT_FLOAT_EQ(t.color.a, 0.5f);
    // The panel's corner at 100, 100 and the title's 400 x 50 are both doubled by the canvas
    // scale.
    EXPECT_EQ(t.rect, (UiRect{200, 200, 800, 100}));
    EXPECT_FLOAT_EQ(items[2].fillAmount, 1) << "clamped";
    EXPECT_EQ(items[3].sortingOrder, 2);

    panel->GetComponent<CanvasGroup>()->alpha = 0;
    // A group at zero alpha removes Title and Bar, leaving Background and Overlay.
    EXPECT_EQ(ui::BuildDrawList().size(), 2u);
}

TEST_F(UiDrawListTest, ButtonStateTintsTheDrawnColour) {
    Canvas* c = MakeCanvas();
    Button* b = MakeButton("B", c->gameObject(), 0, 0, 100, 100);
    b->GetComponent<Image>()->color = {1, 0.5f, 1, 1};
    b->interactable = false;
    Frame();
    const auto items = ui::BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    // The state colour multiplies the image's own: green is 0.5 times the disabled tint's green.
    EXPECT_NEAR(items[0].color.g, 0.5f * b->disabledColor.g, 1e-5f);
    EXPECT_NEAR(items[0].alpha, b->disabledColor.a, 1e-5f);
}

}  // namespace
}  // namespace uitest

/*
 * Checks how nested canvas groups combine and how the helper shows or hides a group. Each group's
 * effective state is its own combined with that of the enabled groups above it: alphas multiply,
 * flags must all be true. The values are read straight after each change, with no frame run
 * between.
 */
#include "UiFixture.h"
#include "platform/ui/UiExtensions.h"

namespace uitest {
namespace {

using CanvasGroupTest = UiFixture;

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    Canvas* c = MakeCanvas();
    GameObject* outer = MakeRect("Outer", c->gameObject(), 0, 0, 100, 100)->gameObject();
    GameObject* inner = MakeRect("Inner", outer, 0, 0, 100, 100)->gameObject();
    GameObject* leaf = MakeRect("Leaf", inner, 0, 0, 10, 10)->gameObject();
    auto* go = outer->AddComponent<CanvasGroup>();
    auto* gi = inner->AddComponent<CanvasGroup>();
    go->alpha = 0.5f;
    gi->alpha = 0.4f;
    EXPECT_FLOAT_EQ(gi->effectiveAlpha(), 0.2f);
    // The leaf has no group of its own, so it takes the result of the groups above it: 0.5 * 0.4 =
    // 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::StateOf(*leaf).alpha, 0.2f);
    EXPECT_FLOAT_EQ(go->effectiveAlpha(), 0.5f) << "a group is not affected by those below it";

    go->interactable = false;
    EXPECT_FALSE(gi->effectiveInteractable());
    EXPECT_TRUE(gi->effectiveBlocksRaycasts());
    gi->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::StateOf(*leaf).blocksRaycasts);

    // A disabled group counts for nothing; one that ignores its parents starts afresh.
    go->SetEnabled(false);
    EXPECT_FLOAT_EQ(gi->effectiveAlpha(), 0.4f);
    EXPECT_TRUE(gi->effectiveInteractable());
    go->SetEnabled(true);
    // The outer group is enabled again and still not interactable, so only this flag keeps the
    // results from being 0.2 and false.
    gi->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(gi->effectiveAlpha(), 0.4f);
    EXPECT_TRUE(gi->effectiveInteractable());
    EXPECT_FALSE(gi->effectiveBlocksRaycasts()) << "its own flags still apply";
}

TEST_F(CanvasGroupTest, SetVisibleAndInteractableShowsAndHides) {
    Canvas* c = MakeCanvas();
    auto* g = MakeRect("Panel", c->gameObject(), 0, 0, 100, 100)->gameObject()->AddComponent<CanvasGroup>();
    g->alpha = 0.3f;
    ui::SetVisibleAndInteractable(g, false);
    EXPECT_EQ(g->alpha, 0.0f);
    EXPECT_FALSE(g->interactable);
    EXPECT_FALSE(g->blocksRaycasts);
    ui::SetVisibleAndInteractable(g, true);
    // Showing sets full alpha; the 0.3 from before the hiding is not brought back.
    EXPECT_EQ(g->alpha, 1.0f);
    EXPECT_TRUE(g->interactable);
    EXPECT_TRUE(g->blocksRaycasts);
    ui::SetVisibleAndInteractable(nullptr, true);  // designer left the field empty: nothing happens
}

}  // namespace
}  // namespace uitest

/*
 * Checks how world positions become map positions and which markers make the list of icons. The
 * map centres on the player and divides offsets by the world radius, so 1 is the edge of the view.
 * Icons builds its list from the current state at the call, which lets tests move, hide or
 * highlight a marker and ask again without a tick; destroying one is the case that needs a tick
 * first.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/minimap/MinimapRenderer.h"

using namespace platform;

namespace {

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        player = GameObject::Create("Player");
        map = GameObject::Create("Map")->AddComponent<MinimapRenderer>();
        map->target = player->transform();
        map->worldRadius = 100;
    }
    MinimapItem* Marker(const char* name, Vec3 pos, const char* icon = "pin") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* item = go->AddComponent<MinimapItem>();
        item->icon = icon;
        return item;
    }
    // The result points into the vector passed in, so it is valid while that vector lives. Calls
    // that pass a temporary list may just compare it with null.
    const MinimapRenderer::Icon* Find(const std::vector<MinimapRenderer::Icon>& icons, MinimapItem* item) {
        for (const auto& i : icons) {
            if (i.item.get() == item) return &i;
        }
        return nullptr;
    }
    Engine engine;
    GameObject* player = nullptr;
    MinimapRenderer* map = nullptr;
};

}  // namespace

TEST_F(MinimapTest, ItemsProjectAroundTheTargetWithZoomAndRotation) {
    player->transform()->SetPosition({10, 0, 10});
    // 60 - 10 is 50 m east, and 50 / 100 gives 0.5. The height of 5 has no effect; world z becomes
    // map y.
    MinimapItem* east = Marker("East", {60, 5, 10});
    MinimapItem* north = Marker("North", {10, 0, 60});
    auto icons = map->Icons();
    ASSERT_NE(Find(icons, east), nullptr);
    EXPECT_NEAR(Find(icons, east)->mapPosition.x, 0.5f, 1e-5f);
    EXPECT_NEAR(Find(icons, east)->mapPosition.y, 0.0f, 1e-5f);
    EXPECT_NEAR(Find(icons, north)->mapPosition.y, 0.5f, 1e-5f);
    EXPECT_EQ(Find(icons, east)->icon, "pin");

    map->zoom = 2;
    // The zoom multiplies the offset: 50 * 2 / 100 is 1, right at the edge.
    EXPECT_NEAR(map->WorldToMap({60, 0, 10}).x, 1.0f, 1e-5f);

    // Facing east with a turning map: what lies east is straight up.
    map->zoom = 1;
    map->rotateWithTarget = true;
    player->transform()->SetRotation(QuatFromEuler({0, 90, 0}));
    const Vec2 p = map->WorldToMap({60, 0, 10});
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
}

TEST_F(MinimapTest, OutOfViewItemsAreDroppedUnlessHighlightedWhichClampToTheEdge) {
    // 300 m is three times the radius, so unhighlighted it is dropped; highlighted, its x is
    // clamped from 3 to 1.
    MinimapItem* far = Marker("Far", {300, 0, 0});
    MinimapItem* hidden = Marker("Hidden", {10, 0, 0});
    hidden->gameObject()->SetActive(false);
    auto icons = map->Icons();
    EXPECT_EQ(Find(icons, far), nullptr);
    EXPECT_EQ(Find(icons, hidden), nullptr);

    map->Highlight(far);
    // Highlighting twice must leave one entry, or a single RemoveHighlight would not clear it.
    map->Highlight(far);
    EXPECT_EQ(map->highlightedItems().size(), 1u);
    icons = map->Icons();
    const auto* ic = Find(icons, far);
    ASSERT_NE(ic, nullptr);
    EXPECT_TRUE(ic->highlighted);
    EXPECT_TRUE(ic->onBorder);
    EXPECT_NEAR(ic->mapPosition.x, 1.0f, 1e-5f);
    EXPECT_EQ(icons.back().item.get(), far);  // highlighted markers draw on top

    map->RemoveHighlight(far);
    EXPECT_FALSE(map->IsHighlighted(far));
    EXPECT_EQ(Find(map->Icons(), far), nullptr);

    // At 10 m it was within view all along; being inactive was what kept it out.
    hidden->gameObject()->SetActive(true);
    EXPECT_NE(Find(map->Icons(), hidden), nullptr);
}

TEST_F(MinimapTest, DestroyedHighlightedItemLeavesNoDanglingMark) {
    MinimapItem* ball = Marker("Ball", {5, 0, 5});
    map->Highlight(ball);
    Destroy(ball->gameObject());
    // The tick lets the destruction go through before the map is asked. The ball was within view,
    // so a stale entry would show up in either list.
    engine.Tick(0.02f);
    EXPECT_TRUE(map->highlightedItems().empty());
    EXPECT_TRUE(map->Icons().empty());
    map->Highlight(nullptr);  // logged, ignored
    EXPECT_TRUE(Log::Contains("Highlight called without an item", LogLevel::Warning));
}

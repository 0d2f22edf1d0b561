/*
 * Checks what the minimap view becomes on screen: the part of the map picture shown, the place,
 * size and turn of the icons, and the full-screen map that opens over it. The renderer supplies
 * positions, the widget turns them into a texture rectangle and pooled images during the tick, and
 * the tests read those back. The second test links a larger renderer to the first one's
 * highlights, then opens and closes its screen by buttons and by key.
 */
#include "platform/minimap/MinimapWidget.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/minimap/MapScreen.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// A 1 km map from x -500 and z +500, a view of 100 m round the player, and a 200 x 200 icon layer.
class MinimapWidgetTest : public ::testing::Test {
protected:
    // Declared first, so it exists before the objects are created in SetUp and is destroyed after
    // the members below it.
    Engine engine;
    GameObject* player = nullptr;
    MinimapRenderer* view = nullptr;
    MinimapWidget* widget = nullptr;
    std::shared_ptr<Sprite> person, arrow;

    void SetUp() override {
        Log::SetConsole(false);
        player = GameObject::Create("Player");
        player->tag = "Player";
        player->transform()->SetPosition({100, 0, 200});
        GameObject* root = GameObject::Create("Minimap");
        view = root->AddComponent<MinimapRenderer>();
        view->worldRadius = 100;
        widget = root->AddComponent<MinimapWidget>();
        widget->map = std::make_shared<MinimapMap>();
        widget->map->minX = -500;
        widget->map->maxZ = 500;
        widget->map->size = 1000;
        widget->mapImage = GameObject::Create("Picture")->AddComponent<Image>();
        auto* layer = GameObject::Create("Icons")->AddComponent<RectTransform>();
        // Half of 200 is 100, so a map position of 1 lies 100 units from the centre of the layer.
        layer->sizeDelta = Vec2(200, 200);
        widget->iconLayer = layer;
        GameObject* icon = GameObject::Create("Icon");
        icon->transform()->SetParent(layer->transform(), false);
        icon->AddComponent<RectTransform>();
        widget->iconTemplate = icon->AddComponent<Image>();
        person = Sprite::FromPixels(1, 1, {255, 255, 255, 255}, "person");
        arrow = Sprite::FromPixels(1, 1, {255, 255, 255, 255}, "arrow");
        // Markers name their icon by string and the widget looks the sprite up here. Both sprites
        // have the same pixel, so the tests tell them apart by pointer.
        widget->iconSprites = {{"person", person}, {"arrow", arrow}};
    }
    MinimapItem* Marker(const char* name, Vec3 at, const char* icon) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* item = go->AddComponent<MinimapItem>();
        item->icon = icon;
        return item;
    }
    // Images stay in the pool after their marker goes, so inactive ones are skipped; otherwise an
    // old icon could be taken for a visible one.
    const Image* IconWith(const std::shared_ptr<Sprite>& sprite) const {
        for (const auto& i : widget->icons())
            if (i && i->gameObject()->activeSelf() && i->sprite == sprite) return i.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(MinimapWidgetTest, ThePictureShowsTheViewAndTheMarkersSitTurnedWhereTheViewPutsThem) {
    MinimapItem* self = Marker("PlayerIcon", {0, 0, 0}, "arrow");
    // As a child at local zero the marker sits on the player and turns with it, which gives the
    // arrow its heading.
    self->transform()->SetParent(player->transform(), false);
    self->rotateWithObject = true;
    player->transform()->SetEulerAngles({0, 90, 0});  // facing east
    MinimapItem* job = Marker("Job", {150, 0, 200}, "person");
    job->size = 1.5f;
    engine.Tick(0.02f);
    // The test never assigns a target; after the tick it is the object tagged Player.
    EXPECT_EQ(view->target.get(), player->transform()) << "follows the player";
    // The view covers x 0 to 200 and z 100 to 300. From the left edge, (0 + 500) / 1000 is 0.5;
    // from the top, (500 - 300) / 1000 is 0.2; both sides are 200 / 1000, or 0.2.
    const Vec4 uv = widget->mapImage->uvRect;
    EXPECT_NEAR(uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.2f, 1e-5f) << "north at the top";
    EXPECT_NEAR(uv.z, 0.2f, 1e-5f);
    EXPECT_NEAR(uv.w, 0.2f, 1e-5f);
    ASSERT_EQ(widget->visibleIconCount(), 2);
    const Image* jobIcon = IconWith(person);
    const Image* selfIcon = IconWith(arrow);
    ASSERT_TRUE(jobIcon && selfIcon);
    const auto* jr = jobIcon->GetComponent<RectTransform>();
    EXPECT_NEAR(jr->anchoredPosition.x, 50, 1e-3f) << "50 m east of the centre, half way to the edge";
    EXPECT_NEAR(jr->anchoredPosition.y, 0, 1e-3f);
    // The marker's own size multiplies the widget's common icon size.
    EXPECT_NEAR(jr->sizeDelta.x, widget->iconSize * 1.5f, 1e-3f);
    // The heading turns the arrow clockwise on the map: -90 degrees in the interface's sense.
    float z = selfIcon->transform()->localEulerAngles().z;
    // The same turn can be reported as 270 or as -90; folding it below 180 makes the comparison
    // work for both.
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, -90, 0.5f);

    // A marker switched off loses its icon; the pool keeps the image for later.
    job->gameObject()->SetActive(false);
    engine.Tick(0.02f);
    EXPECT_EQ(widget->visibleIconCount(), 1);
    EXPECT_EQ(IconWith(person), nullptr);
}

TEST_F(MinimapWidgetTest, TheBigMapShowsTheMinimapsHighlightsAndOpensByKeyAndButton) {
    MinimapItem* job = Marker("Job", {150, 0, 200}, "person");
    view->Highlight(job);
    GameObject* bigRoot = GameObject::Create("BigMap");
    auto* big = bigRoot->AddComponent<MinimapRenderer>();
    // This map has no target and is given a fixed centre, so it does not move with the player.
    big->centerPosition = Vec3(0);
    big->worldRadius = 400;
    big->highlightsFrom = view;
    EXPECT_TRUE(big->IsHighlighted(job));
    // The highlight is removed on the small map and is gone from the big one with no tick between,
    // so the big one asks its source instead of keeping a copy.
    view->RemoveHighlight(job);
    EXPECT_FALSE(big->IsHighlighted(job));

    engine.Service<InputService>();
    bigRoot->SetActive(false);  // wakes once its fields are set, as a loaded scene object does
    auto* group = bigRoot->AddComponent<CanvasGroup>();
    auto* screen = bigRoot->AddComponent<MapScreen>();
    screen->panel = group;
    screen->openButton = GameObject::Create("MapButton")->AddComponent<Button>();
    screen->closeButton = GameObject::Create("Close")->AddComponent<Button>();
    bigRoot->SetActive(true);
    engine.Tick(0.02f);
    EXPECT_FALSE(screen->isOpen());
    // A click takes effect at once, while the key presses further down need a tick to be read.
    screen->openButton->onClick.Invoke();
    EXPECT_TRUE(screen->isOpen());
    EXPECT_TRUE(group->blocksRaycasts);
    screen->closeButton->onClick.Invoke();
    EXPECT_FALSE(screen->isOpen());
    Input::QueueKey(KeyCode::M, true);
    engine.Tick(0.02f);
    EXPECT_TRUE(screen->isOpen());
    // The key toggles the screen when it goes down. It has to be released, with a tick to notice,
    // before the next press counts as a new one.
    Input::QueueKey(KeyCode::M, false);
    engine.Tick(0.02f);
    Input::QueueKey(KeyCode::M, true);
    engine.Tick(0.02f);
    EXPECT_FALSE(screen->isOpen());
    // Key state is static; without the reset M would still be held when the next test starts.
    Input::Reset();
}

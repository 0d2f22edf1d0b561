/*
 * Copies a renderer's view into interface images. Start fills in a missing target, sets the map
 * picture and hides the template. After that, LateUpdate moves the picture's visible window and
 * assigns the renderer's icons to a pool of images in icons_, which IconAt grows on demand. Both
 * steps use the same view centre and radius, so markers line up with a north-up picture.
 */
#include "platform/minimap/MinimapWidget.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void MinimapWidget::IconSprite::Fields(FieldList<IconSprite>& f) {
    f("name", &IconSprite::name);
    f("sprite", &IconSprite::sprite);
}

void MinimapWidget::Fields(FieldList<MinimapWidget>& f) {
    f("renderer", &MinimapWidget::renderer);
    f("map", &MinimapWidget::map);
    f("mapImage", &MinimapWidget::mapImage);
    f("iconLayer", &MinimapWidget::iconLayer);
    f("iconTemplate", &MinimapWidget::iconTemplate);
    f("iconSprites", &MinimapWidget::iconSprites);
    f("iconSize", &MinimapWidget::iconSize);
    f("followPlayer", &MinimapWidget::followPlayer);
}
CD_COMPONENT(MinimapWidget);

MinimapRenderer* MinimapWidget::view() const {
    return renderer ? renderer.get() : GetComponent<MinimapRenderer>();
}

void MinimapWidget::Start() {
    MinimapRenderer* r = view();
    if (!r) {
        Log::Error("MinimapWidget '{}': no minimap renderer", gameObject()->Path());
        return;
    }
    // A target that is already set is kept; the tag search only fills an empty one.
    if (followPlayer && !r->target) {
        if (GameObject* player = Engine::Get().FindWithTag("Player")) r->target = player->transform();
    }
    if (mapImage && map) mapImage->sprite = map->picture;
    if (iconTemplate) iconTemplate->gameObject()->SetActive(false);
}

Vec4 MinimapWidget::ViewUvRect() const {
    const MinimapRenderer* r = view();
    // Without a usable map the whole picture is shown, which also avoids dividing by a zero size.
    if (!r || !map || map->size <= 0) return Vec4(0, 0, 1, 1);
    const float radius = r->worldRadius / std::max(r->zoom, 1e-3f);
    const Vec3 c = r->viewCenter();
    // The vertical fraction is measured down from the north edge, hence maxZ minus the view's top.
    // With minX -500, maxZ 500, size 1000, centre 0 and radius 150, the result is 0.35, 0.35, 0.3,
    // 0.3.
    return Vec4((c.x - radius - map->minX) / map->size, (map->maxZ - (c.z + radius)) / map->size,
                2 * radius / map->size, 2 * radius / map->size);
}

std::shared_ptr<Sprite> MinimapWidget::SpriteFor(const std::string& name) const {
    for (const IconSprite& s : iconSprites) {
        if (s.name == name) return s.sprite;
    }
    return nullptr;
}

Image* MinimapWidget::IconAt(std::size_t i) {
    // A slot whose image has been destroyed falls through and gets a new copy.
    if (i < icons_.size() && icons_[i]) return icons_[i].get();
    if (!iconTemplate || !iconLayer) return nullptr;
    GameObject* copy = Instantiate(iconTemplate->gameObject(), iconLayer->transform());
    if (!copy) return nullptr;
    copy->hideInHierarchy = true;
    // The copies are rebuilt at run time, so they stay out of saved scenes.
    copy->dontSave = true;
    auto* image = copy->GetComponent<Image>();
    if (i >= icons_.size()) icons_.resize(i + 1);
    icons_[i] = image;
    return image;
}

void MinimapWidget::LateUpdate() {
    MinimapRenderer* r = view();
    if (!r) return;
    if (mapImage) mapImage->uvRect = ViewUvRect();
    // Reset before the layer check, so that a widget without an icon layer reports no icons.
    visible_ = 0;
    if (!iconLayer) return;
    const Vec2 half = iconLayer->rectSize() * 0.5f;
    for (const MinimapRenderer::Icon& ic : r->Icons()) {
        Image* image = IconAt(static_cast<std::size_t>(visible_));
        // Stopping here keeps the used slots contiguous from 0, which the hiding loop below
        // depends on.
        if (!image) break;
        ++visible_;
        GameObject* go = image->gameObject();
        if (!go->activeSelf()) go->SetActive(true);
        image->sprite = SpriteFor(ic.icon);
        image->color = ic.color;
        if (auto* rt = go->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = Vec2(0.5f, 0.5f);
            // Map positions run from -1 to 1 about the centre, so half the layer's size converts
            // them: 0.5 on a layer 200 wide is 50 units right.
            rt->anchoredPosition = Vec2(ic.mapPosition.x * half.x, ic.mapPosition.y * half.y);
            rt->sizeDelta = Vec2(iconSize * ic.size);
        }
        // The view turns clockwise; the interface turns counter-clockwise.
        go->transform()->SetLocalEulerAngles(Vec3(0, 0, -ic.rotation));
        // Later markers draw on top.
        go->transform()->SetSiblingIndex(visible_ - 1);
    }
    // Surplus images from a busier frame are hidden, not destroyed, and serve again when more
    // markers appear.
    for (std::size_t i = static_cast<std::size_t>(visible_); i < icons_.size(); ++i) {
        if (icons_[i] && icons_[i]->gameObject()->activeSelf()) icons_[i]->gameObject()->SetActive(false);
    }
}

}  // namespace platform

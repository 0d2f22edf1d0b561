/*
 * Turns the active markers into a sorted list of icons for one square view of the world. Icons()
 * projects each marker through WorldToMap, which scales by zoom and turns by viewRotation, then
 * applies clamping and highlight effects. The highlight list is this view's own, though
 * IsHighlighted also consults the view in highlightsFrom. Update drops dead highlights and
 * advances the pulse that Icons() reads.
 */
#include "platform/minimap/MinimapRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void MinimapRenderer::Highlight(MinimapItem* item) {
    if (!item) {
        Log::Warning("MinimapRenderer: Highlight called without an item");
        return;
    }
    if (HighlightedHere(item)) return;
    highlighted_.emplace_back(item);
}

void MinimapRenderer::RemoveHighlight(MinimapItem* item) {
    if (!item) return;
    // References whose item has been destroyed are swept out along with the requested one.
    std::erase_if(highlighted_, [item](const Ref<MinimapItem>& r) { return !r || r.get() == item; });
}

void MinimapRenderer::ClearHighlights() {
    highlighted_.clear();
}

bool MinimapRenderer::HighlightedHere(const MinimapItem* item) const {
    for (const auto& r : highlighted_) {
        if (r.get() == item) return true;
    }
    return false;
}

bool MinimapRenderer::IsHighlighted(const MinimapItem* item) const {
    if (!item) return false;
    // One level only, so that two views naming each other cannot loop.
    const MinimapRenderer* other = highlightsFrom.get();
    return HighlightedHere(item) || (other && other->HighlightedHere(item));
}

std::vector<MinimapItem*> MinimapRenderer::highlightedItems() const {
    std::vector<MinimapItem*> out;
    for (const auto& r : highlighted_) {
        if (r) out.push_back(r.get());
    }
    return out;
}

Vec3 MinimapRenderer::viewCenter() const {
    return target ? target->position() : centerPosition;
}

float MinimapRenderer::viewRotation() const {
    if (!rotateWithTarget || !target) return 0;
    const Vec3 f = target->forward();
    // A target facing straight up or down gives no heading, so the map falls back to north up.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0;
    return std::atan2(f.x, f.z) * kRad2Deg;
}

Vec2 MinimapRenderer::WorldToMap(const Vec3& world) const {
    // The lower bound keeps a zero or negative zoom from dividing by zero or flipping the map. At
    // worldRadius 150, zoom 2 leaves a radius of 75.
    const float radius = worldRadius / std::max(zoom, 1e-3f);
    const Vec3 c = viewCenter();
    // World x runs right and z forward on an unrotated map.
    Vec2 d{world.x - c.x, world.z - c.z};
    const float a = viewRotation() * kDeg2Rad;
    if (a != 0) {
        const float cs = std::cos(a), sn = std::sin(a);
        // Turning counter-clockwise by the heading brings the target's forward to the top: with
        // heading 90, an offset of (1, 0) becomes (0, 1).
        d = Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    return d / std::max(radius, 1e-3f);
}

std::vector<MinimapRenderer::Icon> MinimapRenderer::Icons() const {
    std::vector<Icon> out;
    const float rot = viewRotation();
    for (MinimapItem* item : MinimapItem::ActiveItems()) {
        if (!item->isActiveAndEnabled()) continue;
        Icon ic;
        ic.item = item;
        ic.worldPosition = item->worldPosition();
        ic.mapPosition = WorldToMap(ic.worldPosition);
        ic.highlighted = IsHighlighted(item);
        // The view is square, so the larger of the two coordinates decides whether a marker is
        // outside.
        const float extent = std::max(std::abs(ic.mapPosition.x), std::abs(ic.mapPosition.y));
        if (extent > 1) {
            if (!ic.highlighted && !item->clampToBorder) continue;
            // Dividing both coordinates by the same number keeps the direction from the centre:
            // (2, 0.5) becomes (1, 0.25), on the right edge.
            ic.mapPosition /= extent;
            ic.onBorder = true;
        }
        ic.icon = item->icon;
        ic.color = item->color;
        if (ic.highlighted) {
            const Color& h = item->highlightColor;
            // Alpha swings between 60% and 100% of the highlight colour's own, so the marker never
            // fades out completely.
            ic.color = Color{h.r, h.g, h.b, h.a * (0.6f + 0.4f * pulse_)};
        }
        ic.size = item->size * (ic.highlighted ? 1.0f + 0.25f * pulse_ : 1.0f);
        // Subtracting the map's turn makes the arrow relative to the view: a heading of 90 on a
        // map turned by 90 points straight up.
        ic.rotation = item->rotateWithObject ? item->heading() - rot : 0;
        ic.order = item->order;
        out.push_back(std::move(ic));
    }
    // Stability matters: markers equal in both keys keep the order of ActiveItems, so overlapping
    // icons don't swap places between frames.
    std::stable_sort(out.begin(), out.end(), [](const Icon& a, const Icon& b) {
        if (a.order != b.order) return a.order < b.order;
        return !a.highlighted && b.highlighted;
    });
    return out;
}

void MinimapRenderer::Update() {
    // Highlights of destroyed items go away with them.
    std::erase_if(highlighted_, [](const Ref<MinimapItem>& r) { return !r; });
    pulseTime_ += Time::unscaledDeltaTime() * pulseSpeed;
    // Only the fraction of a cycle is kept, 1.25 becoming 0.25, which leaves the sine unchanged
    // and stops the float from losing precision in long sessions.
    pulseTime_ -= std::floor(pulseTime_);
    pulse_ = 0.5f + 0.5f * std::sin(pulseTime_ * 6.2831853f);
}

void MinimapRenderer::Fields(FieldList<MinimapRenderer>& f) {
    f("target", &MinimapRenderer::target);
    f("centerPosition", &MinimapRenderer::centerPosition);
    f("worldRadius", &MinimapRenderer::worldRadius);
    f("zoom", &MinimapRenderer::zoom);
    f("rotateWithTarget", &MinimapRenderer::rotateWithTarget);
    f("corner", &MinimapRenderer::corner);
    f("screenSize", &MinimapRenderer::screenSize);
    f("pulseSpeed", &MinimapRenderer::pulseSpeed);
    f("highlightsFrom", &MinimapRenderer::highlightsFrom);
}

CD_COMPONENT(MinimapRenderer);

}  // namespace platform

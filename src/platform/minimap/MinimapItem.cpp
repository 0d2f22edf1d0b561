/*
 * Markers enlist themselves in one shared list that map views walk, and read position and heading
 * from their transform on every call. OnEnable adds the item and OnDisable takes it out; the
 * destructor repeats the removal so that the list keeps no pointer to a dead item.
 */
#include "platform/minimap/MinimapItem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

namespace {
std::vector<MinimapItem*>& Registry() {
    static std::vector<MinimapItem*> items;
    return items;
}
}  // namespace

Vec3 MinimapItem::worldPosition() const {
    return transform()->position();
}

float MinimapItem::heading() const {
    const Vec3 f = transform()->forward();
    // A forward vector that is almost vertical has no usable direction on the ground, so it counts
    // as north.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0;
    float deg = std::atan2(f.x, f.z) * kRad2Deg;
    // atan2 also gives negative angles: facing west, -90 becomes 270.
    if (deg < 0) deg += 360;
    return deg;
}

const std::vector<MinimapItem*>& MinimapItem::ActiveItems() {
    return Registry();
}

MinimapItem::~MinimapItem() {
    OnDisable();
}

void MinimapItem::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void MinimapItem::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void MinimapItem::Fields(FieldList<MinimapItem>& f) {
    f("icon", &MinimapItem::icon);
    f("color", &MinimapItem::color);
    f("highlightColor", &MinimapItem::highlightColor);
    f("size", &MinimapItem::size);
    f("rotateWithObject", &MinimapItem::rotateWithObject);
    f("clampToBorder", &MinimapItem::clampToBorder);
    f("order", &MinimapItem::order);
}

CD_COMPONENT(MinimapItem);

}  // namespace platform

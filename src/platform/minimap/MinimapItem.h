#pragma once
// A marker on the minimap: the scene object it sits on gives the world position, the item gives the
// icon and colour. Only items on active objects are drawn; switching a marker means (de)activating
// its object.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class FieldList;

class MinimapItem : public Component {
public:
    std::string icon;         // sprite name the HUD draws
    Color color{1, 1, 1, 1};  // tint of the icon
    Color highlightColor{1, 0.85f, 0.1f, 1};
    float size = 1;                 // icon scale on the map
    bool rotateWithObject = false;  // the icon turns with the object's heading (the player's arrow)
    bool clampToBorder = false;     // stays on the map's edge when out of view (targets, jobs)
    int order = 0;                  // higher draws on top

    Vec3 worldPosition() const;
    // Heading of the object in degrees about world up, 0 along +z, clockwise seen from above.
    float heading() const;

    // Items on active objects, in the order they were enabled.
    static const std::vector<MinimapItem*>& ActiveItems();

    ~MinimapItem() override;

    void OnEnable() override;
    void OnDisable() override;
    static void Fields(FieldList<MinimapItem>& f);
};

}  // namespace platform

#pragma once
// The minimap's model: a square window of the world centred on a target (usually the player), the
// markers inside it and which of them are highlighted. The HUD renderer draws Icons() in a corner of
// the screen; nothing here touches the GPU.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/minimap/MinimapItem.h"

namespace platform {

template <class T>
class FieldList;

enum class MinimapCorner { TopLeft, TopRight, BottomLeft, BottomRight };

template <>
struct EnumInfo<MinimapCorner> {
    static constexpr const char* name = "MinimapCorner";
    static constexpr std::pair<MinimapCorner, const char*> entries[] = {
        {MinimapCorner::TopLeft, "TopLeft"},
        {MinimapCorner::TopRight, "TopRight"},
        {MinimapCorner::BottomLeft, "BottomLeft"},
        {MinimapCorner::BottomRight, "BottomRight"},
    };
};

class MinimapRenderer : public Component {
public:
    Ref<Transform> target;  // centre of the view; none: `centerPosition`
    Vec3 centerPosition{0, 0, 0};
    float worldRadius = 150;        // metres from the centre to the map's edge at zoom 1
    float zoom = 1;                 // 2 shows half the distance, twice as large
    bool rotateWithTarget = false;  // the map turns so the target's heading points up
    MinimapCorner corner = MinimapCorner::TopRight;
    float screenSize = 0.28f;  // side of the map as a fraction of the screen height
    float pulseSpeed = 2;      // highlight pulses per second
    // Another view whose highlights this one shows too (the big map beside the minimap).
    Ref<MinimapRenderer> highlightsFrom;

    // What the HUD draws for one marker.
    struct Icon {
        Ref<MinimapItem> item;
        Vec3 worldPosition{0};
        Vec2 mapPosition{0};  // -1..1 from the centre; x right, y up (the view's forward)
        std::string icon;
        Color color;
        float size = 1;
        float rotation = 0;  // degrees, clockwise on the map
        bool highlighted = false;
        bool onBorder = false;  // outside the view, drawn clamped to the edge
        int order = 0;
    };

    // Marks an item (a job's pick-up point, the ball); it is drawn in its highlight colour, pulsing, and
    // kept on the map's edge while out of view. Highlighting twice keeps one mark.
    void Highlight(MinimapItem* item);
    void RemoveHighlight(MinimapItem* item);
    void ClearHighlights();
    bool IsHighlighted(const MinimapItem* item) const;
    std::vector<MinimapItem*> highlightedItems() const;

    Vec3 viewCenter() const;
    // Degrees the map is turned (the target's heading when rotateWithTarget, else 0).
    float viewRotation() const;
    Vec2 WorldToMap(const Vec3& world) const;

    // Visible markers, drawn in this order (low `order` first, highlighted last within an order).
    std::vector<Icon> Icons() const;
    // 0..1, for the highlight's pulse.
    float pulse() const { return pulse_; }

    void Update() override;
    static void Fields(FieldList<MinimapRenderer>& f);

private:
    bool HighlightedHere(const MinimapItem* item) const;
    std::vector<Ref<MinimapItem>> highlighted_;
    float pulseTime_ = 0;
    float pulse_ = 0;
};

}  // namespace platform

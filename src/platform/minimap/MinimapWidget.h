#pragma once
// Draws a minimap view in the interface: the part of the world's picture round the view's centre in the
// map image, and one image per visible marker in the icon layer, placed, turned, tinted and sized as the
// view says. The picture stays north up. A self-contained HUD piece: give it a renderer (or put one on
// the same object), the map asset and the two images.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/minimap/MinimapMap.h"

namespace platform {

class Image;
class MinimapRenderer;
class RectTransform;

class MinimapWidget : public Component {
public:
    struct IconSprite {
        std::string name;  // a marker's `icon`
        std::shared_ptr<Sprite> sprite;
        static void Fields(FieldList<IconSprite>& f);
    };

    Ref<MinimapRenderer> renderer;  // empty: the one on this object
    std::shared_ptr<MinimapMap> map;
    Ref<Image> mapImage;           // shows the picture; its uvRect follows the view
    Ref<RectTransform> iconLayer;  // the markers' area, centred on the view
    Ref<Image> iconTemplate;       // copied for each marker (kept inactive)
    std::vector<IconSprite> iconSprites;
    float iconSize = 26;  // canvas units for a marker of size 1
    // Follows the object tagged "Player" when the renderer has no target and no fixed centre.
    bool followPlayer = true;

    // The part of the picture the view covers: left, top, width, height as fractions.
    Vec4 ViewUvRect() const;
    // Markers drawn in the last update, in drawing order.
    const std::vector<Ref<Image>>& icons() const { return icons_; }
    int visibleIconCount() const { return visible_; }

    void Start() override;
    void LateUpdate() override;
    static void Fields(FieldList<MinimapWidget>& f);

private:
    MinimapRenderer* view() const;
    std::shared_ptr<Sprite> SpriteFor(const std::string& name) const;
    Image* IconAt(std::size_t i);

    std::vector<Ref<Image>> icons_;
    int visible_ = 0;
};

}  // namespace platform

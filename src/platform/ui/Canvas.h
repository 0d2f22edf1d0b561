#pragma once
// The root of a UI tree. It covers the whole screen and scales its content from a reference resolution,
// so panels designed for 1280 x 720 keep their proportions on any screen.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

template <class T>
class FieldList;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    // 0 follows the screen width, 1 the height; in between blends the two on a log scale.
    float matchWidthOrHeight = 0.5f;
    // Higher draws on top and gets the pointer first.
    int sortingOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The whole screen in canvas units (origin bottom left, y up).
    CanvasRect canvasRect() const;
    // True when no canvas sits above this one; nested canvases are part of their root's tree.
    bool isRootCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldList<Canvas>& f);
};

}  // namespace platform

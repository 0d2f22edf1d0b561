/*
 * Computes the scale between screen pixels and the canvas's own units, and keeps the canvas
 * registered with UIService while it is enabled. The screen size is read on every call, so no
 * cached scale has to be refreshed.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UIService.h"

namespace platform {

void Canvas::Fields(FieldList<Canvas>& f) {
    f("referenceResolution", &Canvas::referenceResolution);
    f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f("sortingOrder", &Canvas::sortingOrder);
}
CD_COMPONENT(Canvas);

float Canvas::scaleFactor() const {
    // A broken reference size falls back to one pixel per unit rather than dividing by zero.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
    const float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms averages the ratios geometrically: a screen twice the reference width
    // and equal in height gives 1 and 0, and a match of 0.5 yields about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

CanvasRect Canvas::canvasRect() const {
    const float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    Engine::Get().Service<UIService>();
}

void Canvas::OnEnable() {
    Engine::Get().Service<UIService>().AddCanvas(this);
}

void Canvas::OnDisable() {
    // The lookup can give null, and then there is no registration to undo.
    if (auto* ui = Engine::Get().FindService<UIService>()) ui->RemoveCanvas(this);
}

}  // namespace platform

/*
 * Gives two line renderers two points each, then places their ends every frame on pointA and
 * pointB, and on pointC and pointD, so the lines follow objects that move.
 */
#include "traffic/DrawLines.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/LineRenderer.h"

namespace game {

using namespace platform;

void DrawLines::Fields(FieldList<DrawLines>& f) {
    f("pointA", &DrawLines::pointA);
    f("pointB", &DrawLines::pointB);
    f("pointC", &DrawLines::pointC);
    f("pointD", &DrawLines::pointD);
    f("lineRenderer1", &DrawLines::lineRenderer1);
    f("lineRenderer2", &DrawLines::lineRenderer2);
}
CD_COMPONENT(DrawLines);

void DrawLines::Start() {
    for (LineRenderer* l : {lineRenderer1.get(), lineRenderer2.get()}) {
        if (!l) continue;
        l->SetPositionCount(2);
        l->startWidth = l->endWidth = 0.1f;
    }
}

void DrawLines::Update() {
    // Each line stands alone: a missing renderer or end point skips that line and leaves the other
    // working. The count test keeps indices 0 and 1 within the line's points.
    auto span = [](LineRenderer* l, GameObject* a, GameObject* b) {
        if (!l || !a || !b || l->positionCount() < 2) return;
        l->SetPosition(0, a->transform()->position());
        l->SetPosition(1, b->transform()->position());
    };
    span(lineRenderer1.get(), pointA.get(), pointB.get());
    span(lineRenderer2.get(), pointC.get(), pointD.get());
}

}  // namespace game

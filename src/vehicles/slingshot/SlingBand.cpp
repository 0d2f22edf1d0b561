/*
 * Sets the line's two points again each frame, in LateUpdate so that movement made in that frame's
 * Update is already in them.
 */
#include "vehicles/slingshot/SlingBand.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/LineRenderer.h"

namespace game {

using namespace platform;

void SlingBand::Fields(FieldList<SlingBand>& f) {
    f("from", &SlingBand::from);
    f("to", &SlingBand::to);
    f("line", &SlingBand::line);
}
CD_COMPONENT(SlingBand);

void SlingBand::Start() {
    if (!line) line = GetComponent<LineRenderer>();
}

void SlingBand::LateUpdate() {
    LineRenderer* l = line.get();
    if (!l || !from || !to) return;
    // The points are world positions, so the line must not take them as local.
    l->useWorldSpace = true;
    l->SetPositions({from->position(), to->position()});
}

}  // namespace game

#include "frame/scenes/UITurnOnOff.h"

#include "frame/scenes/SceneTransition.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

CD_COMPONENT(UITurnOnOff);

void UITurnOnOff::Fields(FieldList<UITurnOnOff>& f) {
    f("canvasGroups", &UITurnOnOff::canvasGroups);
}

void UITurnOnOff::Start() {
    // Inside the normal flow the transition shows the panels when it ends; played alone, they show now.
    CanvasGroups(SceneTransition::instance() == nullptr);
}

void UITurnOnOff::CanvasGroups(bool value) {
    for (const auto& group : canvasGroups) ui::SetVisibleAndInteractable(group.get(), value);
    Trace::Write("scene", {{"event", value ? "interface-shown" : "interface-hidden"},
                           {"scene", gameObject()->scene() ? gameObject()->scene()->name : ""}});
}

}  // namespace game

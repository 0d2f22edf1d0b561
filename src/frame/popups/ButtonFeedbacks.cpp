/*
 * Switches the outline on at pointer down and off at pointer up, with OnEnable clearing what a
 * missed release left behind.
 */
#include "frame/popups/ButtonFeedbacks.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(ButtonFeedbacks);

void ButtonFeedbacks::Fields(FieldList<ButtonFeedbacks>& f) {
    f("outLine", &ButtonFeedbacks::outLine);
}

void ButtonFeedbacks::OnEnable() {
    if (outLine) outLine->SetActive(false);
}

void ButtonFeedbacks::OnPointerDown(const PointerEventData&) {
    if (outLine) outLine->SetActive(true);
}

void ButtonFeedbacks::OnPointerUp(const PointerEventData&) {
    // A release that arrives while the component is disabled is ignored; OnEnable clears the
    // outline later.
    if (isActiveAndEnabled() && outLine) outLine->SetActive(false);
}

}  // namespace game

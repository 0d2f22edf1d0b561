/*
 * Slides a text panel by YValue, holds it, then slides it back and deactivates it. PlayPopUp
 * chains the two moves through completion callbacks, so with the default values a message takes 2
 * s out, 2 s waiting and 2 s back.
 */
#include "frame/popups/PopUpUI.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

CD_COMPONENT(PopUpUI);

void PopUpUI::Fields(FieldList<PopUpUI>& f) {
    f("pop", &PopUpUI::pop);
    f("PopText", &PopUpUI::PopText);
    f("YValue", &PopUpUI::YValue);
    f("duration", &PopUpUI::duration);
    f("delay", &PopUpUI::delay);
}

void PopUpUI::PlayPopUp(const std::string& text) {
    if (PopText) PopText->text = text;
    if (!pop) return;
    pop->SetActive(true);
    // Both slides share this id, so a message still moving is stopped before a new one takes over
    // the same transform.
    Tweens::Kill(popAnimatinId, false);
    Transform* t = pop->transform();
    // No rest position: a message asked for mid-slide starts from wherever the panel is.
    Tweens::MoveY(t, t->position().y + YValue, duration)
        .SetEase(Ease::OutSine)
        .SetId(popAnimatinId)
        .OnComplete([this, t] {
            Tweens::MoveY(t, t->position().y - YValue, duration)
                .SetDelay(delay)
                .SetId(popAnimatinId)
                .OnComplete([this] {
                    if (pop) pop->SetActive(false);
                });
        });
}

}  // namespace game

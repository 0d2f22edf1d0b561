/*
 * Shows a button while the player is inside the trigger and opens the shop panel when it is
 * clicked. The panel's child order is a fixed contract: child 0 is switched off and child 1 on.
 */
#include "economy/purchases/PurchaseZone.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace game {

using namespace platform;

CD_COMPONENT(PurchaseZone);

void PurchaseZone::Fields(FieldList<PurchaseZone>& f) {
    f("PurchaseTransformAnchor", &PurchaseZone::PurchaseTransformAnchor);
    f("PurchasePointButton", &PurchaseZone::PurchasePointButton);
}

void PurchaseZone::Start() {
    if (PurchasePointButton) {
        if (auto* b = PurchasePointButton->GetComponent<Button>())
            b->onClick.Add(this, &PurchaseZone::PurchasePointButtonClick);
    }
}

// Other colliders, such as those of vehicles or characters without the "Player" tag, leave the
// button alone.
void PurchaseZone::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && PurchasePointButton) PurchasePointButton->SetActive(true);
}

void PurchaseZone::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && PurchasePointButton)
        PurchasePointButton->SetActive(false);
}

void PurchaseZone::PurchasePointButtonClick() {
    if (PurchasePointButton) PurchasePointButton->SetActive(false);
    Transform* root = PurchaseTransformAnchor.get();
    if (!root) return;
    root->gameObject()->SetActive(true);
    // The buy screen can still be active from the last visit, because ClosePurchaseMenu hides only
    // the root. Switching it off here makes the shop open on the list.
    if (root->childCount() > 0) root->GetChild(0)->gameObject()->SetActive(false);
    if (root->childCount() > 1) root->GetChild(1)->gameObject()->SetActive(true);
}

}  // namespace game

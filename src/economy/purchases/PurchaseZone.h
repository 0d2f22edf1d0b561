#pragma once
// The place in front of a shop: standing in it shows the HUD button that opens the shop's list.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class PurchaseZone : public platform::Component {
public:
    platform::Ref<platform::Transform> PurchaseTransformAnchor;  // the shop panel's root
    platform::Ref<platform::GameObject> PurchasePointButton;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void PurchasePointButtonClick();

    static void Fields(platform::FieldList<PurchaseZone>& f);
};

}  // namespace game

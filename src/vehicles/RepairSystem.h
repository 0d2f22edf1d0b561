#pragma once
// A repair point: opens the vehicle HUD's repair offer at the point's price, or the on-foot notice.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class VehicleUI;

class RepairSystem : public platform::Component {
public:
    platform::Ref<VehicleUI> repairUI;

    void LoadUI(int cost);
    void NoVehicleUI();
    void UnLoadUI();

    static void Fields(platform::FieldList<RepairSystem>& f);
};

}  // namespace game

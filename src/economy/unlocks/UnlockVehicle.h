#pragma once
// A vehicle for sale: the parked vehicle cannot be entered (its enter area is off) until the player pays
// at this point. The purchase is saved under VehicleName; from then on the point's parent, the for-sale
// marker, is gone and the vehicle's enter area stays on, also after a restart.
#include <cstdint>
#include <string>

#include "arenas/EntryTrigger.h"
#include "platform/core/Sequence.h"

namespace game {

class UnlockVehicle : public EntryTrigger {
public:
    static constexpr float kStartDelay = 1;

    std::string VehicleName;  // save key and stored value
    std::int32_t Cash = 0;    // the price
    platform::Ref<platform::GameObject> vehicleArea;
    // What the offer calls the vehicle ("Buy this <DisplayName>?"); VehicleName when empty.
    std::string DisplayName;

    void Start() override;
    void OnClick();
    std::string OfferText() const;

    static void Fields(platform::FieldList<UnlockVehicle>& f);

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    platform::Sequence StartUp();
    void Unlock();
    void ForgetLockedVehicle();
};

}  // namespace game

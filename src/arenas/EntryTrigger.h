#pragma once
// Base of the city's zones that react to the player arriving on foot or in a vehicle of a kind the zone
// takes (job pick-up and drop-off points, unlock points, shop doors). The base keeps the trigger
// bookkeeping, the vehicle-kind filter and the speed limit, and follows the player getting into and out of
// vehicles while inside; subclasses fill in the hooks.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class DriveVehicles;

class EntryTrigger : public platform::Component {
public:
    bool AnyVehicle = false;
    bool isBus = false;
    bool isAuto = false;
    bool twoWheeler = false;
    bool applySpeedLimit = true;
    // Compared with the squared speed (m²/s²): 120 is about 10.95 m/s.
    float speedLimit = 120;

    platform::Ref<DriveVehicles> _driveVehicles;  // the player's driving action while inside
    bool isSubscribed = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    // Drops the vehicle listeners; the player stays known (no OnExit). Subclasses call this first.
    void OnDisable() override;

    void HandleOnEnterVehicle();
    void HandleOnExitVehicle();

    // Whether the zone takes the vehicle the player is driving now.
    bool AcceptsVehicle(const DriveVehicles& driveVehicles) const;

    static void Fields(platform::FieldList<EntryTrigger>& f);

protected:
    EntryTrigger() = default;

    virtual void EnterOnFoot() {}
    // On foot, or in a vehicle of a kind the zone does not take.
    virtual void OnVehicleNotDriving() {}
    // In a vehicle the zone takes, below the speed limit (or got into any vehicle while inside).
    virtual void OnVehicleDriving(DriveVehicles* /*driveVehicles*/) {}
    virtual void OnEnter() {}
    virtual void OnExit() {}

private:
    void Unsubscribe();
};

}  // namespace game

#pragma once
// What an activity with an accept-or-decline entrance (the football arena, each stunt) offers its
// BeginStunt zone.
namespace game {

class DriveVehicles;

class IBeginStunt {
public:
    virtual ~IBeginStunt() = default;
    // true: the player has no suitable vehicle; the warning shows instead of the accept buttons.
    virtual void InfoPlayerNoVehicle(bool value) = 0;
    // Shows the activity's offer.
    virtual void StartStunt() = 0;
    // Hides the offer.
    virtual void ExitStunt() = 0;
    virtual void SetDriveVehicles(DriveVehicles* driveVehicle) = 0;
    virtual void UnSetDriveVehicles() = 0;
};

}  // namespace game

#pragma once
// A passenger drop-off point, lit on the minimap while a job runs. Driving the job vehicle slowly into it
// lets the passengers out and pays 100 cash through the win effect.
#include <vector>

#include "arenas/EntryTrigger.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"

namespace platform {
class KitCharacter;
class MinimapItem;
class MinimapRenderer;
}  // namespace platform

namespace game {

class OptionPopUp;

class DropPointTrigger : public EntryTrigger {
public:
    static constexpr int kReward = 100;

    std::vector<platform::Ref<platform::KitCharacter>> Passengers;  // the person let out per seat
    std::vector<platform::Ref<platform::Transform>> positions;      // not read
    platform::Event<> OnDropEnter;
    platform::Ref<OptionPopUp> popUp;
    platform::Ref<platform::MinimapRenderer> minimapRenderer;
    platform::Ref<platform::MinimapItem> dropItem;  // this point's marker

    DropPointTrigger();

    void OnEnable() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<DropPointTrigger>& f);

protected:
    void OnVehicleDriving(DriveVehicles* driveVehicles) override;
    void OnVehicleNotDriving() override {}
    void OnExit() override;

private:
    platform::Sequence OnEnableDelay();
};

}  // namespace game

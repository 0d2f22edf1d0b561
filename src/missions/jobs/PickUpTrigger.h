#pragma once
// A passenger pick-up point: a few people wait at it, marked on the minimap. Driving a vehicle of a kind
// the zone takes slowly into it boards them (unless the player is wanted); a point whose people were all
// hurt closes silently.
#include <string>
#include <vector>

#include "arenas/EntryTrigger.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"
#include "police/WantedStarSystem.h"

namespace platform {
class KitCharacter;
class MinimapItem;
class MinimapRenderer;
}  // namespace platform

namespace game {

class OptionPopUp;

class PickUpTrigger : public EntryTrigger {
public:
    std::vector<platform::Ref<platform::Transform>> positions;      // where the people stand
    std::vector<platform::Ref<platform::KitCharacter>> Passengers;  // a template per standing place
    platform::Event<DriveVehicles*> OnPickUpEnter;
    platform::Event<> OnPassengersDeath;
    // One entry per person made, in order: non-zero while the seat is taken, 0 once hurt.
    std::vector<int> passengerIndex;
    std::string notifyUnavailable;
    std::string OnWantedText;
    float middleTextSize = 69;
    std::vector<platform::Ref<platform::KitCharacter>> passengers;  // the people waiting now
    platform::Ref<OptionPopUp> popUp;
    platform::Ref<platform::MinimapRenderer> minimapRenderer;
    platform::Ref<platform::MinimapItem> pickUp;  // this point's marker
    int activePassengers = 0;
    bool isWanted = false;
    platform::Ref<WantedStarSystem> wantedStarSystem;  // the wanted level's, taken before the first frame

    // A waiting person at this place in `passengers` was hurt.
    void SetPassengers(int index);
    void DestroyPassengers();
    void OnWanted(WantedStarSystem* sender, OnAddWantedStarEventArgs args);
    void OnUnWanted(WantedStarSystem* sender);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<PickUpTrigger>& f);

protected:
    void OnVehicleDriving(DriveVehicles* driveVehicles) override;
    void OnVehicleNotDriving() override;
    void OnExit() override;

private:
    platform::Sequence SetEvents();
    void ShowMessage(const std::string& text);
    void OnPersonHurt(platform::KitCharacter* person);
    bool subscribedToWanted_ = false;
};

}  // namespace game

#pragma once
// The entry bookkeeping of a course's checkpoints and finish: a collider with the driving component that
// comes in arms the trigger, the next step it stays inside gives one result, and the player leaving
// re-arms it and closes the course's notice.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class CheckpointsSystem;
class DriveVehicles;

class CourseTrigger : public platform::Component {
public:
    platform::Ref<CheckpointsSystem> checkPointSystem;
    bool isPlayerEnteredInsideTrigger = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

protected:
    template <class T>
    static void TriggerFields(platform::FieldList<T>& f) {
        f("checkPointSystem", &T::checkPointSystem);
        f("isPlayerEnteredInsideTrigger", &T::isPlayerEnteredInsideTrigger);
    }
    // The one result of an entry, with a bike being ridden or not.
    virtual void OnBike(DriveVehicles& driveVehicles) = 0;
};

}  // namespace game

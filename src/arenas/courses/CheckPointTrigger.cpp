/*
 * Passes a bike's arrival on to the course: first the rider, so that the course knows which bike
 * to put back, then the checkpoint's id, which becomes the saved progress.
 */
#include "arenas/courses/CheckPointTrigger.h"

#include "arenas/courses/CheckpointsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

void CheckPointTrigger::Fields(FieldList<CheckPointTrigger>& f) {
    f("id", &CheckPointTrigger::id);
    TriggerFields(f);
}
CD_COMPONENT(CheckPointTrigger);

void CheckPointTrigger::OnBike(DriveVehicles& driveVehicles) {
    CheckpointsSystem* course = checkPointSystem.get();
    if (!course) return;
    course->SetDriveVehicles(&driveVehicles);
    course->SaveCheckPoint(id);
}

}  // namespace game

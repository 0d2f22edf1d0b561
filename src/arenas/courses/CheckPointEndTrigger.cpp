/*
 * Closes a course when a bike reaches the finish: it logs the end, queues the rating popup, pays
 * the price, ends the run and reports the activity. Without a course none of this happens, payment
 * included.
 */
#include "arenas/courses/CheckPointEndTrigger.h"

#include "arenas/courses/CheckpointsSystem.h"
#include "missions/progress/Missions.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/Analytics.h"
#include "services/UpdateNotification.h"

namespace game {

using namespace platform;

void CheckPointEndTrigger::Fields(FieldList<CheckPointEndTrigger>& f) {
    TriggerFields(f);
    f("price", &CheckPointEndTrigger::price);
}
CD_COMPONENT(CheckPointEndTrigger);

void CheckPointEndTrigger::OnBike(DriveVehicles& driveVehicles) {
    CheckpointsSystem* course = checkPointSystem.get();
    if (!course) return;
    Analytics::LogEvent(course->RampStuntEndEventName);
    // The sequence belongs to the notification object, so it does not depend on the finish, which
    // EndCheckPoints switches off.
    if (UpdateNotification* n = UpdateNotification::instance()) n->StartSequence(n->OpenRatePop(kRateDelay));
    if (OnWinEffect* win = OnWinEffect::instance()) win->OnWin("Completed: ", price, true);
    course->SetDriveVehicles(&driveVehicles);
    course->EndCheckPoints();
    Missions::ReportActivity("CourseFinished");
}

}  // namespace game

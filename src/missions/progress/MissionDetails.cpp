/*
 * Ties each member of a mission row to a text name for the platform's field system. The name is
 * separate from the member, so renaming a member in code need not change the name the data goes
 * by.
 */
#include "missions/progress/MissionDetails.h"

namespace game {

using namespace platform;

void MissionDetails::Fields(FieldList<MissionDetails>& f) {
    f("MissionIndex", &MissionDetails::MissionIndex);
    f("RewardPrice", &MissionDetails::RewardPrice);
    f("isCollected", &MissionDetails::isCollected);
    f("isCompleted", &MissionDetails::isCompleted);
    f("MissionCompleteImage", &MissionDetails::MissionCompleteImage);
    f("MissionCollectImage", &MissionDetails::MissionCollectImage);
    f("MissionPriceImage", &MissionDetails::MissionPriceImage);
    f("Title", &MissionDetails::Title);
    f("Activity", &MissionDetails::Activity);
    f("Target", &MissionDetails::Target);
}

}  // namespace game

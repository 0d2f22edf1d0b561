/*
 * Names the fields of a mission entry and of the list that holds the entries. The five entry names
 * also appear in MissionDetails, so both describe a mission in the same terms.
 */
#include "missions/progress/MissionListSo.h"

namespace game {

using namespace platform;

void MissionEntry::Fields(FieldList<MissionEntry>& f) {
    f("MissionIndex", &MissionEntry::MissionIndex);
    f("RewardPrice", &MissionEntry::RewardPrice);
    f("Title", &MissionEntry::Title);
    f("Activity", &MissionEntry::Activity);
    f("Target", &MissionEntry::Target);
}

void MissionListSo::Fields(FieldList<MissionListSo>& f) {
    f("missions", &MissionListSo::missions);
}

}  // namespace game

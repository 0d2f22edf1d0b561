#pragma once
// The one-time missions (assets/data/Missions.json): number, reward, title and what completes each.
// Activities report themselves through Missions::ReportActivity under the names used here; a mission
// whose activity is empty is completed by its own caller (the kill count, the stranger's car, the M82).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/DataAsset.h"

namespace game {

struct MissionEntry {
    std::int32_t MissionIndex = 0;
    std::int32_t RewardPrice = 0;
    std::string Title;
    std::string Activity;
    std::int32_t Target = 1;

    static void Fields(platform::FieldList<MissionEntry>& f);
};

class MissionListSo : public platform::DataAssetOf<MissionListSo> {
public:
    std::vector<MissionEntry> missions;

    static void Fields(platform::FieldList<MissionListSo>& f);
};

}  // namespace game

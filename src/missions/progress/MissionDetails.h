#pragma once
// One row of the mission list: its number, its reward, its stored state and the three images the row
// switches between (price label while open, collect button once completed, tick once collected).
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

struct MissionDetails {
    std::int32_t MissionIndex = 0;  // equals the mission's place in the list
    std::int32_t RewardPrice = 0;   // 0: no reward
    bool isCollected = false;
    bool isCompleted = false;
    platform::Ref<platform::GameObject> MissionCompleteImage;
    platform::Ref<platform::GameObject> MissionCollectImage;
    platform::Ref<platform::GameObject> MissionPriceImage;
    // From the mission list: what the row says, and the activity (and how many of it) that completes it.
    std::string Title;
    std::string Activity;
    std::int32_t Target = 1;

    static void Fields(platform::FieldList<MissionDetails>& f);
};

}  // namespace game

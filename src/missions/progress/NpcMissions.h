#pragma once
// The kill-count mission (mission 0): counts the people killed, kept in the preferences across runs, up
// to its target, and completes the mission once when the target is reached.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/data/Fields.h"

namespace game {

class NpcMissions : public platform::Component {
public:
    static constexpr std::int32_t kMissionIndex = 0;

    std::int32_t Count = 0;
    std::int32_t NpcKillCount = 8;  // the target

    void IncrementDeathCount();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<NpcMissions>& f);
};

}  // namespace game

#pragma once
// Stands in for the death screen until there is one: a few seconds after the player dies, the player is
// brought back to life on the nearest road (out of any vehicle, full health), so a death never leaves
// the player without a way on. The death screen takes over this job and this component goes.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class KitCharacter;
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class PlayerRespawn : public platform::Component {
public:
    // The folder of road paths to come back to (the city's traffic paths).
    platform::Ref<platform::Transform> roads;
    float respawnDelay = 4;  // seconds lying there, on the scaled clock
    float lift = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<PlayerRespawn>& f);

private:
    void OnPlayerDead();
    platform::Sequence BackOnTheRoad();
    platform::Ref<platform::KitCharacter> character_;
};

}  // namespace game

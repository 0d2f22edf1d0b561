#pragma once
// The safety net under the world: whatever got below the ground anyway (through a gap, a wall taken at
// speed) is put back on the nearest road, upright and still, facing along it. It watches the player, or
// the vehicle the player drives, which takes the player with it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DriveVehicles;

class FallRecovery : public platform::Component {
public:
    // The folder of road paths to come back to (the city's traffic paths).
    platform::Ref<platform::Transform> roads;
    // Below this height the player has left the world.
    float fallLimit = -8;
    // How high over the road the player or the vehicle is put down.
    float lift = 0.6f;

    // Puts the player (or the vehicle driven) back on the road now; false without a road to go to.
    bool Recover();

    void Start() override;
    void FixedUpdate() override;
    static void Fields(platform::FieldList<FallRecovery>& f);

private:
    platform::Transform* Watched() const;
    platform::Ref<DriveVehicles> drive_;
};

}  // namespace game

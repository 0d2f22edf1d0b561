#pragma once
// The police car's AI driver: the car-physics kit's chase driver with the crew hand-over. Once the car
// has caught up with its target and stopped (or stopped where the road ends nearest a target it cannot
// drive up to, or near the target behind something it cannot get round), its control goes off for good
// and a second later the crew gets out as officers on foot at the car's crew points.
#include <vector>

#include "platform/carkit/PhysicsCarAI.h"
#include "platform/core/Sequence.h"

namespace game {

class PoliceCarAI : public platform::PhysicsCarAI {
public:
    // Where officers appear when the crew gets out, in order.
    std::vector<platform::Ref<platform::Transform>> policeSpawnPositions;

    void ChaseNavigationStep(float distanceToTarget) override;
    void SpawnPolice(float distanceToTarget);
    platform::Sequence spawnPoliceDelay(float seconds);
    bool crewOut() const { return crewOut_; }

    static void Fields(platform::FieldList<PoliceCarAI>& f);

private:
    bool crewOut_ = false;
};

}  // namespace game

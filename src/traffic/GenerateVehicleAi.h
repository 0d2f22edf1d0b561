#pragma once
// Traffic on one long road: every half second it looks at the stretch of the road's path within reach of
// the player and keeps at most two AI cars on it, one entering at each end of the stretch. Cars that fall
// out of reach are destroyed; a car the player takes over is left to the player.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class GameObject;
class KitWaypointPath;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CarTransitionSetup;

class GenerateVehicleAi : public platform::Component {
public:
    float timeStep = 0.5f;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::KitWaypointPath> mountainWaypoints;
    std::vector<platform::Ref<platform::GameObject>>
        generateVehicleAis;                                 // the road's waypoints in path order
    std::vector<platform::Ref<CarTransitionSetup>> carAIs;  // templates
    float range = 100;
    std::vector<platform::Ref<platform::GameObject>> nearestWayPoints;
    platform::LayerMask DontSpawnOn = 0;
    // Slot 0: the car entering at the far end of the stretch; slot 1: the one entering at the near end.
    std::array<platform::Ref<CarTransitionSetup>, 2> storeCarAi;
    std::array<bool, 2> isSpawnedfirst{false, false};
    std::array<bool, 2> shouldSpawnLastWaypoint{false, false};
    int index1 = 0;
    int index2 = 1;

    platform::Sequence manualTimeUpdate();
    platform::Sequence generateVehicle();
    void SpawnVehicle(platform::GameObject* spawnPosition, platform::GameObject* nearestWayPoint,
                      platform::GameObject* nextWayPoint, platform::GameObject* positionRightPosition,
                      int index, bool shouldLastWaypoint);
    void RemoveCar(int index, bool shouldDestroy, bool shoudlSpawn);
    bool checkSpawnnableOnPoint(const platform::Vec3& position, float radius) const;

    void Start() override;
    static void Fields(platform::FieldList<GenerateVehicleAi>& f);

private:
    float DistanceToPlayer(const platform::GameObject* go) const;
    static bool ValidSlot(int index) { return index == 0 || index == 1; }
};

}  // namespace game

#pragma once
// Police cars after a wanted player: clones of the police car template placed at free spawn points
// round the player (on the nearest road when a road network is given), brought back close to a player
// who got more than 100 away a limited number of times (2n + 1 after the n-th star), destroyed when
// left more than 200 behind, which is how the player escapes; and the arrest of a player who sits still
// in a vehicle next to a police car for timerDuration seconds, once per scene.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "police/OverlapBoxCheck.h"
#include "police/WantedStarSystem.h"

namespace platform {
class GameObject;
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DriveVehicles;

class PoliceCarSpawner : public platform::Component {
public:
    // Raised once when the player is arrested.
    static inline platform::Event<> OnArrested;

    float captureRange = 10;
    OverlapBoxCheck CharacterCheck;  // run at a candidate spawn point: anything in the way?
    platform::Ref<platform::GameObject> playerPosition;
    platform::Ref<platform::Transform> spawnPositionOrigin;  // moved onto the player before each placement
    std::vector<platform::Ref<platform::Transform>> spawnTransform;  // its children, round it
    platform::Ref<platform::GameObject> carPrefab;
    float valueSpawnY = 2;
    std::vector<platform::Ref<platform::GameObject>> policeCars;
    platform::Ref<DriveVehicles> driveVehicles;  // the player's, found before the first frame
    std::int32_t maxPoliceRespawnRange = 1;      // catch-up moves left while not negative
    float timerDuration = 10;
    bool timerStarted = false;
    float elapsedTime = 0;
    bool functionExecuted = false;  // the arrest has happened
    // The roads (folder of lane paths): a spawn point is moved onto the nearest lane point within
    // roadSnapDistance, and the cars' drivers find their way along them.
    platform::Ref<platform::Transform> roads;
    float roadSnapDistance = 30;

    // True whenever a frame began without a police car; false once a car is placed.
    bool HasEscapedChase() const { return hasEscapedChase_; }
    void SpawnCar(std::int32_t count);
    // Removes the cars one by one and ends the catch-ups.
    void RemoveAllPoliceCar();
    void OnWantedLevelAdded(WantedStarSystem* sender, OnAddWantedStarEventArgs args);

    struct SpawnPose {
        platform::Vec3 position{0};
        platform::Quat rotation{1, 0, 0, 0};
    };
    void SetSpawnPositionsOrigin();
    // One spawn point at random, turned to face the player.
    SpawnPose GetSpawnPosition() const;
    void SetPositionInRange();
    void CoolDown();
    void CheckIfPlayerStuckCar();
    void Arrested();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<PoliceCarSpawner>& f);

private:
    platform::Sequence SpawnCars(std::int32_t count);
    platform::Sequence removeAllPoliceCars();
    platform::GameObject* PlaceCar(const SpawnPose& pose);
    platform::Vec3 PlayerPos() const;
    bool hasEscapedChase_ = false;
    platform::Ref<WantedStarSystem> listened_;
};

}  // namespace game

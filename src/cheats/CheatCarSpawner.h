#pragma once
// Probes the place a cheat vehicle would appear: it keeps itself spawnDistance metres in front of the
// followed object (the player), facing back at it, and after each physics step canSpawnCar says whether
// its trigger volume met nothing solid there. Vehicle entry volumes ("VehicleArea") and other triggers
// are empty space and do not count.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CheatCarSpawner : public platform::Component {
public:
    platform::Ref<platform::Transform> objectToFollow;
    float spawnDistance = 5;

    platform::Vec3 myPosition{0};
    platform::Vec3 myDirection{0, 0, 1};
    platform::Vec3 spawnPos{0};
    // Nothing solid overlapped the volume in the last physics step.
    bool canSpawnCar = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

    static void Fields(platform::FieldList<CheatCarSpawner>& f);

private:
    void Follow();
    void Blocks(const platform::Collider& other);
};

}  // namespace game

#pragma once
// Keeps the streets round the player filled with AI-driven cars from a fixed pool cloned once from the
// templates: cars are placed on the traffic paths' waypoints in a ring ahead of the player, driven by the
// character kit's vehicle AI, and taken back into the pool once they fall too far away or behind. A car the
// player takes over, or one that is wrecked, leaves the pool for good and a fresh clone takes its place.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class GameObject;
class KitVehicleAI;
class KitWaypointPath;
class KitHealth;
class Transform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CarTransitionSetup;

// How much traffic one quality level has.
struct TrafficsSettings {
    std::string graphics;
    int MaxSpawnCount = 0;
    int SpaceBetweenVehicles = 2;  // waypoint stride; below 1 is refused when the data is read
    static void Fields(platform::FieldList<TrafficsSettings>& f);
};

class TrafficManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> player;
    std::vector<::game::TrafficsSettings> TrafficsSettings;  // one entry per quality level 0..3
    int maxSpawnCount = 0;
    float MaxSpawnRadius = 160;
    float MinSpawnRadius = 60;
    std::vector<platform::Ref<platform::KitVehicleAI>> carAIs;  // templates: one pool car each
    std::vector<platform::Ref<platform::KitWaypointPath>> waypointPath;
    int SpaceBetweenVehicles = 2;  // not read: spaceBetweenVehicles is the live value
    int spaceBetweenVehicles = 2;
    float maskRadius = 3;
    platform::LayerMask SpawnLayerMask = ~0;
    float VehicleSpeed = 5;
    float reciprocalMaxSpawnCount = 5;
    std::vector<platform::Ref<platform::KitVehicleAI>> spawnedVehicles;
    std::vector<platform::Ref<platform::KitVehicleAI>> vehiclePool;
    int currentVehicle = 0;

    void SetupTrafficValues();
    void InitializePool();
    std::vector<platform::KitWaypointPath*> FindNearestWayPath() const;
    std::vector<platform::Transform*> GetNeareastWayPoints(const platform::KitWaypointPath& path,
                                                           bool onlyOutsidePoints) const;
    void SpawnVehicle(platform::Transform* spawnPoint, platform::KitWaypointPath* path);
    platform::KitVehicleAI* GetPooledVehicle(const platform::Vec3& position, const platform::Quat& rotation);
    void SetPlayerEnterEvents(platform::KitVehicleAI* car);
    void OnVehicelOut(platform::KitVehicleAI* car);
    bool CheckSpawnnableOnPoint(const platform::Vec3& position) const;

    bool IsSpawned(const platform::KitVehicleAI* car) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<TrafficManager>& f);

private:
    // The manager's listeners on one pool car, removed once the car leaves traffic.
    struct Subscription {
        platform::Ref<platform::KitVehicleAI> car;
        platform::Ref<CarTransitionSetup> transition;
        platform::Ref<platform::KitHealth> health;
        platform::ListenerToken enter = 0;
        platform::ListenerToken death = 0;
    };
    void Unsubscribe(const platform::KitVehicleAI* car);
    // Once a second into the run's trace: the cars on the road (x, z, speed) and the player.
    void WriteCensus() const;
    double nextCensus_ = 0;
    void Refill();
    void Recycle();
    platform::Vec3 PlayerForward() const;
    std::vector<Subscription> subscriptions_;
    bool warnedNoPlayer_ = false;
};

}  // namespace game

/*
 * Manages the police cars chasing the player, from spawning to removal. Update first moves distant
 * cars closer, then drops those that are lost, then runs the arrest timer. SpawnCar and
 * RemoveAllPoliceCar start sequences that spread their work over time, so policeCars can change
 * between their steps. Both spawning and catching up move the origin to the player, draw a random
 * pose and test it with CharacterCheck. maxPoliceRespawnRange is the budget of catch-up moves,
 * refilled when the wanted level rises.
 */
#include "police/PoliceCarSpawner.h"

#include <cmath>
#include <limits>

#include "platform/carkit/PhysicsCarAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "police/WantedLevelManager.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/RoadPoints.h"

namespace game {

using namespace platform;

namespace {
constexpr int kSpawnTries = 150;
constexpr int kCatchUpTries = 100;
constexpr float kCatchUpDistance = 100;
constexpr float kLostDistance = 200;
constexpr float kStillSpeedSq = 15;  // (units per second)^2: a vehicle slower than this stands still
constexpr float kSpawnInterval = 0.1f;
constexpr float kRemoveInterval = 0.2f;

// Ignores height, so a road point above or below still counts as near.
float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

CD_COMPONENT(PoliceCarSpawner);

void PoliceCarSpawner::Fields(FieldList<PoliceCarSpawner>& f) {
    f("captureRange", &PoliceCarSpawner::captureRange);
    f("CharacterCheck", &PoliceCarSpawner::CharacterCheck);
    f("playerPosition", &PoliceCarSpawner::playerPosition);
    f("spawnPositionOrigin", &PoliceCarSpawner::spawnPositionOrigin);
    f("spawnTransform", &PoliceCarSpawner::spawnTransform);
    f("carPrefab", &PoliceCarSpawner::carPrefab);
    f("valueSpawnY", &PoliceCarSpawner::valueSpawnY);
    f("driveVehicles", &PoliceCarSpawner::driveVehicles);
    f("maxPoliceRespawnRange", &PoliceCarSpawner::maxPoliceRespawnRange);
    f("timerDuration", &PoliceCarSpawner::timerDuration);
    f("roads", &PoliceCarSpawner::roads);
    f("roadSnapDistance", &PoliceCarSpawner::roadSnapDistance);
}

// References already set are kept; only empty ones are filled from the object tagged Player.
void PoliceCarSpawner::Start() {
    if (GameObject* player = Engine::Get().FindWithTag("Player")) {
        if (!playerPosition) playerPosition = player;
        if (!driveVehicles) driveVehicles = player->GetComponent<DriveVehicles>();
    }
    if (!carPrefab) Log::Error("PoliceCarSpawner on '{}': no police car template", gameObject()->name);
    if (spawnTransform.empty()) Log::Error("PoliceCarSpawner on '{}': no spawn points", gameObject()->name);
    if (WantedLevelManager* manager = WantedLevelManager::instance()) {
        // The star system is remembered so that OnDisable unsubscribes from the same one.
        listened_ = manager->GetWantedStarSystem();
        listened_->OnAddWantedStar.Add(this, &PoliceCarSpawner::OnWantedLevelAdded);
    }
}

void PoliceCarSpawner::OnDisable() {
    if (listened_) listened_->OnAddWantedStar.Remove(this, &PoliceCarSpawner::OnWantedLevelAdded);
    listened_.Reset();
}

void PoliceCarSpawner::OnWantedLevelAdded(WantedStarSystem*, OnAddWantedStarEventArgs args) {
    // Replaces what is left of the budget rather than adding to it: 3 stars give 6.
    maxPoliceRespawnRange = 2 * args.WantedStar;
}

// Falls back to the world origin when there is no player, so the distance tests then measure from
// there.
Vec3 PoliceCarSpawner::PlayerPos() const {
    return playerPosition ? playerPosition->transform()->position() : Vec3(0);
}

void PoliceCarSpawner::Update() {
    SetPositionInRange();
    CoolDown();
    CheckIfPlayerStuckCar();
}

void PoliceCarSpawner::SpawnCar(std::int32_t count) {
    StartSequence(SpawnCars(count));
}

void PoliceCarSpawner::RemoveAllPoliceCar() {
    StartSequence(removeAllPoliceCars());
    maxPoliceRespawnRange = 0;
}

// Puts the origin at the player's position, raised by valueSpawnY, and copies only the heading, so
// a pitched or rolled player does not tilt it. A forward of (1, 0, 0) gives a yaw of 90 degrees.
void PoliceCarSpawner::SetSpawnPositionsOrigin() {
    if (!spawnPositionOrigin || !playerPosition) return;
    const Transform* player = playerPosition->transform();
    const Vec3 forward = player->forward();
    const float yaw = std::atan2(forward.x, forward.z) * kRad2Deg;
    spawnPositionOrigin->SetPositionAndRotation(player->position() + Vec3(0, valueSpawnY, 0),
                                                QuatFromEuler({0, yaw, 0}));
}

// Picks a random spawn point and moves it onto the nearest road point if that lies within
// roadSnapDistance; otherwise the point's own position stands. An empty list or a null entry
// yields the default pose.
PoliceCarSpawner::SpawnPose PoliceCarSpawner::GetSpawnPosition() const {
    SpawnPose pose;
    if (spawnTransform.empty()) return pose;
    const Ref<Transform>& point =
        spawnTransform[static_cast<std::size_t>(Random::Index(static_cast<int>(spawnTransform.size())))];
    if (!point) return pose;
    pose.position = point->position();
    if (auto road = NearestRoadPoint(roads.get(), pose.position);
        road && FlatDistance(road->position, pose.position) <= roadSnapDistance) {
        pose.position = road->position + Vec3(0, valueSpawnY, 0);
    }
    // Facing the player, level.
    const Vec3 to = PlayerPos() - pose.position;
    // Directly above or below the player there is no heading to compute, so the default rotation
    // stays.
    if (to.x * to.x + to.z * to.z > 1e-6f)
        pose.rotation = QuatFromEuler({0, std::atan2(to.x, to.z) * kRad2Deg, 0});
    return pose;
}

// Creates the car, fills in the chase target and road network only where the template left them
// empty, and adds it to policeCars. A new car also ends the escaped state.
GameObject* PoliceCarSpawner::PlaceCar(const SpawnPose& pose) {
    GameObject* car = Instantiate(carPrefab, pose.position, pose.rotation);
    if (!car) return nullptr;
    // A template cannot point at the scene's player or roads; the spawner hands them over.
    if (PhysicsCarAI* ai = car->GetComponent<PhysicsCarAI>()) {
        if (!ai->targetChase && playerPosition) ai->targetChase = playerPosition->transform();
        if (!ai->roadNetwork) ai->roadNetwork = roads;
    }
    policeCars.emplace_back(car);
    hasEscapedChase_ = false;
    Log::Info("Police car {} at ({:.1f}, {:.1f}, {:.1f})", policeCars.size(), pose.position.x,
              pose.position.y, pose.position.z);
    return car;
}

Sequence PoliceCarSpawner::SpawnCars(std::int32_t count) {
    for (std::int32_t k = 0; k < count; ++k) {
        // Repeated for each car because the player may have moved during the wait after the last
        // one.
        SetSpawnPositionsOrigin();
        bool placed = false;
        for (int i = 0; i < kSpawnTries && !placed; ++i) {
            const SpawnPose pose = GetSpawnPosition();
            // A blocked pose costs one of the 150 tries; the next try draws another random point.
            // After the last one this car is given up and the loop goes on to the next.
            if (CharacterCheck.Check(pose.position, pose.rotation)) continue;
            placed = PlaceCar(pose) != nullptr;
        }
        if (placed) {
            co_await WaitForSeconds{kSpawnInterval};
        } else {
            Log::Warning("PoliceCarSpawner: no free spawn point for a police car");
        }
    }
}

// Moves a car more than 100 units away to a free spawn pose. It runs before CoolDown, so a car
// beyond 200 gets a chance to return before it is removed.
void PoliceCarSpawner::SetPositionInRange() {
    if (maxPoliceRespawnRange < 0) return;
    const Vec3 player = PlayerPos();
    for (const Ref<GameObject>& car : policeCars) {
        if (!car || glm::length(car->transform()->position() - player) <= kCatchUpDistance) continue;
        SetSpawnPositionsOrigin();
        for (int i = 0; i < kCatchUpTries; ++i) {
            const SpawnPose pose = GetSpawnPosition();
            if (CharacterCheck.Check(pose.position, pose.rotation)) continue;
            car->transform()->SetPositionAndRotation(pose.position, pose.rotation);
            if (Rigidbody* rb = car->GetComponent<Rigidbody>()) {
                // The old motion is cleared, or the car would carry its speed and spin into the
                // new place.
                rb->SetVelocity(Vec3(0));
                rb->SetAngularVelocity(Vec3(0));
            }
            // Paid only for a move that succeeds. Zero still lets a pass run, which is why the log
            // adds one.
            maxPoliceRespawnRange -= 1;
            Log::Info("Police car {} caught up at ({:.1f}, {:.1f}, {:.1f}); {} catch-ups left", car->name,
                      pose.position.x, pose.position.y, pose.position.z, maxPoliceRespawnRange + 1);
            break;
        }
    }
}

void PoliceCarSpawner::CoolDown() {
    const std::size_t n = policeCars.size();
    const Vec3 player = PlayerPos();
    // Going backwards keeps the indices still to be visited valid after an erase. Entries whose
    // car no longer exists are erased as well.
    for (std::size_t i = n; i-- > 0;) {
        const Ref<GameObject>& car = policeCars[i];
        if (car && glm::length(car->transform()->position() - player) <= kLostDistance) continue;
        if (car) {
            Log::Info("Police car {} lost the player", car->name);
            Destroy(car.get());
        }
        policeCars.erase(policeCars.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // n was taken before the removals, so the escape is noted on the update after the last car
    // goes.
    if (n == 0) hasEscapedChase_ = true;
}

// Counts how long the player's vehicle stands still with a police car inside captureRange, and
// arrests once when timerDuration is reached. functionExecuted then blocks any further count.
void PoliceCarSpawner::CheckIfPlayerStuckCar() {
    if (functionExecuted) return;
    DriveVehicles* drive = driveVehicles.get();
    if (!drive || (!drive->IsDriving && !drive->IsBikeDriving)) return;
    // Stays zero when there is no vehicle or body to measure, which counts as standing still. The
    // limit of 15 is squared, about 3.9 units per second.
    float speedSq = 0;
    if (KitVehicle* v = drive->VehicleToDrive.get()) {
        if (Rigidbody* rb = v->GetComponent<Rigidbody>()) speedSq = glm::dot(rb->velocity(), rb->velocity());
    }
    const Vec3 player = PlayerPos();
    for (const Ref<GameObject>& car : policeCars) {
        if (!car || !(glm::length(car->transform()->position() - player) < captureRange) ||
            !(speedSq < kStillSpeedSq))
            continue;
        if (!timerStarted) {
            timerStarted = true;
            elapsedTime = 0;
        }
        elapsedTime += Time::deltaTime();
        if (elapsedTime >= timerDuration) {
            Arrested();
            functionExecuted = true;
        }
        // The first car in range is enough; going on would add the frame's time once per car and
        // speed up the timer.
        return;
    }
    // Reached when no car is in range or the vehicle moves, so the wait must be unbroken.
    timerStarted = false;
    elapsedTime = 0;
}

// Listeners are told first, then the vehicle is brought to a halt.
void PoliceCarSpawner::Arrested() {
    Log::Info("The player is arrested (OnArrested)");
    OnArrested.Invoke();
    if (DriveVehicles* drive = driveVehicles.get()) {
        if (KitVehicle* v = drive->VehicleToDrive.get()) {
            if (Rigidbody* rb = v->GetComponent<Rigidbody>()) rb->SetVelocity(Vec3(0));
        }
    }
}

// Removes cars from the end of the list with 0.2 seconds after each, so five take about a second.
// Cars added during the waits go to the end, behind the falling index.
Sequence PoliceCarSpawner::removeAllPoliceCars() {
    const std::size_t n = policeCars.size();
    for (std::size_t i = n; i-- > 0;) {
        // Cars lost in the meantime shortened the list: the pass ends.
        if (i >= policeCars.size()) co_return;
        if (GameObject* car = policeCars[i].get()) Destroy(car);
        policeCars.erase(policeCars.begin() + static_cast<std::ptrdiff_t>(i));
        co_await WaitForSeconds{kRemoveInterval};
    }
}

}  // namespace game

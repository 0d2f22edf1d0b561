/*
 * Keeps up to maxSpawnCount cars driving on the paths round the player, drawn from a pool of
 * clones. Start reads the quality values, builds the pool and fills the nearby paths; each Update
 * then adds cars ahead of the player and takes back those that are far, behind or stuck.
 * vehiclePool holds the cars at hand and spawnedVehicles those of them on the road, so a pool car
 * missing from the second list is free. A car that is entered or wrecked leaves both lists through
 * OnVehicelOut, which puts a fresh clone in the pool.
 */
#include "traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "frame/menus/Settings.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/WaypointMath.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/Repair_Vehicle.h"

namespace game {

using namespace platform;

namespace {

// A stride below one would never advance through a path.
void SetStride(int& field, int value) {
    if (value < 1) throw DataError("the waypoint stride must be at least 1, got " + std::to_string(value));
    field = value;
}

// Both limits must be passed before a stuck car is taken back: more than 12 seconds stuck and more
// than 20 units from the player.
constexpr float kStuckSeconds = 12;
constexpr float kStuckNear = 20;

}  // namespace

void TrafficsSettings::Fields(FieldList<TrafficsSettings>& f) {
    f("graphics", &TrafficsSettings::graphics);
    f("MaxSpawnCount", &TrafficsSettings::MaxSpawnCount);
    // Goes through SetStride, so a stride below 1 throws as it is set and cannot reach the manager
    // through the quality table.
    f.Property<int>(
        "SpaceBetweenVehicles", [](const TrafficsSettings& s) { return s.SpaceBetweenVehicles; },
        [](TrafficsSettings& s, const int& v) { SetStride(s.SpaceBetweenVehicles, v); });
}

void TrafficManager::Fields(FieldList<TrafficManager>& f) {
    f("player", &TrafficManager::player);
    f("TrafficsSettings", &TrafficManager::TrafficsSettings);
    f("maxSpawnCount", &TrafficManager::maxSpawnCount);
    f("MaxSpawnRadius", &TrafficManager::MaxSpawnRadius);
    f("MinSpawnRadius", &TrafficManager::MinSpawnRadius);
    f("carAIs", &TrafficManager::carAIs);
    f("waypointPath", &TrafficManager::waypointPath);
    f("SpaceBetweenVehicles", &TrafficManager::SpaceBetweenVehicles);
    // This name differs from the one above only in its first letter. The lower-case field is the
    // stride GetNeareastWayPoints steps by, which is why it has the checked setter.
    f.Property<int>(
        "spaceBetweenVehicles", [](const TrafficManager& m) { return m.spaceBetweenVehicles; },
        [](TrafficManager& m, const int& v) { SetStride(m.spaceBetweenVehicles, v); });
    f("maskRadius", &TrafficManager::maskRadius);
    f("SpawnLayerMask", &TrafficManager::SpawnLayerMask);
    f("VehicleSpeed", &TrafficManager::VehicleSpeed);
}
CD_COMPONENT(TrafficManager);

// Runs first in Start, because the pool warning, the spawn limits and the stride all depend on the
// two values copied here. Without a matching entry both keep their designer values.
void TrafficManager::SetupTrafficValues() {
    const int entry = Settings::QualityEntryIndex();
    if (entry < 0) return;  // an unknown level keeps the designer values
    if (entry >= static_cast<int>(TrafficsSettings.size())) {
        Log::Warning("TrafficManager {}: no traffic settings for quality level {}", name(), entry);
        return;
    }
    const ::game::TrafficsSettings& s = TrafficsSettings[static_cast<std::size_t>(entry)];
    maxSpawnCount = s.MaxSpawnCount;
    spaceBetweenVehicles = s.SpaceBetweenVehicles;
}

// Makes one clone per template, so the number of templates and not maxSpawnCount sizes the pool:
// 12 templates with a limit of 20 put at most 12 cars on the road.
void TrafficManager::InitializePool() {
    for (const Ref<KitVehicleAI>& templ : carAIs) {
        if (!templ) {
            Log::Warning("TrafficManager {}: a car template is missing", name());
            continue;
        }
        KitVehicleAI* clone =
            Instantiate(templ.get(), templ->transform()->position(), templ->transform()->rotation(), nullptr);
        if (!clone) continue;
        // The clone stays off until GetPooledVehicle gives it a place.
        clone->gameObject()->SetActive(false);
        clone->transform()->SetParent(transform(), true);
        SetPlayerEnterEvents(clone);
        vehiclePool.emplace_back(clone);
    }
    if (static_cast<int>(vehiclePool.size()) < maxSpawnCount) {
        Log::Warning("TrafficManager {}: {} pool cars for up to {} on the road; the rest stay empty", name(),
                     vehiclePool.size(), maxSpawnCount);
    }
}

// Picks the paths whose closest waypoint lies within MaxSpawnRadius. The distance is taken to
// waypoints and not to the line between them, so a long stretch passing the player does not count
// by itself.
std::vector<KitWaypointPath*> TrafficManager::FindNearestWayPath() const {
    std::vector<KitWaypointPath*> out;
    if (!player) return out;
    const Vec3 p = player->transform()->position();
    for (const Ref<KitWaypointPath>& ref : waypointPath) {
        KitWaypointPath* path = ref.get();
        if (!path) continue;
        const int nearest = path->GetClosestWaypoint(p);
        if (nearest < 0) continue;
        if (glm::length(path->waypointPositions[static_cast<std::size_t>(nearest)] - p) < MaxSpawnRadius)
            out.push_back(path);
    }
    return out;
}

Vec3 TrafficManager::PlayerForward() const {
    return player ? player->transform()->forward() : Vec3(0, 0, 1);
}

// Looks at every spaceBetweenVehicles-th waypoint, so a stride of 3 visits 0, 3, 6 and so on, and
// keeps those within MaxSpawnRadius in path order. With onlyOutsidePoints a point must also lie
// beyond MinSpawnRadius and in the half space ahead of the player, which keeps new cars from
// appearing close by.
std::vector<Transform*> TrafficManager::GetNeareastWayPoints(const KitWaypointPath& path,
                                                             bool onlyOutsidePoints) const {
    std::vector<Transform*> out;
    if (!player) return out;
    // A stride of 0 would hold the loop below at the first waypoint for ever, and a negative one
    // would index before the start of the list.
    if (spaceBetweenVehicles < 1) {
        Log::Error("TrafficManager {}: waypoint stride {} is below 1", name(), spaceBetweenVehicles);
        return out;
    }
    const Vec3 p = player->transform()->position();
    const Vec3 forward = PlayerForward();
    const int n = static_cast<int>(path.waypoints.size());
    for (int i = 0; i < n; i += spaceBetweenVehicles) {
        Transform* wp = path.waypoints[static_cast<std::size_t>(i)].get();
        if (!wp) continue;
        const Vec3 at = path.waypointPositions[static_cast<std::size_t>(i)];
        const float d = glm::length(at - p);
        if (!(d < MaxSpawnRadius)) continue;
        if (onlyOutsidePoints) {
            // A waypoint right at the player has no direction; the zero vector avoids the division
            // and makes the dot product 0, which fails the test for lying ahead.
            const Vec3 u = d <= 1e-5f ? Vec3(0) : (at - p) / d;
            if (!(d > MinSpawnRadius && glm::dot(u, forward) > 0)) continue;
        }
        out.push_back(wp);
    }
    return out;
}

// The order matters: the quality values come before the pool, and the pool before the first
// SpawnVehicle, which can only hand out cars already in it. This first fill passes false for
// onlyOutsidePoints, so cars may also start close to the player or behind.
void TrafficManager::Start() {
    SetupTrafficValues();
    InitializePool();
    const std::vector<KitWaypointPath*> paths = FindNearestWayPath();
    // Kept for Refill, which multiplies by it every time it spaces out cars. It is set before the
    // early return, so a limit of 0 leaves it at 0.
    reciprocalMaxSpawnCount = maxSpawnCount > 0 ? 1.0f / static_cast<float>(maxSpawnCount) : 0;
    if (maxSpawnCount <= 0) return;
    for (KitWaypointPath* path : paths) {
        const std::vector<Transform*> points = GetNeareastWayPoints(*path, false);
        const int count = static_cast<int>(points.size());
        if (count < 2) continue;
        // With 50 points, a limit of 20 and a stride of 2 this is ceil(2.5) * 2 = 6, so places 0,
        // 6, 12 up to 48 are tried. The step counts places in the list, which already skips
        // waypoints by the stride.
        const int step =
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(maxSpawnCount))) *
            spaceBetweenVehicles;
        for (int idx = 0; idx < count - 1; idx += step) {
            // Counts the cars really on the road and not the attempts, since SpawnVehicle may
            // place nothing.
            if (static_cast<int>(spawnedVehicles.size()) >= maxSpawnCount) break;
            SpawnVehicle(points[static_cast<std::size_t>(idx)], path);
        }
    }
}

// Refill runs before Recycle, so a car taken back in this frame can go out again in the next one
// at the earliest. Without a player the warning is written once and both steps are skipped, which
// Recycle needs because it reads the player unchecked.
void TrafficManager::Update() {
    if (!player) {
        if (!warnedNoPlayer_) Log::Warning("TrafficManager {}: no player to place traffic round", name());
        warnedNoPlayer_ = true;
        return;
    }
    Refill();
    Recycle();
    // The census is written about once a second, and only while tracing is on.
    if (Trace::Enabled() && Time::time() >= nextCensus_) {
        nextCensus_ = Time::time() + 1;
        WriteCensus();
    }
}

// Needs a player, which Update has checked by then. Positions and speeds are rounded to tenths,
// 12.34 becoming 12.3, and a car without a rigid body reports speed 0. Empty references are left
// out of the car list but still count in onRoad.
void TrafficManager::WriteCensus() const {
    const auto round1 = [](float v) { return std::round(v * 10) / 10; };
    nlohmann::json cars = nlohmann::json::array();
    for (const Ref<KitVehicleAI>& r : spawnedVehicles) {
        if (!r) continue;
        const Vec3 p = r->transform()->position();
        const Rigidbody* body = r->GetComponent<Rigidbody>();
        const float speed = body ? glm::length(body->velocity()) : 0;
        cars.push_back({round1(p.x), round1(p.z), round1(speed)});
    }
    const Vec3 p = player->transform()->position();
    Trace::Write("traffic", {{"event", "census"},
                             {"onRoad", spawnedVehicles.size()},
                             {"pool", vehiclePool.size()},
                             {"player", {round1(p.x), round1(p.z)}},
                             {"cars", cars}});
}

void TrafficManager::Refill() {
    // Leaves before the path search when the road is full; a limit of 0 or less ends here too.
    if (static_cast<int>(spawnedVehicles.size()) >= maxSpawnCount) return;
    for (KitWaypointPath* path : FindNearestWayPath()) {
        if (static_cast<int>(spawnedVehicles.size()) >= maxSpawnCount) return;
        const std::vector<Transform*> points = GetNeareastWayPoints(*path, true);
        const int count = static_cast<int>(points.size());
        if (count < 2) continue;
        // With a limit of 20 and 30 points this is ceil(0.05 * 30) = 2, so every other point is
        // tried. The floor of 1 keeps the loop moving should the reciprocal be 0.
        const int step =
            std::max(1, static_cast<int>(std::ceil(reciprocalMaxSpawnCount * static_cast<float>(count))));
        for (int idx = 0; idx < count - 1 && static_cast<int>(spawnedVehicles.size()) < maxSpawnCount;
             idx += step) {
            SpawnVehicle(points[static_cast<std::size_t>(idx)], path);
        }
    }
}

// Takes cars off the road by switching them off and dropping them from spawnedVehicles. They stay
// in vehiclePool, and that alone makes them free for GetPooledVehicle.
void TrafficManager::Recycle() {
    const Vec3 p = player->transform()->position();
    const Vec3 forward = PlayerForward();
    // Walks from the back, so erasing an entry does not shift the ones still to be looked at.
    for (std::size_t k = spawnedVehicles.size(); k-- > 0;) {
        KitVehicleAI* car = spawnedVehicles[k].get();
        if (!car) {
            spawnedVehicles.erase(spawnedVehicles.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        const Vec3 at = car->transform()->position();
        const float d = glm::length(at - p);
        const Vec3 u = d <= 1e-5f ? Vec3(0) : (at - p) / d;
        // A car stuck where it stands (wedged, overturned, off its route, or held up for good by
        // something that is not another driver) goes back to the pool, in view or not, unless the player
        // is right beside it.
        const bool stuck = car->stuckFor() > kStuckSeconds && d > kStuckNear;
        // A car behind the player goes sooner than one ahead: with MinSpawnRadius at 100, one
        // behind goes beyond 70 units, while one ahead stays up to MaxSpawnRadius.
        if (stuck || d > MaxSpawnRadius || (glm::dot(u, forward) < 0 && d > 0.7f * MinSpawnRadius)) {
            car->gameObject()->SetActive(false);
            spawnedVehicles.erase(spawnedVehicles.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// Puts one free car at the waypoint, facing the next, and sets it driving along the path. It gives
// up silently when the waypoint has no follower, no car is free or the place is taken, so callers
// must read spawnedVehicles to learn whether a car was added.
void TrafficManager::SpawnVehicle(Transform* spawnPoint, KitWaypointPath* path) {
    if (!spawnPoint || !path) return;
    // The facing comes from the following waypoint; a point without one is no place to start.
    const int index = spawnPoint->GetSiblingIndex();
    const int next = path->NextIndex(index);
    if (next < 0 || index < 0 || index >= path->WaypointCount()) return;
    const Vec3 at = spawnPoint->position();
    const Quat rotation = LookRotation(DirectionOrZero(at, path->GetWaypointPosition(next)));
    KitVehicleAI* car = GetPooledVehicle(at, rotation);
    if (!car) return;
    // A pool car can come back with damage from its last trip, so it is mended before it drives
    // again.
    if (auto* repair = car->GetComponent<Repair_Vehicle>(); repair && repair->IsRepairRequired())
        repair->Repair();
    // The driver is given the number read from the waypoint's name, which may differ from its
    // place among its siblings; the place serves only when the name yields no number.
    int n = WaypointNumberOf(spawnPoint->gameObject()->name);
    if (n < 0) {
        Log::Warning("TrafficManager {}: waypoint '{}' carries no number; using its place {}", name(),
                     spawnPoint->gameObject()->name, index);
        n = index;
    }
    car->VehicleSpeed = VehicleSpeed;
    // Path and waypoint are set before the route is planned, as the planning call takes no
    // arguments and must find them on the car.
    car->WaypointPath = path;
    car->CurrentWaypoint = n;
    car->PlanRouteToCurrentWaypoint();
    // From here on IsSpawned reports the car as taken, and it counts towards maxSpawnCount.
    spawnedVehicles.emplace_back(car);
}

bool TrafficManager::IsSpawned(const KitVehicleAI* car) const {
    return std::any_of(spawnedVehicles.begin(), spawnedVehicles.end(),
                       [car](const Ref<KitVehicleAI>& r) { return r.get() == car; });
}

// Hands out free pool cars in turn, starting from currentVehicle. It returns null when the pool is
// empty, no car is free, or something on SpawnLayerMask lies within maskRadius of the place.
KitVehicleAI* TrafficManager::GetPooledVehicle(const Vec3& position, const Quat& rotation) {
    const int size = static_cast<int>(vehiclePool.size());
    if (size == 0) return nullptr;
    // Brings the index into range even when it is negative or the pool has shrunk: with 5 cars, 7
    // becomes 2 and -1 becomes 4.
    currentVehicle = ((currentVehicle % size) + size) % size;
    // If every car is taken, the search comes full circle to where it began, and the check after
    // it turns that car down.
    for (int tries = 0; tries < size; ++tries) {
        if (!IsSpawned(vehiclePool[static_cast<std::size_t>(currentVehicle)].get())) break;
        currentVehicle = (currentVehicle + 1) % size;
    }
    // Every pool car on the road: none is pulled from under the player's eyes.
    KitVehicleAI* car = vehiclePool[static_cast<std::size_t>(currentVehicle)].get();
    if (!car || IsSpawned(car)) return nullptr;
    if (Physics::CheckSphere(position, maskRadius, SpawnLayerMask)) return nullptr;
    // Moves on only once the place is found free, so a blocked place does not cost a car its turn.
    currentVehicle = (currentVehicle + 1) % size;
    // The car is moved while still off, so it does not show up at its old place first.
    car->transform()->SetPositionAndRotation(position, rotation);
    car->gameObject()->SetActive(true);
    if (auto* body = car->GetComponent<Rigidbody>()) {
        // Clears the motion left from the car's last trip, which would otherwise carry on at the
        // new place.
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
    return car;
}

// Ties a pool car to the manager: being entered or wrecked leads to OnVehicelOut. The tokens go
// into one Subscription per car, from which Unsubscribe and OnDestroy undo them. The listeners
// hold Refs and test them, as the manager or the car may be gone when an event fires.
void TrafficManager::SetPlayerEnterEvents(KitVehicleAI* car) {
    if (!car) return;
    Subscription s;
    s.car = car;
    const Ref<TrafficManager> self(this);
    const Ref<KitVehicleAI> carRef(car);
    if (auto* t = car->GetComponent<CarTransitionSetup>()) {
        t->VehicleAI = car;
        s.transition = t;
        s.enter = t->OnPlayerEnterAiCar.Add([self](KitVehicleAI* ai) {
            if (self) self->OnVehicelOut(ai);
        });
    }
    if (auto* health = car->GetComponent<KitHealth>()) {
        s.health = health;
        s.death = health->OnDeath.Add([self, carRef] {
            KitVehicleAI* ai = carRef.get();
            if (!ai) return;
            // The wreck stays where it is, out of every driver's hands.
            ai->StopVehicleAi();
            ai->SetEnabled(false);
            auto* t = ai->GetComponent<CarTransitionSetup>();
            // A car wrecked before its first frame has not looked up its physics car yet.
            PhysicsCar* physics =
                t && t->carController ? t->carController.get() : ai->GetComponent<PhysicsCar>();
            if (physics) {
                physics->useDamage = false;
                physics->SetEnabled(false);
            }
            // Comes last because it leads to Unsubscribe, which removes this very listener.
            if (self) self->OnVehicelOut(ai);
        });
    }
    subscriptions_.push_back(std::move(s));
}

// Drops both listeners of the car and its record. A component that was not found, or no longer
// exists, is passed over along with its token.
void TrafficManager::Unsubscribe(const KitVehicleAI* car) {
    for (std::size_t k = subscriptions_.size(); k-- > 0;) {
        Subscription& s = subscriptions_[k];
        if (s.car.RawUnchecked() != car) continue;
        if (s.transition) s.transition->OnPlayerEnterAiCar.Remove(s.enter);
        if (s.health) s.health->OnDeath.Remove(s.death);
        subscriptions_.erase(subscriptions_.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// Takes a car out of traffic for good. The car itself is neither switched off nor destroyed here,
// so the player can drive on in it or the wreck can stand.
void TrafficManager::OnVehicelOut(KitVehicleAI* car) {
    std::erase_if(spawnedVehicles, [car](const Ref<KitVehicleAI>& r) { return r.get() == car || !r; });
    auto it = std::find_if(vehiclePool.begin(), vehiclePool.end(),
                           [car](const Ref<KitVehicleAI>& r) { return r.get() == car; });
    // A car that is not in the pool has already been let go, so a second call makes no further
    // clone.
    if (it == vehiclePool.end()) return;
    // The car is no longer traffic: what happens to it from now on is not the manager's concern.
    Unsubscribe(car);
    const std::size_t index = static_cast<std::size_t>(it - vehiclePool.begin());
    KitVehicleAI* clone = nullptr;
    if (!carAIs.empty()) {
        // The replacement is a random template, not the kind that was lost, so the mix of cars can
        // drift over time.
        const Ref<KitVehicleAI>& templ =
            carAIs[static_cast<std::size_t>(Random::Index(static_cast<int>(carAIs.size())))];
        if (templ)
            clone = Instantiate(templ.get(), templ->transform()->position(), templ->transform()->rotation(),
                                nullptr);
    }
    // The old entry goes whether or not there is a clone; with an empty template the pool ends one
    // car smaller.
    vehiclePool.erase(vehiclePool.begin() + static_cast<std::ptrdiff_t>(index));
    if (!clone) return;
    clone->gameObject()->SetActive(false);
    clone->transform()->SetParent(transform(), true);
    SetPlayerEnterEvents(clone);
    // The clone waits, switched off, at the end of the pool until a later spawn picks it.
    vehiclePool.emplace_back(clone);
}

// True means something on SpawnLayerMask is already within maskRadius, the same result on which
// GetPooledVehicle refuses a place.
bool TrafficManager::CheckSpawnnableOnPoint(const Vec3& position) const {
    return Physics::CheckSphere(position, maskRadius, SpawnLayerMask);
}

// Cars can outlive the manager, so its listeners are taken off those that still exist.
void TrafficManager::OnDestroy() {
    for (Subscription& s : subscriptions_) {
        if (s.transition) s.transition->OnPlayerEnterAiCar.Remove(s.enter);
        if (s.health) s.health->OnDeath.Remove(s.death);
    }
    subscriptions_.clear();
}

}  // namespace game

// The city's traffic in the real main game at the highest quality: two kilometres driven round town, with
// the pool kept full, cars turning at the junctions, placed only out of the player's near view, no two AI
// cars ever in one another, and a car stopped by the player standing in its lane and taken over out of
// traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "frame/menus/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/GenerateVehicleAi.h"
#include "traffic/TrafficManager.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/DriveVehicles.h"

namespace {

using namespace platform;

// A car's footprint, a few centimetres inside its collider so that a resting contact does not count.
struct Footprint {
    Vec2 c, half, ax;
    Vec2 az() const { return {-ax.y, ax.x}; }
};

Footprint Of(const KitVehicleAI& car) {
    const auto* box = car.GetComponent<BoxCollider>();
    const Transform* t = car.transform();
    const Vec3 c = t->TransformPoint(box->center);
    const Vec3 x = t->rotation() * Vec3(1, 0, 0);
    return {{c.x, c.z}, {box->size.x / 2 - 0.05f, box->size.z / 2 - 0.05f}, glm::normalize(Vec2(x.x, x.z))};
}

bool Overlap(const Footprint& a, const Footprint& b) {
    for (const Vec2 axis : {a.ax, a.az(), b.ax, b.az()}) {
        const auto reach = [&](const Footprint& q) {
            return q.half.x * std::fabs(glm::dot(q.ax, axis)) + q.half.y * std::fabs(glm::dot(q.az(), axis));
        };
        if (std::fabs(glm::dot(b.c - a.c, axis)) >= reach(a) + reach(b)) return false;
    }
    return true;
}

// Round the middle of town in the right-hand lanes, as fast as a car in town, and as a careful driver: a
// junction with a car in its way is waited at, not ploughed through, and no car is driven into. A car
// going by in the other lane is no reason to wait.
class Drive {
public:
    static constexpr float kSpeed = 14;
    float driven = 0;
    int waits = 0;
    void Step(Transform* player, float dt, const std::vector<const KitVehicleAI*>& cars) {
        const float step = kSpeed * dt;
        const Vec3 next = PointAt(leg_, along_ + step);
        const Vec3 junction(std::round(next.x / 90) * 90, 0, std::round(next.z / 90) * 90);
        const auto near = [&](Vec3 p, float r) { return std::hypot(p.x - junction.x, p.z - junction.z) < r; };
        // The lines the player drives through the junction on: on along the leg, or round the corner
        // onto the next one.
        const Vec3 in = Heading(leg_);
        const Vec3 corner = kCorners[(leg_ + 1) % 4];
        const Vec3 out =
            std::hypot(junction.x - corner.x, junction.z - corner.z) < 5 ? Heading((leg_ + 1) % 4) : in;
        const auto inTheWay = [&](const KitVehicleAI* c) {
            const Vec3 f = c->transform()->forward();
            // Clear of the lane line through the junction heading h: going the same or the other way, a
            // lane or more to the side.
            const auto clearOf = [&](Vec3 h) {
                const Vec3 at = c->transform()->position() - (junction + Vec3(h.z, 0, -h.x) * 2.5f);
                const bool alongside = std::fabs(glm::dot(Vec2(f.x, f.z), Vec2(h.x, h.z))) > 0.9f;
                return alongside && std::fabs(at.x * h.z - at.z * h.x) >= 2.3f;
            };
            return !clearOf(in) || !clearOf(out);
        };
        if (near(next, 9) && !near(player->position(), 9)) {
            for (const KitVehicleAI* c : cars) {
                if (near(c->transform()->position(), 7) && inTheWay(c)) {
                    ++waits;
                    if (auto* body = player->gameObject()->GetComponent<Rigidbody>())
                        body->SetVelocity(Vec3(0));
                    return;
                }
            }
        }
        const Vec3 ahead = glm::length(next - player->position()) > 1e-3f ? next - player->position() : in;
        const Vec2 across = glm::normalize(Vec2(ahead.z, -ahead.x));
        const Footprint self{{next.x, next.z}, {1.1f, 2.5f}, across};
        for (const KitVehicleAI* c : cars) {
            if (Overlap(self, Of(*c))) {
                ++waits;
                if (auto* body = player->gameObject()->GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
                return;
            }
        }
        along_ += step;
        driven += step;
        const float len = glm::length(kCorners[(leg_ + 1) % 4] - kCorners[leg_]);
        if (along_ > len) {
            along_ -= len;
            leg_ = (leg_ + 1) % 4;
        }
        const Vec3 dir = glm::normalize(kCorners[(leg_ + 1) % 4] - kCorners[leg_]);
        player->SetPositionAndRotation(PointAt(leg_, along_) + Vec3(0, 0.1f, 0),
                                       glm::quatLookAtRH(-dir, Vec3(0, 1, 0)));
        if (auto* body = player->gameObject()->GetComponent<Rigidbody>()) body->SetVelocity(dir * kSpeed);
    }

private:
    static Vec3 Heading(std::size_t leg) { return glm::normalize(kCorners[(leg + 1) % 4] - kCorners[leg]); }
    static Vec3 PointAt(std::size_t leg, float along) {
        const Vec3 from = kCorners[leg], to = kCorners[(leg + 1) % 4];
        const float len = glm::length(to - from);
        if (along > len) return PointAt((leg + 1) % 4, along - len);
        return from + glm::normalize(to - from) * along;
    }
    // The right-hand lanes of the roads at x, z = +-90, anticlockwise.
    static constexpr Vec3 kCorners[4] = {
        {-92.5f, 0, -92.5f}, {92.5f, 0, -92.5f}, {92.5f, 0, 92.5f}, {-92.5f, 0, 92.5f}};
    std::size_t leg_ = 0;
    float along_ = 0;
};

TEST(TrafficScenario, TwoKilometresRoundTownThenACarTakenOverOutOfTraffic) {
    Log::SetConsole(false);
    game::Settings::GraphicsIndex = 3;
    Engine engine;
    ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
    engine.Tick(0.02f);
    auto* tm = engine.FindObjectOfType<game::TrafficManager>();
    auto* longRoad = engine.FindObjectOfType<game::GenerateVehicleAi>();
    GameObject* player = engine.FindWithTag("Player");
    ASSERT_TRUE(tm && longRoad && player);
    const std::size_t poolSize = tm->carAIs.size();
    ASSERT_EQ(tm->maxSpawnCount, 18);
    ASSERT_GE(poolSize, 18u);
    player->GetComponent<Rigidbody>()->isKinematic = true;
    const float healthAtStart = player->GetComponent<KitHealth>()->Health;

    std::set<const KitVehicleAI*> onRoad;
    for (const auto& c : tm->spawnedVehicles) onRoad.insert(c.get());
    Drive drive;
    int frames = 0, shortFrames = 0, longestShortRun = 0, run = 0, placed = 0, overlaps = 0, overturned = 0;
    float nearestPlacement = 1e9f;
    while (drive.driven < 2000 && frames < 20000) {
        std::vector<const KitVehicleAI*> traffic;
        for (const auto& c : tm->spawnedVehicles) traffic.push_back(c.get());
        drive.Step(player->transform(), 0.02f, traffic);
        engine.Tick(0.02f);
        ++frames;
        const Vec3 p = player->transform()->position();
        std::set<const KitVehicleAI*> now;
        std::vector<const KitVehicleAI*> ai;
        for (const auto& c : tm->spawnedVehicles) {
            ASSERT_TRUE(c && c->gameObject()->activeInHierarchy());
            now.insert(c.get());
            ai.push_back(c.get());
            if (!onRoad.count(c.get())) {
                ++placed;
                nearestPlacement = std::min(nearestPlacement, glm::length(c->transform()->position() - p));
            }
        }
        onRoad = now;
        for (const auto& slot : longRoad->storeCarAi)
            if (slot) ai.push_back(slot->GetComponent<KitVehicleAI>());
        // Every AI car on its wheels (a footprint on the ground is then its whole extent there)...
        for (const KitVehicleAI* c : ai) {
            if (c->transform()->up().y < 0.8f && ++overturned <= 5) {
                ADD_FAILURE() << c->gameObject()->name << " overturned at " << c->transform()->position().x
                              << ", " << c->transform()->position().z;
            }
        }
        // ...and never one in another.
        for (std::size_t i = 0; i < ai.size(); ++i)
            for (std::size_t j = i + 1; j < ai.size(); ++j)
                if (Overlap(Of(*ai[i]), Of(*ai[j])) && ++overlaps <= 5) {
                    ADD_FAILURE() << ai[i]->gameObject()->name << " and " << ai[j]->gameObject()->name
                                  << " overlap at " << ai[i]->transform()->position().x << ", "
                                  << ai[i]->transform()->position().z;
                }
        // Below the full count only in the frames between a car leaving and its replacement arriving.
        if (static_cast<int>(now.size()) < tm->maxSpawnCount) {
            ++shortFrames;
            longestShortRun = std::max(longestShortRun, ++run);
        } else {
            run = 0;
        }
        ASSERT_EQ(tm->vehiclePool.size(), poolSize);
    }
    if (drive.driven < 2000) {
        std::string jam;
        for (const auto& c : tm->spawnedVehicles) {
            const Vec3 q = c->transform()->position();
            jam += "\n  " + c->gameObject()->name + " at " + std::to_string(q.x) + ", " +
                   std::to_string(q.z) + " speed " + std::to_string(c->vehicle->ForwardSpeed()) +
                   (c->givingWay() ? " giving way" : "") + (c->followingAhead() ? " following" : "") +
                   (c->obstacleAhead() ? " obstacle" : "") + (c->playerAhead() ? " player" : "") + " on " +
                   (c->WaypointPath ? c->WaypointPath->gameObject()->name : "no path") + " at " +
                   std::to_string(c->CurrentWaypoint) + ", wants " + std::to_string(c->targetSpeed()) +
                   ", stuck " + std::to_string(c->stuckFor()) + " s";
        }
        const Vec3 p = player->transform()->position();
        ADD_FAILURE() << "held up for good after " << drive.driven << " m at " << p.x << ", " << p.z << jam;
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(overturned, 0);
    EXPECT_EQ(player->GetComponent<KitHealth>()->Health, healthAtStart) << "hit by a car on the way";
    EXPECT_GT(placed, 40) << "cars were recycled and placed again all the way";
    EXPECT_GT(nearestPlacement, tm->MinSpawnRadius);
    EXPECT_LE(longestShortRun, 5);
    EXPECT_LT(shortFrames, frames / 10);
    RecordProperty("framesBelowFullCount", shortFrames);
    RecordProperty("carsPlaced", placed);
    RecordProperty("junctionWaits", drive.waits);
    // The traffic turns off its lanes at the junctions, not only straight on round the loops.
    int turns = 0;
    for (const auto& c : tm->vehiclePool) turns += c->turnsTaken();
    EXPECT_GT(turns, 20);
    RecordProperty("turnsTaken", turns);

    // The player steps into the lane ahead of a car: it stops short, and the player takes it over. The car
    // is one with no junction or road end in the next 40 m, so that its way runs on to the player.
    const auto straightOn = [](const KitVehicleAI& c) {
        const Vec3 p = c.transform()->position(), f = c.transform()->forward();
        const bool ew = std::fabs(f.x) > 0.95f, ns = std::fabs(f.z) > 0.95f;
        if (!ew && !ns) return false;
        const float along = ew ? p.x : p.z, sign = (ew ? f.x : f.z) > 0 ? 1.0f : -1.0f;
        const float nextJunction = sign * std::ceil(along * sign / 90 + 0.01f) * 90;
        return std::fabs(nextJunction - along) > 40 && std::fabs(along + sign * 40) < 180;
    };
    KitVehicleAI* car = nullptr;
    float best = 1e9f;
    for (const auto& c : tm->spawnedVehicles) {
        const float d = glm::length(c->transform()->position() - player->transform()->position());
        if (d < best && c->vehicle->ForwardSpeed() > 3 && straightOn(*c)) {
            best = d;
            car = c.get();
        }
    }
    ASSERT_NE(car, nullptr);
    auto* body = player->GetComponent<Rigidbody>();
    body->isKinematic = false;
    body->SetVelocity(Vec3(0));
    // On the lane's line (the line through the waypoint it drives to), 25 m ahead.
    Vec3 ahead = car->transform()->position() + car->transform()->forward() * 25.0f;
    const Vec3 onLane = car->WaypointPath->GetWaypointPosition(car->CurrentWaypoint);
    if (std::fabs(car->transform()->forward().x) > 0.95f) {
        ahead.z = onLane.z;
    } else {
        ahead.x = onLane.x;
    }
    player->transform()->SetPositionAndRotation(ahead + Vec3(0, 0.1f, 0), car->transform()->rotation());
    bool stopped = false;
    for (int i = 0; i < 400 && !stopped; ++i) {
        engine.Tick(0.02f);
        stopped = std::abs(car->vehicle->ForwardSpeed()) < 0.2f;
    }
    ASSERT_TRUE(stopped) << "the car did not stop for the player in its lane";
    const float gap = glm::length(player->transform()->position() - car->transform()->position());
    EXPECT_GT(gap, 2.5f) << "stopped short of the player";
    // At the driver's door its enter volume offers the car, as the enter button would take it.
    player->transform()->SetPosition(car->vehicle->startingLocation->position());
    for (int i = 0; i < 5; ++i) engine.Tick(0.02f);
    auto* driver = player->GetComponent<game::DriveVehicles>();
    ASSERT_EQ(driver->VehicleToDrive.get(), car->vehicle.get());
    driver->DriveVehicle();
    // The car waits while the player stands at its door; the entry takes a few seconds.
    for (int i = 0; i < 400; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(driver->IsDriving);
    auto* transition = car->GetComponent<game::CarTransitionSetup>();
    EXPECT_TRUE(transition->IsPlayerDriving);
    EXPECT_TRUE(std::none_of(tm->vehiclePool.begin(), tm->vehiclePool.end(),
                             [&](const Ref<KitVehicleAI>& c) { return c.get() == car; }));
    EXPECT_TRUE(std::none_of(tm->spawnedVehicles.begin(), tm->spawnedVehicles.end(),
                             [&](const Ref<KitVehicleAI>& c) { return c.get() == car; }));
    EXPECT_EQ(tm->vehiclePool.size(), poolSize);
    // A fresh clone waits in the pool in its place.
    const KitVehicleAI* fresh = tm->vehiclePool.back().get();
    EXPECT_NE(fresh, car);
    EXPECT_FALSE(fresh->gameObject()->activeSelf() && !tm->IsSpawned(fresh));
    game::Settings::GraphicsIndex = -1;
    Log::SetConsole(true);
}

}  // namespace

// Crashes of the city's hatchback into what the city is built of: no body is thrown by the physics, and a
// wreck that explodes stays where it burns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "vehicles/CityVehicleFixture.h"
#include "vehicles/VehicleHealth.h"

using namespace platform;
using city_vehicle::CityCar;

namespace {

// Watches every moving body: none may move further in a step than its speed at either end of the step.
struct StepWatch {
    struct Tracked {
        Rigidbody* body;
        Vec3 last;
        float speed;
    };
    std::vector<Tracked> bodies;
    float worstExcess = 0;  // metres beyond what the speed allows, over all steps
    std::string worstWhat;

    explicit StepWatch(const std::vector<Rigidbody*>& list) {
        for (Rigidbody* b : list)
            bodies.push_back({b, b->transform()->position(), glm::length(b->velocity())});
    }
    void Check(float dt) {
        for (Tracked& t : bodies) {
            const Vec3 p = t.body->transform()->position();
            const float speed = glm::length(t.body->velocity());
            const float excess = glm::length(p - t.last) - std::max(speed, t.speed) * dt;
            if (excess > worstExcess) {
                worstExcess = excess;
                worstWhat = t.body->gameObject()->name;
            }
            t.last = p;
            t.speed = speed;
        }
    }
};

}  // namespace

// A house, a wall of the football ground, a lamp post and a parked car, each at 20, 40 and 80 km/h.
TEST(CityVehicleCrash, NothingIsThrownAndTheCarStopsAtWhatItHits) {
    struct Target {
        const char* name;
        Vec3 size;  // a box as the city builds it (a scaled unit box); zero: a prefab
        const char* prefab;
    };
    const Target targets[] = {{"house", {20, 10, 20}, nullptr},
                              {"football ground wall", {30, 3, 1}, nullptr},
                              {"lamp post", {}, "prefabs/city/StreetLamp.json"},
                              {"parked car", {}, "Sedan"}};
    for (const Target& t : targets) {
        for (float kmh : {20.0f, 40.0f, 80.0f}) {
            SCOPED_TRACE(std::string(t.name) + " at " + std::to_string(int(kmh)));
            CityCar c("Hatchback");
            const float face = 60;
            std::vector<Rigidbody*> bodies{c.body};
            if (t.size.x > 0) {
                GameObject* box = GameObject::Create(t.name);
                box->transform()->SetPosition({0.3f, 0.08f + t.size.y / 2, face + t.size.z / 2});
                box->transform()->SetLocalScale(t.size);
                box->AddComponent<BoxCollider>();
            } else if (std::string(t.prefab) == "Sedan") {
                GameObject* parked = city_vehicle::Spawn("Sedan", {0.3f, 0.05f, face + 0.9f}, 90);
                bodies.push_back(parked->GetComponent<Rigidbody>());
            } else {
                GameObject* lamp = Instantiate(PrefabStore::Get().Load(t.prefab),
                                               Vec3(0.3f, 0.08f, face + 0.15f), Quat(1, 0, 0, 0));
                ASSERT_NE(lamp, nullptr);
            }
            StepWatch watch(bodies);
            bool hit = false;
            for (int i = 0; i < 1500; ++i) {
                if (!hit && c.Position().z > face - 4) hit = true;
                if (hit) {
                    c.Input(0, 0, 0);
                    c.Steps(1);
                } else {
                    c.Cruise(kmh);
                }
                watch.Check(0.02f);
                if (hit && i > 0 && c.Kmh() < 0.3f && c.Position().z > face - 10) break;
            }
            for (int i = 0; i < 100; ++i) {
                c.Steps(1);
                watch.Check(0.02f);
            }
            EXPECT_LT(watch.worstExcess, 0.05f) << watch.worstWhat << " jumped";
            // The car ends at what it hit: before a solid, or a little past a post it snapped through or a
            // car it shoved.
            const Vec3 p = c.Position();
            EXPECT_LT(std::abs(p.x), 6.0f);
            EXPECT_GT(p.z, face - 8);
            EXPECT_LT(p.z, face + (t.size.x > 0 ? 0.0f : 12.0f));
            EXPECT_LT(p.y, 1.5f) << "on the ground";
            std::printf("  %s at %d km/h: worst step excess %.3f m (%s), car ends at (%.1f, %.1f, %.1f)\n",
                        t.name, int(kmh), watch.worstExcess, watch.worstWhat.c_str(), p.x, p.y, p.z - face);
        }
    }
}

// A crash that leaves the car tumbling and then blows it up: the explosion's push and spin lift and turn
// the wreck, but it lands within metres (it used to be flung tens of metres across the city).
TEST(CityVehicleCrash, AWreckExplodingAsItTumblesStaysNearby) {
    for (float spin : {1.0f, 3.0f, 5.0f}) {
        SCOPED_TRACE(spin);
        CityCar c("Hatchback");
        const Vec3 start = c.Position();
        c.body->SetAngularVelocity(Vec3(spin * 0.7f, 0.2f * spin, spin * 0.7f));
        c.go->GetComponent<game::VehicleHealth>()->Force();
        StepWatch watch({c.body});
        float fastest = 0;
        for (int i = 0; i < 150; ++i) {
            c.Steps(1);
            watch.Check(0.02f);
            fastest = std::max(fastest, glm::length(c.body->velocity()));
        }
        EXPECT_LT(glm::length(Vec2(c.Position().x - start.x, c.Position().z - start.z)), 6.0f);
        EXPECT_LT(fastest, 8.0f);
        EXPECT_LT(watch.worstExcess, 0.05f);
    }
}

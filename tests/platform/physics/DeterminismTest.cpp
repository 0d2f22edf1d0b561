// Same inputs and seed, same trajectory, bit for bit.
#include <cstring>

#include "CarFixture.h"
#include "platform/core/Random.h"

namespace physics_test {

namespace {
// Each call has its own engine and reseeds the generator, so nothing carries over from the run
// before. The result holds 300 car positions, one per tick, followed by the final positions of the
// 30 crates.
std::vector<Vec3> DriveThroughCrates() {
    Engine engine;
    Random::Seed(42);
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition(Vec3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->size = Vec3(400, 1, 400);
    TestCar car = MakeCar(Vec3(0, 0.6f, 0));
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 30; ++i) {
        const Vec3 p(Random::Range(-4.0f, 4.0f), Random::Range(1.0f, 6.0f), Random::Range(6.0f, 14.0f));
        GameObject* c = GameObject::Create("Crate");
        c->transform()->SetPosition(p);
        c->transform()->SetRotation(
            QuatFromEuler(Vec3(Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0)));
        c->AddComponent<BoxCollider>()->size = Vec3(0.6f);
        c->AddComponent<Rigidbody>()->mass = 20;
        crates.push_back(c->GetComponent<Rigidbody>());
    }
    std::vector<Vec3> out;
    for (int i = 0; i < 300; ++i) {
        // Full drive for the first 200 ticks (4 s), with steering joining in from tick 101; then
        // the torque drops to zero and the brakes take over.
        car.Drive(i < 200 ? 600.0f : 0.0f);
        car.Steer(i > 100 ? 10.0f : 0.0f);
        car.Brake(i >= 200 ? 1500.0f : 0.0f);
        engine.Tick(0.02f);
        out.push_back(car.root->transform()->position());
    }
    // The crates are appended last, so indices 0 to 299 remain the car's path.
    for (Rigidbody* c : crates) out.push_back(c->transform()->position());
    return out;
}
}  // namespace

// Both runs happen in one process, one after the other, so state left behind by the first would
// also show up as a difference.
TEST(PhysicsDeterminism, IdenticalRunsGiveIdenticalPositions) {
    const std::vector<Vec3> a = DriveThroughCrates();
    const std::vector<Vec3> b = DriveThroughCrates();
    ASSERT_EQ(a.size(), b.size());
    // The crates were in the car's way: the run is not trivially still.
    EXPECT_GT(glm::length(a[299] - a[0]), 10.0f);
    // Compares bytes rather than values, so even a difference in the last bit of one float, or 0
    // against -0, fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
}

}  // namespace physics_test

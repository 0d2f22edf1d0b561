// Colliders, bodies, wheels and physic materials built from scene files and cloned by Instantiate.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Gives each test a temporary asset folder holding one ice material, and an engine whose asset
// root is that folder. Tests add scene files with Write and load them by a path relative to the
// root.
class PhysicsDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.path();
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "physics");
        Write("physics/ice.json", R"({"type": "PhysicMaterial", "name": "Ice", "dynamicFriction": 0.05,
            "staticFriction": 0.1, "bounciness": 0.2, "frictionCombine": "Minimum"})");
        Engine::Options o;
        o.assetRoot = root.string();
        engine = std::make_unique<Engine>(o);
    }
    // Ends the engine before the members are destroyed, while the temporary folder still exists.
    void TearDown() override { engine.reset(); }
    void Write(const std::string& rel, const std::string& text) { tmp.Write(rel, text); }

    testing_support::TempDir tmp{"physics"};

    fs::path root;
    std::unique_ptr<Engine> engine;
};

// Loads a scene with a rink and a kart, checks the values that were read, then clones the kart and
// checks that the copy has the same values but its own body. Finally both are simulated, to show
// that the loaded parts work and do not just hold numbers.
TEST_F(PhysicsDataTest, SceneBuildsBodiesCollidersAndWheelsThatCloneWithTheirValues) {
    Write("scenes/Yard.json", R"({"name": "Yard", "objects": [
      {"name": "Rink", "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, -0.5, 0],
          "sharedMaterial": {"asset": "physics/ice.json"}}]},
      {"name": "Kart", "position": [0, 1, 0], "components": [
          {"type": "Rigidbody", "mass": 300, "drag": 0.1, "constraints": ["FreezeRotationX", "FreezeRotationZ"],
           "interpolation": "Interpolate"},
          {"type": "BoxCollider", "size": [1.2, 0.4, 2], "sharedMaterial": {"asset": "physics/ice.json"}},
          {"type": "SphereCollider", "radius": 2, "isTrigger": true}],
       "children": [{"name": "Wheel", "position": [0.5, 0, 0.8], "components": [{"type": "WheelCollider",
          "radius": 0.25, "suspensionDistance": 0.15, "suspensionSpring": {"spring": 20000, "damper": 2000,
          "targetPosition": 0.4}, "sidewaysFriction": {"extremumSlip": 0.3, "extremumValue": 1.2,
          "asymptoteSlip": 0.6, "asymptoteValue": 0.8, "stiffness": 1.5}}]}]}
    ]})");
    // Later lines dereference what this load creates, so a failure ends the test here. The message
    // shows the last captured log line, with a guard because back() on an empty list is undefined.
    ASSERT_NE(engine->LoadSceneFileNow("scenes/Yard.json"), nullptr)
        << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    GameObject* rink = engine->Find("Rink");
    GameObject* kart = engine->Find("Kart");
    ASSERT_TRUE(rink && kart);
    auto* rb = kart->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 300);
    // The scene lists two names in an array, and they must combine into one set of flags.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    const auto& ice = rink->GetComponent<BoxCollider>()->sharedMaterial;
    ASSERT_TRUE(ice);
    EXPECT_FLOAT_EQ(ice->dynamicFriction, 0.05f);
    EXPECT_EQ(ice->frictionCombine, PhysicMaterialCombine::Minimum);
    // One asset, shared: materials compare by identity.
    EXPECT_EQ(kart->GetComponent<BoxCollider>()->sharedMaterial, ice);
    EXPECT_TRUE(kart->GetComponent<SphereCollider>()->isTrigger);
    const WheelCollider* wheel =
        kart->transform()->Find("Wheel")->gameObject()->GetComponent<WheelCollider>();
    EXPECT_EQ(wheel->suspensionSpring.spring, 20000);
    EXPECT_EQ(wheel->sidewaysFriction.stiffness, 1.5f);
    // The scene gives no forwardFriction, so the field must keep its default curve.
    EXPECT_EQ(wheel->forwardFriction, WheelFrictionCurve{});

    // At x = 5 the copy is still over the rink, which reaches 10 m either way, and the two trigger
    // spheres of radius 2 do not touch. The quaternion is the identity, w first.
    GameObject* copy = Instantiate(kart, Vec3(5, 1, 0), Quat(1, 0, 0, 0));
    // The clone points to the same material object; the asset itself is not duplicated.
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->sharedMaterial, ice);
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->constraints, rb->constraints);
    const WheelCollider* wheel2 =
        copy->transform()->Find("Wheel")->gameObject()->GetComponent<WheelCollider>();
    EXPECT_EQ(wheel2->sidewaysFriction, wheel->sidewaysFriction);
    EXPECT_EQ(wheel2->radius, 0.25f);
    // The copied wheel must belong to the copied body. A link still leading to the original kart
    // would apply its forces to the wrong one.
    EXPECT_EQ(wheel2->parentBody(), copy->GetComponent<Rigidbody>());

    // Both karts land on the ice and sit still on their single wheel and box.
    for (int i = 0; i < 100; ++i) engine->Tick(0.02f);
    // The rink's top is at y = 0 and the karts start at y = 1. After 100 ticks of 0.02 s, a height
    // below 0.6 shows that the kart fell, and one above 0.1 that the rink held it.
    EXPECT_LT(kart->transform()->position().y, 0.6f);
    EXPECT_GT(kart->transform()->position().y, 0.1f);
    EXPECT_TRUE(wheel->isGrounded());
    EXPECT_TRUE(wheel2->isGrounded());
}

// A bad value must fail the whole load, log an error that names the culprit and leave no object
// behind.
TEST_F(PhysicsDataTest, BadPhysicsValuesFailTheLoadWithTheirField) {
    // Each pair is a component and the text its error must contain: an unknown constraint name, an
    // asset file that does not exist, and an unknown key inside a friction curve.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Rigidbody", "constraints": "FreezeEverything"})", "FreezeEverything"},
        {R"({"type": "BoxCollider", "sharedMaterial": {"asset": "physics/none.json"}})", "none.json"},
        {R"({"type": "WheelCollider", "forwardFriction": {"grip": 1}})", "grip"},
    };
    for (const auto& [component, needle] : cases) {
        // Without this, an error logged by an earlier case could satisfy the check for this one.
        Log::ClearCaptured();
        // Every case overwrites the same scene file and loads it with the same engine, so each
        // load has to read the file afresh.
        Write("scenes/Bad.json",
              std::string(R"({"name": "Bad", "objects": [{"name": "Thing", "components": [)") + component +
                  "]}]}");
        EXPECT_EQ(engine->LoadSceneFileNow("scenes/Bad.json"), nullptr) << component;
        EXPECT_TRUE(Log::Contains(needle, LogLevel::Error)) << component;
        // The object is named in the file, but a failed load must not leave it in the engine half
        // built.
        EXPECT_EQ(engine->Find("Thing"), nullptr);
    }
}

}  // namespace

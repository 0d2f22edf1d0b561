// The city's motorbike on its wheel model: ground grip and slip by surface (direct materials and the
// painted terrain), skid marks and particles, a wheel leaving the ground, deflation on spikes, the flat
// tyre's loop, the handling preset and a missing wheel model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsCarSettings.h"
#include "platform/carkit/PhysicsCarTerrain.h"
#include "platform/carkit/PhysicsGroundMaterials.h"
#include "platform/carkit/PhysicsSkidmarks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "vehicles/Motorbike.h"
#include "vehicles/bike/ModifiedWheelCollider.h"

using namespace platform;
using game::ModifiedWheelCollider;

namespace {

std::shared_ptr<PhysicMaterial> Material(const std::string& name) {
    return LoadAsset<PhysicMaterial>("data/physics/" + name + ".json");
}

class BikeWheelTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    game::Motorbike* bike = nullptr;
    ModifiedWheelCollider* front = nullptr;
    ModifiedWheelCollider* rear = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
    }
    void TearDown() override { Log::SetConsole(true); }

    // A ground slab whose top is at y = 0, of the given material.
    GameObject* Ground(const std::string& material, Vec3 centre = {0, -0.5f, 0}, Vec3 size = {400, 1, 400}) {
        GameObject* g = GameObject::Create("Ground_" + material);
        g->transform()->SetPosition(centre);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = size;
        box->sharedMaterial = Material(material);
        return g;
    }
    void Bike(Vec3 at = {0, 0.05f, 0}) {
        GameObject* original = PrefabStore::Get().Load("prefabs/city/vehicles/Motorbike.json");
        ASSERT_NE(original, nullptr);
        GameObject* go = Instantiate(original, at, Quat(1, 0, 0, 0));
        bike = go->GetComponent<game::Motorbike>();
        body = go->GetComponent<Rigidbody>();
        for (ModifiedWheelCollider* w : go->GetComponentsInChildren<ModifiedWheelCollider>())
            (w->gameObject()->name == "Front" ? front : rear) = w;
        ASSERT_TRUE(bike && body && front && rear);
        bike->isPlayerDriving = true;
        bike->IsOn = true;
    }
    void Steps(int n, float throttle = 0, float brake = 0, float handbrake = 0) {
        for (int i = 0; i < n; ++i) {
            bike->SetVehicleInputs(throttle, 0, brake, handbrake);
            engine->Tick(0.02f);
        }
    }
    // Rolls straight at about `speed` m/s.
    void RollAt(float speed, int steps) {
        for (int i = 0; i < steps; ++i)
            Steps(1, std::clamp((speed - bike->ForwardSpeed()) * 0.5f, 0.0f, 1.0f));
    }
    float Lines(const std::string& text) const {
        return static_cast<float>(
            std::count_if(Log::Captured().begin(), Log::Captured().end(),
                          [&](const Log::Line& l) { return l.text.find(text) != std::string::npos; }));
    }
};

}  // namespace

// Full throttle from a standstill for a second: the rear tyre spins more and gets the bike less far on
// softer ground, found directly by material or through the painted terrain under the wheel.
TEST_F(BikeWheelTest, TheSameTorqueSpinsTheRearTyreMoreOnGrassAndDirtThanOnRoad) {
    struct Case {
        const char* ground;
        int layer;  // -1: the material itself; else the painted layer of the terrain (Ground material)
        int row;
    };
    const Case cases[] = {{"Road", -1, 0},  {"Pavement", -1, 1}, {"Grass", -1, 2}, {"Dirt", -1, 3},
                          {"Ground", 1, 0}, {"Ground", 0, 2},    {"Ground", 3, 3}};
    float roadSlip = 0, roadSpeed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ground) + " layer " + std::to_string(c.layer));
        engine.reset();
        engine = std::make_unique<Engine>();
        GameObject* g = Ground(c.ground);
        if (c.layer >= 0) {
            // A 4 x 4 splat map, every cell painted in the one layer.
            std::vector<std::uint8_t> px(4 * 4 * 4, 0);
            for (std::size_t i = 0; i < 16; ++i) px[i * 4 + static_cast<std::size_t>(c.layer)] = 255;
            GameObject* t = GameObject::Create("Terrain");
            t->transform()->SetPosition({-200, 0, -200});
            auto* terrain = t->AddComponent<PhysicsCarTerrain>();
            terrain->size = {400, 0, 400};
            terrain->material = g->GetComponent<BoxCollider>()->sharedMaterial;
            terrain->alphamapTexture = Texture::FromPixels(4, 4, px);
            terrain->Awake();
        }
        Bike();
        Steps(25);  // settled
        float slip = 0;
        for (int i = 0; i < 50; ++i) {
            Steps(1, 1);
            slip += std::abs(rear->wheelSlipAmountForward) / 50;
        }
        EXPECT_EQ(rear->groundIndex, c.row);
        EXPECT_TRUE(rear->isGrounded);
        if (c.row == 0) {
            roadSlip = slip;
            roadSpeed = bike->ForwardSpeed();
        } else if (c.row >= 2) {
            EXPECT_GT(slip, roadSlip * 1.3f) << "road " << roadSlip;
            EXPECT_LT(bike->ForwardSpeed(), roadSpeed) << "road " << roadSpeed;
        }
        RecordProperty(std::string(c.ground) + std::to_string(c.layer), std::to_string(slip));
    }
}

// A hard skid on grass at the world's z axis leaves marks there and sprays the grass particles only;
// lifted off the ground, the strip breaks, the particles stop, the ground row falls back to the first and
// the slip decays by the step's share.
TEST_F(BikeWheelTest, SkidMarksAndParticlesFollowTheGroundAndStopInTheAir) {
    Ground("Grass");
    Bike({0.3f, 0.05f, -40});
    RollAt(12, 200);
    PhysicsSkidmarks* marks = PhysicsSkidmarks::Instance();
    const std::size_t before = marks->sections().size();
    Steps(20, 0, 0, 1);  // the rear locks
    EXPECT_GT(rear->totalSlip, 0.2f);
    EXPECT_GE(rear->lastSkidmark, 0);
    EXPECT_GT(marks->sections().size(), before + 5) << "marks beside the world's axis are kept";
    EXPECT_LT(std::abs(marks->sections().back().position.x), 1.0f);
    EXPECT_EQ(marks->sections().back().style, 1);  // the grass row's marks
    ASSERT_EQ(rear->allWheelParticles.size(), PhysicsGroundMaterials::Instance().frictions.size());
    for (std::size_t i = 0; i < rear->allWheelParticles.size(); ++i)
        EXPECT_EQ(rear->allWheelParticles[i]->isEmitting(), i == 2) << "row " << i;

    body->transform()->SetPosition(body->transform()->position() + Vec3(0, 6, 0));
    body->SetVelocity(body->velocity() + Vec3(0, 3, 0));
    Steps(2, 0, 0, 1);
    const float slip = rear->totalSlip;
    Steps(1, 0, 0, 1);
    EXPECT_FALSE(rear->isGrounded);
    EXPECT_EQ(rear->groundIndex, 0);
    EXPECT_EQ(rear->lastSkidmark, -1);
    EXPECT_FLOAT_EQ(rear->wheelSlipAmountForward, 0);
    EXPECT_NEAR(rear->totalSlip, slip * 0.8f, 1e-4f);  // 10 x the 0.02 s step of the way to 0
    for (const auto& p : rear->allWheelParticles) EXPECT_FALSE(p->isEmitting());
}

// Two spike strips across a road: each tyre deflates on the first, once, with one bang and one shove,
// and the second changes nothing; no tyre goes flat on the road before them.
TEST_F(BikeWheelTest, SpikesDeflateEachTyreOnceAndOnlySpikesDo) {
    Ground("Road");
    for (float z : {10.0f, 22.0f}) Ground("Spikes", {0, 0.015f, z}, {6, 0.03f, 0.6f});
    Bike({0, 0.05f, -30});
    const float radius = rear->WheelCollider()->radius;
    RollAt(8, 150);
    ASSERT_LT(bike->transform()->position().z, 8.0f);
    EXPECT_FALSE(front->deflated || rear->deflated) << "the road leaves the tyres alone";
    while (bike->transform()->position().z < 30) RollAt(8, 1);
    EXPECT_TRUE(front->deflated && rear->deflated);
    EXPECT_NEAR(rear->WheelCollider()->radius, 0.8f * radius, 1e-5f);
    EXPECT_FLOAT_EQ(rear->defRadius, radius);
    EXPECT_EQ(Lines("tyre of Motorbike"), 2);  // one per wheel, though both strips were crossed
    EXPECT_TRUE(rear->_wheelDeflateParticles);
    EXPECT_TRUE(rear->_wheelDeflateParticles->isEmitting()) << "smoke while the flat tyre rolls";
    EXPECT_GT(bike->transform()->up().y, 0.9f) << "the rider keeps it up";
}

// The flat tyre's loop: its volume follows the wheel's rpm (full at 1000) on the ground and is silent in
// the air.
TEST_F(BikeWheelTest, TheFlatTyreLoopFollowsTheRpmAndIsSilentInTheAir) {
    Ground("Road");
    Bike({0, 0.05f, -40});
    rear->Deflate();
    rear->Deflate();
    EXPECT_EQ(Lines("tyre of Motorbike"), 1);
    RollAt(10, 150);
    AudioSource* flat = rear->flatSource.get();
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->loop);
    EXPECT_TRUE(flat->isPlaying());
    const float rpm = std::abs(rear->WheelCollider()->rpm());
    EXPECT_GT(rpm, 300);
    EXPECT_NEAR(flat->volume, std::min(rpm * 0.001f, 1.0f), 0.05f);
    EXPECT_FALSE(front->flatSource) << "the front tyre is still whole";

    body->transform()->SetPosition(body->transform()->position() + Vec3(0, 6, 0));
    Steps(3);
    EXPECT_FALSE(rear->isGrounded);
    EXPECT_FLOAT_EQ(flat->volume, 0);
}

// The handling preset's curve points replace the tyre's, its stiffness stays, and a change of preset
// reaches a wheel that is already rolling.
TEST_F(BikeWheelTest, TheHandlingPresetSetsTheTyreCurves) {
    auto settings = std::make_shared<PhysicsCarSettings>();
    PhysicsCarSettings::HandlingPreset grippy;
    grippy.forwardExtremumValue = 1.6f;
    grippy.sidewaysExtremumValue = 1.7f;
    settings->handlingPresets = {PhysicsCarSettings::HandlingPreset{}, grippy};
    PhysicsCarSettings::SetInstance(settings);
    Ground("Road");
    Bike();
    Steps(3);
    const float stiffness = rear->forwardFrictionCurve_Org.stiffness;
    PhysicsCarSceneManager::Instance()->SetHandling(1);
    EXPECT_FLOAT_EQ(rear->WheelCollider()->forwardFriction.extremumValue, 1.6f);
    EXPECT_FLOAT_EQ(front->WheelCollider()->sidewaysFriction.extremumValue, 1.7f);
    EXPECT_FLOAT_EQ(rear->forwardFrictionCurve_Org.extremumValue, 1.6f);
    EXPECT_FLOAT_EQ(rear->forwardFrictionCurve_Org.stiffness, stiffness);
    PhysicsCarSettings::SetInstance(nullptr);
}

// Without its wheel model a wheel warns every frame, and the bike still rides on it.
TEST_F(BikeWheelTest, AMissingWheelModelWarnsEachFrameAndTheWheelStillWorks) {
    Ground("Road");
    Bike();
    front->wheelModel = Ref<Transform>();
    Steps(20, 1);
    EXPECT_GE(Lines("Front wheel of the Motorbike"), 19);
    EXPECT_TRUE(
        Log::Contains("Front wheel of the Motorbike(Clone) is missing wheel model.", LogLevel::Warning));
    EXPECT_GT(bike->ForwardSpeed(), 1.0f);
    EXPECT_TRUE(front->isGrounded);
}

/*
 * Follows a car from its first hit to its wreck and back to full repair, then does the same
 * through the repair offer on the HUD. Hits arrive by three routes, PhysicsCar::DamageHealth,
 * VehicleHealth::Damage and KitHealth::DoDamage, and the checks read the health, top speed, smoke
 * and paint that result. Many tests assign Health directly to put the car just short of a
 * threshold, then let one hit cross it. The offer tests add a player and a VehicleUI, and pay with
 * Currency or with the ad network's reward event. Cars, player and HUD are built first and ticked
 * before they are used.
 */
#include <gtest/gtest.h>

#include "economy/Currency.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Trace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AdsConst.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/ConstRepairPrices.h"
#include "vehicles/RepairCollider.h"
#include "vehicles/RepairSystem.h"
#include "vehicles/Repair_Vehicle.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleHealth.h"
#include "vehicles/VehicleUI.h"

using namespace platform;
using game::Repair_Vehicle;
using game::VehicleHealth;
using game::VehicleUI;

// Speed scales with the health above 5, measured against the maximum above 5: 50 of 100 gives 200
// * 45 / 95, about 94.7. At 5 or below it is zero. The last case has a maximum of 5, where that
// divisor would be zero, and still expects 0.
TEST(VehicleTopSpeed, FollowsHealthAboveFive) {
    struct Case {
        float health, max, expected;
    };
    for (const Case c : {Case{100, 100, 200}, Case{50, 100, 200 * 45.0f / 95}, Case{5, 100, 0},
                         Case{2, 100, 0}, Case{3, 5, 0}}) {
        EXPECT_NEAR(VehicleHealth::TopSpeedFor(200, c.health, c.max), c.expected, 1e-3f) << c.health;
    }
}

namespace {

class VehicleHealthTest : public vehicle_test::DrivingWorld {
protected:
    struct Car {
        KitVehicle* vehicle;
        PhysicsCar* physics;
        KitHealth* health;
        VehicleHealth* vh;
        Repair_Vehicle* repair;
        game::CarTransitionSetup* transition;
        ParticleSystem* smoke;
    };
    Car MakeDamageableCar(const std::string& name, Vec3 at = {0, 1, 0}) {
        Car c{};
        // No door motion, so DriveVehicle has the player driving within the two ticks these tests
        // allow it.
        c.vehicle = MakeCar(name, at, false);
        GameObject* go = c.vehicle->gameObject();
        c.physics = go->AddComponent<PhysicsCar>();
        c.physics->maxspeed = 200;
        c.health = go->AddComponent<KitHealth>();
        // With a maximum of 1000, ten points are one per cent, which is how the percentages in the
        // tests below are reckoned.
        c.health->MaxHealth = c.health->Health = 1000;
        c.transition = go->AddComponent<game::CarTransitionSetup>();
        GameObject* smokeGo = GameObject::Create("Smoke");
        smokeGo->transform()->SetParent(go->transform(), false);
        c.smoke = smokeGo->AddComponent<ParticleSystem>();
        // Starts the smoke off, so a later isPlaying() can only come from the damage code.
        c.smoke->Stop(true);
        c.vh = go->AddComponent<VehicleHealth>();
        // Set after the component is added but before the caller's first tick; the tests tick once
        // before they hit the car.
        c.vh->smokeParticle = c.smoke;
        c.repair = go->AddComponent<Repair_Vehicle>();
        return c;
    }
};

}  // namespace

TEST_F(VehicleHealthTest, CollisionDamageCostsSixtyPerUnitAndSlowsTheCar) {
    Car c = MakeDamageableCar("Sedan");
    Steps(1);
    // Capturing begins after the set-up tick, so the single record expected below is the hit's
    // own.
    Trace::CaptureInMemory(true);
    // 10 units at 60 each take 600 from 1000, leaving 400. The top speed then falls to 200 * 395 /
    // 995, about 79.4.
    c.physics->DamageHealth(10);
    EXPECT_FLOAT_EQ(c.health->Health, 400);
    // The trace says so, for whoever watches a run (the window's playtest waits on it).
    ASSERT_EQ(Trace::Captured().size(), 1u);
    EXPECT_EQ(Trace::Captured()[0]["kind"], "vehicle");
    EXPECT_EQ(Trace::Captured()[0]["vehicle"], "Sedan");
    EXPECT_EQ(Trace::Captured()[0]["health"], 400);
    // The capture switch is static and outlasts this test, so it is turned off again here.
    Trace::CaptureInMemory(false);
    EXPECT_NEAR(c.physics->maxspeed, 200 * (400.0f - 5) / 995, 1e-2f);
    // Weapons reach the health directly; the top speed follows through the damage event.
    c.health->DoDamage(200);
    EXPECT_NEAR(c.physics->maxspeed, 200 * (200.0f - 5) / 995, 1e-2f);
}

TEST_F(VehicleHealthTest, SmokesBelowAFifthAndExplodesOnceBurningTheWreck) {
    Car c = MakeDamageableCar("Sedan");
    auto* paint = c.vehicle->gameObject()->AddComponent<MeshRenderer>();
    c.vh->Burnedmaterial.color = Color{0.05f, 0.05f, 0.05f, 1};
    int explosions = 0;
    Steps(1);
    c.health->OnDeath.Add([&] { ++explosions; });
    c.health->Health = 250;  // 25 %
    // Assigning Health is not a hit, so the effects are refreshed by hand to show that 25 % is
    // still above the smoke threshold.
    c.vh->SetEffects();
    EXPECT_FALSE(c.smoke->isPlaying());
    // One unit costs 60 here as well: 250 becomes 190. The next hit takes 65 to 5, which already
    // counts as the explosion although the health is not yet zero.
    c.vh->Damage(1);  // to 19 %
    EXPECT_TRUE(c.smoke->isPlaying());
    EXPECT_TRUE(c.vh->playEffect);
    c.health->Health = 65;
    c.vh->Damage(1);  // to 0.5 %
    EXPECT_FALSE(c.vh->playEffect);
    EXPECT_EQ(paint->material.color, c.vh->Burnedmaterial.color);
    // Red serves as a marker: if the explosion ran a second time, it would paint the burned colour
    // over it.
    paint->material.color = Color{1, 0, 0, 1};
    c.vh->Damage(1);  // later hits do not explode again
    EXPECT_EQ(paint->material.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(explosions, 1);
}

TEST_F(VehicleHealthTest, ExplosionKillsTheDriverOrHurtsPeopleOnFootNearbyButNotOtherDrivers) {
    Car c = MakeDamageableCar("Sedan");
    Car other = MakeDamageableCar("Other", {0, 1, 12});
    // The player starts on foot beside the first car, while Other stands 12 m off along z, to be
    // driven in the second part.
    game::DriveVehicles* player = MakePlayer({3, 0, 0});
    Steps(1);
    KitHealth* life = player->TPC->health();
    // 250 leaves room to survive: the blast costs someone on foot 100, so 150 remains, and that
    // same 150 must still stand after the next wreck.
    life->MaxHealth = life->Health = 250;
    // On foot, 3 m away.
    c.health->Health = 5;
    c.vh->Damage(1);
    EXPECT_FLOAT_EQ(life->Health, 150);

    // Driving another car parked beside the next wreck: unhurt.
    player->VehicleToDrive = other.vehicle;
    player->DriveVehicle();
    Steps(2);
    ASSERT_TRUE(player->IsDriving);
    other.transition->vehicles = player;
    Car third = MakeDamageableCar("Third", {2, 1, 12});
    // Third is linked to the same player, who sits in Other 2 m away. The link alone must
    // therefore not kill: what counts is which car the player is driving.
    third.transition->vehicles = player;
    Steps(1);
    third.health->Health = 5;
    third.vh->Damage(1);
    EXPECT_FLOAT_EQ(life->Health, 150);
    EXPECT_FALSE(player->TPC->IsDead);

    // Inside the car that explodes: dead.
    other.health->Health = 5;
    other.vh->Damage(1);
    EXPECT_TRUE(player->TPC->IsDead);
}

TEST_F(VehicleHealthTest, FullRepairRestoresHealthSpeedSmokeAndTheExplosion) {
    Car c = MakeDamageableCar("Sedan");
    Steps(1);
    c.health->Health = 5;
    // The hit takes 60 from a health of 5, so the car is truly dead here and Repair has to clear
    // IsDead as well as refill the health.
    c.vh->Damage(1);
    ASSERT_TRUE(c.health->IsDead);
    c.repair->Repair();
    EXPECT_FLOAT_EQ(c.health->Health, 1000);
    EXPECT_FALSE(c.health->IsDead);
    EXPECT_FLOAT_EQ(c.physics->maxspeed, 200);
    EXPECT_FALSE(c.smoke->isPlaying());
    // playEffect is true again, which arms the explosion for the next time the car is wrecked.
    EXPECT_TRUE(c.vh->playEffect);
    EXPECT_FALSE(c.repair->IsRepairRequired());
    // ResetBack sets the health to the given figure instead of filling it, so 600 of 1000 still
    // asks for a repair.
    c.repair->ResetBack(600);
    EXPECT_FLOAT_EQ(c.health->Health, 600);
    EXPECT_TRUE(c.repair->IsRepairRequired());
}

namespace {

class RepairOfferTest : public VehicleHealthTest {
protected:
    // Builds only what the offer needs: its two panels, the two price texts and the player it
    // serves. The health bar's slider and images are left out, and the test that reads them adds
    // its own.
    VehicleUI* MakeHud(game::DriveVehicles* player) {
        GameObject* hud = GameObject::Create("VehicleHud");
        auto group = [&](const char* n) {
            GameObject* g = GameObject::Create(n);
            g->transform()->SetParent(hud->transform(), false);
            return g->AddComponent<CanvasGroup>();
        };
        auto* ui = hud->AddComponent<VehicleUI>();
        ui->repairUI = group("Repair");
        ui->NoVehicleUI = group("NoVehicle");
        ui->cash = GameObject::Create("Cash")->AddComponent<Text>();
        ui->cashButtonText = GameObject::Create("ButtonText")->AddComponent<Text>();
        ui->driveVehicles = player;
        return ui;
    }
};

}  // namespace

TEST_F(RepairOfferTest, PricesSwitchBetweenTheHudAndTheRepairPoint) {
    Car c = MakeDamageableCar("Sedan");
    game::DriveVehicles* player = MakePlayer({0, 0, -20});
    VehicleUI* ui = MakeHud(player);
    GameObject* point = GameObject::Create("RepairPoint");
    point->transform()->SetPosition({0, 0, -40});
    auto* system = point->AddComponent<game::RepairSystem>();
    system->repairUI = ui;
    auto* box = point->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Centred on the point, the box reaches from z -43 to -37, so the player waiting at -20 is
    // well outside until moved in.
    box->size = Vec3(6, 4, 6);
    point->AddComponent<game::RepairCollider>()->repairSystem = system;
    Steps(2);
    // 500 is the cost before LoadUI has chosen one; the HUD's 150 and the point's 50 replace it
    // later.
    EXPECT_EQ(ui->RepairCost, 500);

    // On foot into the point: the no-vehicle notice.
    player->transform()->SetPosition({0, 0, -40});
    // Moving the transform only places the player. The ticks let physics notice the overlap and
    // report it to the trigger.
    Steps(3);
    EXPECT_EQ(ui->NoVehicleUI->alpha, 1);
    player->transform()->SetPosition({0, 0, -20});
    Steps(3);
    EXPECT_EQ(ui->NoVehicleUI->alpha, 0);

    player->VehicleToDrive = c.vehicle;
    player->DriveVehicle();
    Steps(2);
    ui->LoadUI(game::ConstRepairPrices::FromHudRepairCost);
    EXPECT_EQ(ui->RepairCost, 150);
    EXPECT_EQ(ui->cash->text, "Cash 150");
    EXPECT_EQ(ui->cashButtonText->text, " 150");
    EXPECT_EQ(ui->repairUI->alpha, 1);
    ui->LoadUI(999);  // not a price: kept
    EXPECT_EQ(ui->RepairCost, 150);

    // Driving into the point switches the offer to the point's price; leaving closes it.
    c.vehicle->transform()->SetPosition({0, 1, -40});
    // The offer is already open at 150 when the car arrives, so this shows that entering the point
    // reprices an open offer.
    Steps(3);
    EXPECT_EQ(ui->RepairCost, 50);
    EXPECT_EQ(ui->cash->text, "Cash 50");
    c.vehicle->transform()->SetPosition({0, 1, 0});
    Steps(3);
    EXPECT_EQ(ui->repairUI->alpha, 0);
}

TEST_F(RepairOfferTest, OnlyTheRepairRewardRepairsAndCashIsNeededToBuy) {
    Car c = MakeDamageableCar("Sedan");
    game::DriveVehicles* player = MakePlayer();
    VehicleUI* ui = MakeHud(player);
    auto* currency = GameObject::Create("Currency")->AddComponent<game::Currency>();
    Steps(2);
    player->VehicleToDrive = c.vehicle;
    player->DriveVehicle();
    Steps(2);
    c.health->Health = 300;
    ui->LoadUI(50);

    AdPlacement other{"Football", game::AdsConst::MatchRestart_RewardedAd};
    // Raises the reward event by hand, as if another ad had been watched. Rewards share this one
    // event, so the HUD has to tell them apart by placement.
    AdNetwork::Get().onAdRewarded.Invoke(other, AdInfo{});
    EXPECT_FLOAT_EQ(c.health->Health, 300);

    currency->currentCash = 20;
    // 20 is short of the 50 asked: nothing is repaired and the offer stays open for another way to
    // pay.
    ui->Buy();
    EXPECT_FLOAT_EQ(c.health->Health, 300);
    EXPECT_EQ(ui->repairUI->alpha, 1);

    AdPlacement repair{"Repair", game::AdsConst::RepairCar_RewardedAd};
    AdNetwork::Get().onAdRewarded.Invoke(repair, AdInfo{});
    EXPECT_FLOAT_EQ(c.health->Health, 1000);
    EXPECT_EQ(ui->repairUI->alpha, 0);

    c.health->Health = 300;
    currency->currentCash = 120;
    // The reward repair closed the offer, so it is opened again before the purchase, which takes
    // 50 from 120.
    ui->LoadUI(50);
    ui->Buy();
    EXPECT_EQ(currency->currentCash, 70);
    EXPECT_FLOAT_EQ(c.health->Health, 1000);
}

TEST_F(RepairOfferTest, HealthBarColoursHoldBetweenTheBandsAndStopFollowingAfterExit) {
    Car c = MakeDamageableCar("Sedan");
    game::DriveVehicles* player = MakePlayer();
    VehicleUI* ui = MakeHud(player);
    ui->slider = GameObject::Create("Bar")->AddComponent<Slider>();
    ui->fillBar = GameObject::Create("Fill")->AddComponent<Image>();
    ui->CarIcon = GameObject::Create("Icon")->AddComponent<Image>();
    Steps(2);
    player->VehicleToDrive = c.vehicle;
    player->DriveVehicle();
    Steps(2);
    // Taking the seat hands the car's health to the HUD, and the bar follows that object from here
    // on.
    ASSERT_EQ(ui->kitHealth.get(), c.health);

    struct Step {
        float health;
        const Color* colour;
    };
    // The order matters, because the colour depends on where the health came from: 700 keeps the
    // full colour after 800 but the middle one after 600, and 300 likewise stays middle after 700
    // but low after 200.
    const Step steps[] = {{800, &ui->fullHealth},   {700, &ui->fullHealth},   {600, &ui->MiddleHealth},
                          {700, &ui->MiddleHealth}, {300, &ui->MiddleHealth}, {200, &ui->lowHealth},
                          {300, &ui->lowHealth}};
    for (const Step& s : steps) {
        // One point above the target, so the single point of damage lands exactly on it and raises
        // the event.
        c.health->Health = s.health + 1;
        c.health->DoDamage(1);  // the damage event refreshes the bar
        EXPECT_EQ(ui->fillBar->color, *s.colour) << s.health;
        EXPECT_EQ(ui->CarIcon->color, *s.colour) << s.health;
        EXPECT_NEAR(ui->slider->value(), s.health / 1000, 1e-4f);
    }
    c.health->Health = 1000;
    // Direct assignment raises no damage event, so the bar is filled by hand before the player
    // gets out.
    ui->HealthBarUI();
    player->ExitVehicle();
    Steps(2);
    c.health->DoDamage(500);
    // The car is down to 500, yet the bar still reads full: after the exit its damage no longer
    // reaches the HUD.
    EXPECT_NEAR(ui->slider->value(), 1, 1e-4f);
}

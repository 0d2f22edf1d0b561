#include "arenas/zombie/ZombieArena.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "arenas/zombie/HandleZombies.h"
#include "arenas/zombie/ZombieArenaTrigger.h"
#include "arenas/zombie/ZombieArenaUI.h"
#include "platform/core/Instantiate.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/kit/weapons/KitWeapon.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::HandleZombies;
using game::ZombieArena;

namespace {

// Flat ground, the player with a locked pistol slot, the arena with its twelve points on a ring round
// (0, 0, 40), its panel and the game's own zombie prefab.
class ZombieArenaTest : public vehicle_test::DrivingWorld {
protected:
    ZombieArena* arena = nullptr;
    game::ZombieArenaUI* ui = nullptr;
    game::DriveVehicles* drive = nullptr;
    KitInventory* inventory = nullptr;
    Transform* inside = nullptr;
    Transform* outside = nullptr;

    void SetUp() override {
        DrivingWorld::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        drive = MakePlayer({0, 0.05f, 0});
        GameObject* gun = GameObject::Create("Pistol");
        gun->transform()->SetParent(drive->transform(), false);
        gun->SetActive(false);
        KitWeapon* own = gun->AddComponent<KitWeapon>();
        own->ItemName = "Pistol";
        own->Damage = 25;
        inventory = drive->gameObject()->AddComponent<KitInventory>();
        inventory->AllHoldableItems = {own};
        inventory->HoldableItemsRightHand = {own};
        own->Owner = drive->GetComponent<KitCharacter>();

        GameObject* a = GameObject::Create("Arena");
        arena = a->AddComponent<ZombieArena>();
        arena->Character = drive->gameObject();
        inside = Marker(a, "Inside", {0, 0.05f, 28});
        outside = Marker(a, "Outside", {0, 0.05f, -10}, {0, 180, 0});
        arena->CharacterInsideArena = inside;
        arena->CharacterOutsideArena = outside;
        arena->InventoryManager = inventory;
        GameObject* handout = GameObject::Create("Pistol_P226");
        handout->SetActive(false);
        KitWeapon* given = handout->AddComponent<KitWeapon>();
        given->ItemName = "Pistol";
        arena->Pistol_P226 = given;
        arena->Zombie = PrefabStore::Get().Load("prefabs/city/arenas/Zombie.json");
        ASSERT_TRUE(arena->Zombie);
        GameObject* points = GameObject::Create("Points");
        for (int k = 0; k < ZombieArena::kSlots; ++k) {
            const float t = static_cast<float>(k) / ZombieArena::kSlots * 6.2831853f;
            arena->SpawnPosition.push_back(
                Marker(points, "Spawn", {18 * std::cos(t), 0.05f, 40 + 14 * std::sin(t)}));
        }
        arena->modesDataSo = std::make_shared<game::ModesDataSo>();

        GameObject* panel = GameObject::Create("ArenaUI");
        ui = panel->AddComponent<game::ZombieArenaUI>();
        GameObject* count = GameObject::Create("CountDown");
        count->transform()->SetParent(panel->transform(), false);
        ui->CountDownText = count->AddComponent<Text>();
        GameObject* exit = GameObject::Create("BtnExit");
        exit->transform()->SetParent(panel->transform(), false);
        ui->BtnExit = exit;
        arena->ZombieUI = ui;
        Steps(1);
    }

    // Live arena zombies by slot.
    std::map<int, std::vector<HandleZombies*>> Slots() const {
        std::map<int, std::vector<HandleZombies*>> out;
        for (HandleZombies* z : FindObjectsOfType<HandleZombies>()) {
            const KitHealth* h = z->GetComponent<KitHealth>();
            if (!z->isSpanwedOutsideArena && !(h && h->IsDead)) out[z->myID].push_back(z);
        }
        return out;
    }

    static void Kill(HandleZombies* z) { z->GetComponent<KitHealth>()->DoDamage(1000); }
};

}  // namespace

// The whole round: inside with the pistol, nothing during the countdown, then the twelve slots filled one
// a second at their own points (never more than twelve alive), a dead zombie replaced at once at its own
// point and its body gone four seconds later; on leaving the arena zombies go in the next frame while a
// cheat's zombie stays, and the player stands at the outside point with two adverts asked for.
TEST_F(ZombieArenaTest, ARoundFillsTwelveSlotsRefillsTheDeadAndLeavingClearsTheArena) {
    CanvasGroup* question = GameObject::Create("ExitQuestion")->AddComponent<CanvasGroup>();
    ui->missionExitUI = question;
    ui->SetExitUI(false);
    // The exit key asks, as the exit button does, but only once the button is out.
    auto pressExitKey = [this] {
        Input::QueueKey(ui->exitKey, true);
        Steps(1);
        Input::QueueKey(ui->exitKey, false);
        Steps(1);
    };
    arena->StartZombieArena();
    EXPECT_EQ(arena->modesDataSo->currentModeData, game::ModeType::ZombieArena);
    EXPECT_LT(glm::distance(drive->transform()->position(), inside->position()), 0.3f);
    EXPECT_TRUE(arena->SpawnPosition[0]->gameObject()->activeSelf());
    Run(2.3f);
    EXPECT_TRUE(Slots().empty()) << "no zombie during the countdown";
    pressExitKey();
    EXPECT_EQ(question->alpha, 0) << "no exit during the countdown";
    ASSERT_TRUE(inventory->ItemInUseRightHand) << "the pistol arrives after a second";
    EXPECT_EQ(inventory->ItemInUseRightHand->ItemName, "Pistol");
    int most = 0;
    for (int i = 0; i < 650; ++i) {  // 13 s
        Steps(1);
        int live = 0;
        for (const auto& [slot, zs] : Slots()) live += static_cast<int>(zs.size());
        most = std::max(most, live);
    }
    EXPECT_EQ(most, ZombieArena::kSlots);
    pressExitKey();
    EXPECT_EQ(question->alpha, 1) << "the exit key opens the exit question";
    ui->SetExitUI(false);
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 12u);
    for (const auto& [slot, zs] : slots) {
        ASSERT_EQ(zs.size(), 1u) << "slot " << slot;
        EXPECT_TRUE(zs[0]->ZombieCharacter->gameObject()->activeSelf());
        EXPECT_TRUE(zs[0]->ZombieCharacter->ShouldPlayerAttack);
    }

    HandleZombies* dead = slots[5][0];
    Kill(dead);
    Steps(1);
    slots = Slots();
    ASSERT_EQ(slots[5].size(), 1u);
    EXPECT_NE(slots[5][0], dead);
    Vec3 d = slots[5][0]->transform()->position() - arena->SpawnPosition[5]->position();
    EXPECT_LT(glm::length(Vec3(d.x, 0, d.z)), 0.5f) << "the replacement stands at slot 5's point";
    Ref<GameObject> body = dead->gameObject();
    Run(3.8f);
    EXPECT_TRUE(body);
    Run(0.4f);
    EXPECT_FALSE(body) << "the body goes 4 s after death";

    GameObject* cheat = Instantiate(arena->Zombie, {50, 0.05f, 0}, Quat(1, 0, 0, 0));
    cheat->GetComponent<HandleZombies>()->isSpanwedOutsideArena = true;
    cheat->GetComponent<HandleZombies>()->CreateZombie(0, true, 0);
    Ref<GameObject> cheatRef = cheat;
    ui->ExitZombieArena();
    Steps(2);
    EXPECT_TRUE(Slots().empty());
    EXPECT_TRUE(cheatRef) << "a cheat's zombie is not the arena's to remove";
    EXPECT_FALSE(arena->canStartMission);
    EXPECT_EQ(arena->modesDataSo->currentModeData, game::ModeType::Nothing);
    EXPECT_LT(glm::distance(drive->transform()->position(), outside->position()), 0.3f);
    EXPECT_FALSE(arena->SpawnPosition[0]->gameObject()->activeSelf());
    EXPECT_EQ(arena->adCounter, 2);
    EXPECT_FALSE(ui->BtnExit->activeSelf());
}

// A zombie killed while the first twelve still appear is replaced in its own slot; the initial spawn goes
// on, and at the end every slot holds exactly one. Entering again starts the slots from 0.
TEST_F(ZombieArenaTest, AKillDuringTheInitialSpawnIsReplacedInItsSlotAndReentryStartsFromSlotZero) {
    arena->StartZombieArena();
    Run(2.4f + 2.5f);  // slots 0..2 out
    auto slots = Slots();
    ASSERT_EQ(slots.count(0), 1u);
    Kill(slots[0][0]);
    Steps(1);
    EXPECT_EQ(Slots()[0].size(), 1u);
    Run(10);
    slots = Slots();
    EXPECT_EQ(slots.size(), 12u);
    for (const auto& [slot, zs] : slots) EXPECT_EQ(zs.size(), 1u) << "slot " << slot;

    arena->ExitZombieArena();
    Steps(2);
    arena->StartZombieArena();
    EXPECT_EQ(arena->zID, 0);
    Run(2.5f);
    slots = Slots();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots.begin()->first, 0);
}

// The game's zombie runs at the player and hurts it at close range; the player, standing still, turns to
// the nearest zombie, and three pistol hits kill it.
TEST_F(ZombieArenaTest, AZombieHuntsAndHurtsThePlayerAndFallsToThePistol) {
    arena->canStartMission = true;
    HandleZombies* z = arena->CreateZombies(9);  // 12 m north of where the player stands
    ASSERT_NE(z, nullptr);
    drive->transform()->SetPosition({0, 0.05f, 14});
    KitHealth* health = drive->GetComponent<KitHealth>();
    Run(6);
    EXPECT_LT(glm::distance(z->transform()->position(), drive->transform()->position()), 2.0f);
    EXPECT_LT(health->Health, health->MaxHealth) << "the zombie struck";

    inventory->EquipCheatWeapon(arena->Pistol_P226.get());
    ASSERT_TRUE(inventory->ItemInUseRightHand);
    Run(0.3f);  // turned towards it by now
    const Vec3 to =
        glm::normalize(Vec3(z->transform()->position() - drive->transform()->position()) * Vec3(1, 0, 1));
    EXPECT_GT(glm::dot(drive->transform()->forward(), to), 0.95f);
    int shots = 0;
    for (; shots < 6 && !z->GetComponent<KitHealth>()->IsDead; ++shots) {
        EXPECT_TRUE(inventory->UseItemInHand());
        Run(0.4f);
    }
    EXPECT_TRUE(z->GetComponent<KitHealth>()->IsDead);
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(Slots()[9].size(), 1u) << "replaced";
}

// The gate: on foot the offer shows once per entry; in a vehicle only the notice, and getting out inside
// does not bring the offer until the player leaves and comes back; leaving hides both.
TEST_F(ZombieArenaTest, TheGateOffersTheArenaOnFootOncePerEntryAndOnlyTheNoticeInAVehicle) {
    auto group = [](const char* name) {
        GameObject* g = GameObject::Create(name);
        return g->AddComponent<CanvasGroup>();
    };
    CanvasGroup* offer = group("Offer");
    CanvasGroup* notice = group("OnFoot");
    ui->missionStartUI = offer;
    ui->noVehicleUI = notice;
    GameObject* gateObject = GameObject::Create("Gate");
    auto* gate = gateObject->AddComponent<game::ZombieArenaTrigger>();
    gate->ZombieArenaUI = ui;
    Collider& capsule = *drive->GetComponent<CapsuleCollider>();
    struct Case {
        const char* what;
        bool driving;
        float offerAlpha, noticeAlpha;
    } cases[] = {{"on foot", false, 1, 0}, {"in a car", true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive->IsDriving = c.driving;
        gate->OnTriggerEnter(capsule);
        gate->OnTriggerStay(capsule);
        EXPECT_EQ(offer->alpha, c.offerAlpha);
        EXPECT_EQ(notice->alpha, c.noticeAlpha);
        drive->IsDriving = false;  // gets out, still inside
        ui->SetNoVehicleUI(false);
        gate->OnTriggerStay(capsule);
        EXPECT_EQ(offer->alpha, c.offerAlpha) << "one reaction per entry";
        gate->OnTriggerExit(capsule);
        EXPECT_EQ(offer->alpha, 0);
        EXPECT_EQ(notice->alpha, 0);
    }
}

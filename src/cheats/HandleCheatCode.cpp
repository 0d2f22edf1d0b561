/*
 * Answers the phone's call button: reads the typed digits and offers them to the vehicles, then
 * the weapons, then the fixed codes, until one accepts. The one that accepts starts a timed
 * sequence for its effect and passes the result text to the phone straight away, so the text is
 * already on its way when the effect happens. The no-fall-damage code is the exception and
 * switches without a sequence. It is a static flag on DriveVehicles that PlayerCharacter reads,
 * while the shield's on or off state is kept in this component. The lists for the phone's second
 * tab are also built here.
 */
#include "cheats/HandleCheatCode.h"

#include "arenas/zombie/HandleZombies.h"
#include "arenas/zombie/ZombieArena.h"
#include "cheats/CheatCarSpawner.h"
#include "cheats/DialPad.h"
#include "cheats/MobileManager.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickBinding.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

namespace {

// Both times are seconds: every effect sequence below waits the first before it acts and the
// second after.
constexpr float kEffectDelay = 1;
constexpr float kEffectTail = 0.2f;
// Added to the height of the spot in front of the character; bikes pass 0 instead.
constexpr float kCarLift = 2;
constexpr float kZombieDistance = 7;
constexpr float kZombieLift = 1;

std::string Report(const std::string& state, bool on, const char* what) {
    return state + (on ? "CHEAT ENABLED" : "CHEAT DISABLED") + "\n" + what;
}

// Searches again from the start after each erase, so repeated suffixes go too: "Van(Clone)(Clone)"
// ends as "Van".
void StripClone(std::string& name) {
    static const std::string suffix = "(Clone)";
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
        name.erase(at, suffix.size());
}

// One line for the log: the result text with its line break as a blank.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

// Binds the references and the list by name. cheatCode and isShieldEnabled are left out because
// they are state of the running game.
void HandleCheatCode::Fields(FieldList<HandleCheatCode>& f) {
    f("Character", &HandleCheatCode::Character);
    f("MobileManager", &HandleCheatCode::MobileManager);
    f("AllCheatCodeItems", &HandleCheatCode::AllCheatCodeItems);
    f("CheatCodeEntry", &HandleCheatCode::CheatCodeEntry);
    f("InventoryManager", &HandleCheatCode::InventoryManager);
    f("zombie", &HandleCheatCode::zombie);
    f("CheatSpawner", &HandleCheatCode::CheatSpawner);
    f("callButton", &HandleCheatCode::callButton);
}
CD_COMPONENT(HandleCheatCode);

void HandleCheatCode::Start() {
    ui::BindClick(callButton.get(), this, [this] { CheckCheatCode(); });
}

void HandleCheatCode::OnDestroy() {
    // The flag is static and would outlive this component, so without the reset the immunity would
    // carry over to whatever is loaded next.
    DriveVehicles::IsFallImmunityEnabled = false;
}

void HandleCheatCode::CheckCheatCode() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayRingSound();
    game::DialPad* pad = MobileManager ? MobileManager->DialPad.get() : nullptr;
    // Copied into the member first, because the Try methods compare against cheatCode and the pad
    // is emptied at the end of this call.
    cheatCode = pad ? pad->inputText : std::string();
    Log::Info("Entered Cheat Code: {}", cheatCode);
    // The chain stops at the first true, so a code shared by a placeable car and a weapon gives
    // the car. Each method has already shown its own result when it returns true; only a refusal
    // by all three is reported here.
    if (!TrySpawnVehicle() && !TryEquipWeapon() && !TryActivateSpecialCheat()) {
        DisplayCheatResult(SpawnPointFree() ? "Incorrect Entry" : "find empty space", false);
    }
    if (pad) pad->OnClearAllButtonClick();
}

bool HandleCheatCode::SpawnPointFree() const {
    return CheatSpawner && CheatSpawner->canSpawnCar;
}

bool HandleCheatCode::TrySpawnVehicle() {
    if (!AllCheatCodeItems) return false;
    // A vehicle needs both a free spawn point and an arena whose canStartMission is off. This is
    // worked out once, before the search, and holds for cars and bikes alike.
    const bool placeable = SpawnPointFree() && !ZombieArena::instance()->canStartMission;
    for (const Cars& car : AllCheatCodeItems->cars) {
        if (car.code != cheatCode) continue;
        // A known car that cannot be placed ends only the search through the cars; the bikes,
        // weapons and fixed codes still get their turn.
        if (!placeable) break;
        StartSequence(SpawnCar(car));
        DisplayCheatResult("CHEAT ENABLED\nSpawn " + car.name, true);
        return true;
    }
    for (const TwoWheelers& bike : AllCheatCodeItems->twoWheelers) {
        if (bike.code != cheatCode) continue;
        if (!placeable) return false;
        StartSequence(SpawnBike(bike));
        DisplayCheatResult("CHEAT ENABLED\nSpawn " + bike.name, true);
        return true;
    }
    return false;
}

bool HandleCheatCode::TryEquipWeapon() {
    if (!AllCheatCodeItems) return false;
    for (const Weapons& weapon : AllCheatCodeItems->weapons) {
        if (weapon.code != cheatCode) continue;
        StartSequence(EquipWeapon(weapon));
        DisplayCheatResult("CHEAT ENABLED\nEquip " + weapon.name, true);
        return true;
    }
    return false;
}

// Compares with the fixed codes one after another. Codes that need no catalogue are handled here,
// so they work even when AllCheatCodeItems is null.
bool HandleCheatCode::TryActivateSpecialCheat() {
    if (cheatCode == kShieldCode) {
        // The flag flips at once and only chooses between the enabled and disabled text; the
        // health component is called later, in EquipShield.
        isShieldEnabled = !isShieldEnabled;
        StartSequence(EquipShield());
        DisplayCheatResult(Report("", isShieldEnabled, "ZOMBIE SHIELD"), true);
        return true;
    }
    if (cheatCode == kNoFallDamageCode) {
        DriveVehicles::IsFallImmunityEnabled = !DriveVehicles::IsFallImmunityEnabled;
        DisplayCheatResult(Report("", DriveVehicles::IsFallImmunityEnabled, "No Fall Damage"), true);
        return true;
    }
    if (cheatCode == kUnarmedCode) {
        StartSequence(HandleNoWeapon());
        DisplayCheatResult("CHEAT ENABLED\nUNARMED", true);
        return true;
    }
    static constexpr const char* kZombieNames[3] = {"Regular Zombie", "Soldier Zombie", "Boss Zombie"};
    // The position in kZombieCodes is also the kind passed on to CreateZombies and the index of
    // the name: the second code gives 1, the soldier. The two arrays must keep the same order.
    for (int id = 0; id < 3; ++id) {
        if (cheatCode != kZombieCodes[id]) continue;
        StartSequence(SpawnZombie(id));
        DisplayCheatResult(std::string("CHEAT ENABLED\n") + kZombieNames[id], true);
        return true;
    }
    if (cheatCode == kZombieArenaCode) {
        StartSequence(StartZombieArena());
        DisplayCheatResult("Zombie Arena", true);
        return true;
    }
    return false;
}

void HandleCheatCode::DisplayCheatResult(const std::string& message, bool isCheatCorrect) {
    Log::Info("Cheat result: {} ({})", OneLine(message), isCheatCorrect ? "accepted" : "refused");
    if (MobileManager) MobileManager->HandleCheatPanel(isCheatCorrect, message);
}

// The three zombie codes are accepted by TryActivateSpecialCheat but are not in this list, so the
// phone does not show them through GetCheatCodes.
std::vector<std::pair<std::string, std::string>> HandleCheatCode::GetSpecialCheatCodes() {
    return {{kShieldCode, "Toggle Zombie Shield"},
            {kNoFallDamageCode, "Toggle No Fall Damage"},
            {kZombieArenaCode, "Start Zombie Arena"},
            {kUnarmedCode, "Become Unarmed"}};
}

std::vector<std::pair<std::string, std::string>> HandleCheatCode::GetAllCheatCodes() const {
    std::vector<std::pair<std::string, std::string>> all;
    if (AllCheatCodeItems) {
        for (const Cars& c : AllCheatCodeItems->cars) all.emplace_back(c.code, c.name);
        for (const TwoWheelers& b : AllCheatCodeItems->twoWheelers) all.emplace_back(b.code, b.name);
        for (const Weapons& w : AllCheatCodeItems->weapons) all.emplace_back(w.code, w.name);
    }
    // The temporary vector lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (auto& special : GetSpecialCheatCodes()) all.push_back(std::move(special));
    return all;
}

void HandleCheatCode::GetCheatCodes() {
    // Emptied first, so that calling this again replaces the entries instead of doubling them.
    CheatCodeEntry.clear();
    for (auto& [code, description] : GetAllCheatCodes()) CheatCodeEntry.emplace_back(code, description);
}

// Clones the template 5 units ahead of the character, turned the way the character faces. With the
// character at (10, 0, 0), facing (0, 0, 1) and a lift of 2, the clone stands at (10, 2, 5).
// Returns null when the character, the template or the clone is missing, so callers must check
// before they use the result.
GameObject* HandleCheatCode::SpawnVehicle(const Ref<GameObject>& original, float lift) {
    const GameObject* character = Character.get();
    if (!character || !original) {
        Log::Warning("{}: no {} to place a cheat vehicle", name(),
                     character ? "vehicle template" : "character");
        return nullptr;
    }
    const Transform* t = character->transform();
    const Vec3 at = t->position() + 5.0f * t->forward() + Vec3(0, lift, 0);
    GameObject* clone = Instantiate(original, at, t->rotation());
    if (!clone) return nullptr;
    StripClone(clone->name);
    // The mark goes on the character's DriveVehicles, not on the vehicle, and only once a clone
    // exists.
    if (auto* drive = character->GetComponent<DriveVehicles>()) drive->IsCheatVehicle = true;
    const Vec3 from = t->position();
    Log::Info("Cheat vehicle {} at ({:.2f}, {:.2f}, {:.2f}) in front of {} at ({:.2f}, {:.2f}, {:.2f})",
              clone->name, at.x, at.y, at.z, character->name, from.x, from.y, from.z);
    return clone;
}

// The entry is taken by value because the sequence outlives the call that started it; a reference
// into the catalogue could dangle after the wait. SpawnBike and EquipWeapon do the same.
Sequence HandleCheatCode::SpawnCar(Cars car) {
    co_await WaitForSeconds{kEffectDelay};
    if (GameObject* clone = SpawnVehicle(car.obj, kCarLift)) {
        // The clone starts with the character's heading; a car is turned by -90 about the vertical
        // axis from there, while a bike keeps the heading.
        clone->transform()->Rotate(Vec3(0, -90, 0));
        clone->SetActive(true);
    }
    co_await WaitForSeconds{kEffectTail};
}

Sequence HandleCheatCode::SpawnBike(TwoWheelers bike) {
    co_await WaitForSeconds{kEffectDelay};
    SpawnVehicle(bike.obj, 0);  // keeps its template's active state
    co_await WaitForSeconds{kEffectTail};
}

Sequence HandleCheatCode::EquipWeapon(Weapons weapon) {
    co_await WaitForSeconds{kEffectDelay};
    if (KitInventory* inventory = InventoryManager.get()) {
        inventory->EquipCheatWeapon(weapon.item.get());
    } else {
        Log::Warning("{}: no inventory to equip {}", name(), weapon.name);
    }
    co_await WaitForSeconds{kEffectTail};
}

Sequence HandleCheatCode::EquipShield() {
    co_await WaitForSeconds{kEffectDelay};
    if (KitHealth* health = Character ? Character->GetComponent<KitHealth>() : nullptr) {
        health->HandleShield();
    } else {
        Log::Warning("{}: the character has no health to shield", name());
    }
    co_await WaitForSeconds{kEffectTail};
}

Sequence HandleCheatCode::HandleNoWeapon() {
    co_await WaitForSeconds{kEffectDelay};
    if (KitInventory* inventory = InventoryManager.get()) {
        inventory->UnequipItem(kUnarmedItem);
        // Whatever else is in hand goes away too: the code promises an unarmed player.
        if (inventory->ItemInUseRightHand) inventory->SwitchToItem(-1);
    } else {
        Log::Warning("{}: no inventory to empty the hands of", name());
    }
    co_await WaitForSeconds{kEffectTail};
}

Sequence HandleCheatCode::SpawnZombie(int id) {
    co_await WaitForSeconds{kEffectDelay};
    CreateZombies(id);
    co_await WaitForSeconds{kEffectTail};
}

Sequence HandleCheatCode::StartZombieArena() {
    co_await WaitForSeconds{kEffectDelay};
    ZombieArena::instance()->SpawnPlayerOutsideArena();
    co_await WaitForSeconds{kEffectTail};
}

// Clones the zombie template 7 units ahead of the character and 1 up, as a child of this object,
// then sets it up for its kind: 0 regular, 1 soldier, 2 boss. Returns null when the character, the
// template or its HandleZombies is missing.
HandleZombies* HandleCheatCode::CreateZombies(int id) {
    const GameObject* character = Character.get();
    if (!character || !zombie) {
        Log::Warning("{}: no {} to place a cheat zombie", name(),
                     character ? "zombie template" : "character");
        return nullptr;
    }
    const Transform* t = character->transform();
    const Vec3 at = t->position() + kZombieDistance * t->forward() + Vec3(0, kZombieLift, 0);
    GameObject* clone = Instantiate(zombie, at, t->rotation(), transform());
    HandleZombies* z = clone ? clone->GetComponent<HandleZombies>() : nullptr;
    if (!z) {
        Log::Warning("{}: the zombie template has no HandleZombies", name());
        // Without HandleZombies the clone cannot be set up, so it is removed instead of being left
        // standing in the scene.
        if (clone) Destroy(clone);
        return nullptr;
    }
    // Before its first frame: made here, it outlives the arena's end.
    z->isSpanwedOutsideArena = true;
    // Looks at a point one unit back towards the character, so the zombie faces the player: from
    // (0, 1, 7) with forward (0, 0, 1) it looks at (0, 1, 6).
    clone->transform()->LookAt(at - t->forward());
    struct Kind {
        float health, attackDistance, hitBoxes, size;
    };
    // Soldier and boss; the regular zombie keeps its template's values.
    static constexpr Kind kKinds[] = {{350, 1.25f, 1.2f, 1.5f}, {800, 1.5f, 2.5f, 2.5f}};
    if (id == 1 || id == 2) {
        // The table has no row for kind 0, hence the shift by one: the boss, kind 2, reads row 1
        // with 800 health and size 2.5.
        const Kind& k = kKinds[id - 1];
        if (auto* health = clone->GetComponent<KitHealth>()) health->SetMaxHealth(k.health);
        if (KitZombieAI* brain = z->ZombieCharacter.get()) brain->AttackAtDistance = k.attackDistance;
        for (const ZombieHitBoxes& pair : z->zombieHitBox) {
            for (const Ref<GameObject>& box : {pair.hitboxes, pair.hitBoxes2}) {
                // Multiplies the box's own scale, so boxes keep their proportions to each other: a
                // boss box of 0.4 becomes 1.0. The zombie's overall scale below is overwritten
                // instead. Either box of a pair may be unset.
                if (box) box->transform()->SetLocalScale(box->transform()->localScale() * k.hitBoxes);
            }
        }
        clone->transform()->SetLocalScale(Vec3(k.size));
    }
    // Called after health, reach and sizes are set and before the clone is switched on, so the
    // zombie becomes active with its final values.
    z->CreateZombie(id, false, id);
    clone->SetActive(true);
    Log::Info("Cheat zombie of kind {} at ({:.2f}, {:.2f}, {:.2f})", id, at.x, at.y, at.z);
    return z;
}

}  // namespace game

/*
 * Dials cheat codes in a small simulated world and checks what comes of them: the result text,
 * whether the code counts as accepted or refused, and what then stands in the scene or in the
 * player's hand. The usual path is to fill the catalogue, dial a code, step the engine and look
 * again, because a spawn comes only after a delay. The CheatWorld tests share the fixture's
 * handler, catalogue, inventory, dial pad and character. The last test stands apart: it starts an
 * engine of its own and checks the shipped JSON data, so a change to the assets alone can make it
 * fail.
 */
#include "cheats/HandleCheatCode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "arenas/zombie/HandleZombies.h"
#include "arenas/zombie/ZombieArena.h"
#include "cheats/CheatFixture.h"
#include "platform/core/Instantiate.h"
#include "platform/data/Fields.h"
#include "platform/kit/ai/KitZombieAI.h"

using namespace cheat_test;
using namespace game;

namespace {

// A placed clone by name (the templates wait far below the ground).
GameObject* Find(const std::string& name) {
    for (Transform* t : Engine::Get().FindObjectsOfType<Transform>(true)) {
        // The height is what tells a clone from its template, since both carry the same name. A
        // match at y -40 or lower is passed over, so nullptr means that nothing was placed even
        // while the template exists. With several clones of one name the first one found wins.
        if (t->gameObject()->name == name && t->position().y > -40) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

// Code 2401 is held by two cars and a weapon, yet the expected text names the first car: order
// decides among the cars, and cars go before weapons. The car with the code ab is there for the AB
// row, which must be refused because upper and lower case differ.
TEST_F(CheatWorld, CodesMatchTheFirstEntryExactlyOrAreRefused) {
    AddCar("Sedan", "2401");
    AddCar("Second Sedan", "2401");
    AddCar("Lower", "ab");
    AddBike("Motorbike", "3301");
    AddWeapon("Pistol", "4102");
    AddWeapon("Rifle", "2401");  // the car comes first
    struct Case {
        const char* code;
        const char* text;
        bool accepted;
    };
    // The refused rows each miss an exact match in another way: nothing typed, other case, a
    // leading blank, one digit too many and one too few. A lookup that trimmed its input or
    // compared only the beginning would let some of them through.
    const Case cases[] = {
        {"2401", "CHEAT ENABLED\nSpawn Sedan", true},
        {"3301", "CHEAT ENABLED\nSpawn Motorbike", true},
        {"4102", "CHEAT ENABLED\nEquip Pistol", true},
        {"5716", "CHEAT ENABLED\nUNARMED", true},
        {"8349", "CHEAT ENABLED\nRegular Zombie", true},
        {"7843", "CHEAT ENABLED\nSoldier Zombie", true},
        {"5029", "CHEAT ENABLED\nBoss Zombie", true},
        {"", "Incorrect Entry", false},
        {"AB", "Incorrect Entry", false},
        {" 2401", "Incorrect Entry", false},
        {"24010", "Incorrect Entry", false},
        {"240", "Incorrect Entry", false},
        {"3914", "Zombie Arena", true},
    };
    for (const Case& c : cases) {
        Dial(c.code);
        EXPECT_EQ(result->text, c.text) << '"' << c.code << '"';
        EXPECT_EQ(Accepted(), c.accepted) << c.code;
        // Accepted and Refused are read separately, so a call that raises both signals, or
        // neither, fails as well.
        EXPECT_EQ(Refused(), !c.accepted) << c.code;
        // The handler keeps the code it was last called with, refused ones included, although the
        // pad it came from is already empty.
        EXPECT_EQ(handler->cheatCode, c.code);
        EXPECT_EQ(pad->inputText, "") << "the dial pad is cleared after every call";
    }
}

// While the spawn point is blocked, a vehicle's match does not end the search. The weapons are
// still tried, so 2401 yields the pistol although the sedan has that code too; if no weapon
// matches either, the text asks for space.
TEST_F(CheatWorld, ABlockedSpawnPointRefusesVehiclesButNotWeapons) {
    AddCar("Sedan", "2401");
    AddBike("Motorbike", "3301");
    AddWeapon("Pistol", "2401");
    AddWeapon("Rifle", "4103");
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vec3(0, 1, 5));
    wall->AddComponent<BoxCollider>()->size = Vec3(4, 2, 1);
    Run(0.1f);
    // Everything below rests on the spawner having noticed the wall, so the test stops here if it
    // has not.
    ASSERT_FALSE(spawner->canSpawnCar);

    Dial("3301");
    EXPECT_EQ(result->text, "find empty space");
    EXPECT_TRUE(Refused());
    Dial("9999");
    EXPECT_EQ(result->text, "find empty space") << "an unknown code also asks for space while blocked";
    Dial("4103");
    EXPECT_EQ(result->text, "CHEAT ENABLED\nEquip Rifle");
    Dial("2401");
    EXPECT_EQ(result->text, "CHEAT ENABLED\nEquip Pistol") << "the car's code falls through to the weapon";
    // A spawn comes about a second after its code, so finding no vehicle proves something only
    // once that time has passed.
    Run(1);
    EXPECT_EQ(Find("Sedan"), nullptr);
    EXPECT_EQ(Find("Motorbike"), nullptr);
    // Slot 1 is the pistol's. It was called after the rifle, so it must have taken the rifle's
    // place in the hand.
    EXPECT_EQ(inventory->ItemInUseRightHand.get(), inventory->AllHoldableItems[1].get());
}

TEST_F(CheatWorld, ACarAppearsAfterASecondFiveMetresAheadTurnedAcross) {
    AddCar("Sedan", "2401");
    AddBike("Motorbike", "3301");
    // Away from the origin and turned by 90 degrees, the character faces along x, so the car
    // belongs at about (15, 2, 0). A spawn that used world axes instead of the character's own
    // heading would miss that place.
    character->transform()->SetPositionAndRotation(Vec3(10, 0, 0), QuatFromEuler(Vec3(0, 90, 0)));
    Run(0.1f);
    // The call is made by hand because Dial also lets time pass. Here the clock starts at the
    // call: 0.9 s is still before the spawn, and 0.9 + 0.2 = 1.1 s is just after it.
    pad->inputText = "2401";
    handler->CheckCheatCode();
    Run(0.9f);
    EXPECT_EQ(Find("Sedan"), nullptr) << "nothing before the second is up";
    Run(0.2f);
    GameObject* car = Find("Sedan");
    ASSERT_NE(car, nullptr) << "the clone is named without (Clone)";
    EXPECT_TRUE(car->activeSelf());
    const Vec3 fwd = character->transform()->forward();
    const Vec3 expected = character->transform()->position() + 5.0f * fwd + Vec3(0, 2, 0);
    EXPECT_LT(glm::length(car->transform()->position() - expected), 0.05f);
    // Turned a quarter from the character's heading: across its way.
    EXPECT_NEAR(glm::dot(car->transform()->forward(), fwd), 0, 1e-3f);
    EXPECT_TRUE(drive->IsCheatVehicle);

    // Lowered again so that the check at the end shows the bike's own spawn raising the flag, not
    // what the car left behind.
    drive->IsCheatVehicle = false;
    Dial("3301");
    Run(0.2f);
    GameObject* bike = Find("Motorbike");
    ASSERT_NE(bike, nullptr);
    const Vec3 bikeAt = character->transform()->position() + 5.0f * fwd;
    EXPECT_LT(glm::length(bike->transform()->position() - bikeAt), 0.05f) << "no lift for a bike";
    EXPECT_GT(glm::dot(bike->transform()->forward(), fwd), 0.999f) << "a bike faces the character's way";
    EXPECT_TRUE(drive->IsCheatVehicle);
}

TEST_F(CheatWorld, InsideARunningZombieArenaVehiclesAreRefusedAndWeaponsGiven) {
    auto* arena = GameObject::Create("ZombieArena")->AddComponent<ZombieArena>();
    arena->Character = character->gameObject();
    GameObject* outside = GameObject::Create("OutsidePoint");
    outside->transform()->SetPosition(Vec3(30, 0, -20));
    arena->CharacterOutsideArena = outside->transform();
    AddCar("Sedan", "2401");
    AddBike("Motorbike", "3301");
    AddWeapon("Pistol", "4102");
    Run(0.1f);
    // The refusals below hang on this flag. They read Incorrect Entry, unlike the request for
    // empty space at a blocked spawn point, so the two reasons for turning a vehicle down can be
    // told apart.
    arena->canStartMission = true;
    for (const char* code : {"2401", "3301"}) {
        Dial(code);
        EXPECT_EQ(result->text, "Incorrect Entry") << code;
        EXPECT_TRUE(Refused());
    }
    Dial("4102");
    EXPECT_EQ(result->text, "CHEAT ENABLED\nEquip Pistol");
    Run(0.5f);
    EXPECT_EQ(Find("Sedan"), nullptr);
    // The weapon is really handed over and not just announced: its inventory slot is unlocked.
    EXPECT_TRUE(inventory->AllHoldableItems[1]->Unlocked);

    // The arena's code puts the player at its outside point a second later.
    Dial("3914");
    EXPECT_EQ(result->text, "Zombie Arena");
    EXPECT_TRUE(Accepted());
    // No further Run is needed before looking at the position, since Dial has stepped the world
    // past the delay by the time it returns.
    EXPECT_LT(glm::length(character->transform()->position() - Vec3(30, 0, -20)), 0.05f);
}

// The numbers show which blows count. Without the shield the first two would leave 100 - 30 - 30 =
// 40 instead of 100; after the second dialling a single blow leaves 100 - 30 = 70, so the shielded
// ones are not charged later either.
TEST_F(CheatWorld, TheShieldStopsDamageUntilDialledAgain) {
    KitHealth* health = character->health();
    Dial("7261");
    EXPECT_EQ(result->text, "CHEAT ENABLED\nZOMBIE SHIELD");
    EXPECT_TRUE(handler->isShieldEnabled);
    Run(0.1f);
    // A zombie's blow and a fall alike.
    health->DoDamage(30, Vec3(0, 1, 1));
    health->DoDamage(30);
    EXPECT_EQ(health->Health, 100);

    Dial("7261");
    EXPECT_EQ(result->text, "CHEAT DISABLED\nZOMBIE SHIELD");
    EXPECT_TRUE(Accepted()) << "switching it off is an accepted code too";
    Run(0.1f);
    health->DoDamage(30, Vec3(0, 1, 1));
    EXPECT_EQ(health->Health, 70);
}

TEST_F(CheatWorld, NoFallDamageSparesTheFallUntilDialledAgainOrTheHandlerGoes) {
    float x = 0;
    // The player's kind of character dropped from a height past the death height.
    auto fall = [&](float height) {
        // Each fall gets a new character with full health, ten metres further along x so that it
        // cannot land on an earlier one. At ordinary gravity 20 m take about 2 s, so the 2.5 s run
        // includes the landing.
        GameObject* go = GameObject::Create("Faller");
        go->transform()->SetPosition(Vec3(x += 10, height, 40));
        auto* health = go->AddComponent<KitHealth>();
        go->AddComponent<PlayerCharacter>();
        Run(2.5f);
        return health->Health;
    };
    Dial("9024");
    EXPECT_EQ(result->text, "CHEAT ENABLED\nNo Fall Damage");
    EXPECT_TRUE(DriveVehicles::IsFallImmunityEnabled);
    EXPECT_EQ(fall(20), 100);
    Dial("9024");
    EXPECT_EQ(result->text, "CHEAT DISABLED\nNo Fall Damage");
    EXPECT_EQ(fall(20), 0);

    Dial("9024");
    // The immunity flag is static and belongs to no object in the scene, so it would outlast the
    // handler and carry over into whatever runs next. The short run lets the destruction take
    // place before the flag is read.
    Destroy(handler->gameObject());
    Run(0.1f);
    EXPECT_FALSE(DriveVehicles::IsFallImmunityEnabled) << "cleared with the handler's scene";
}

TEST_F(CheatWorld, UnarmedPutsAwayTheItemInHand) {
    // Both rounds use the same world, so the second also shows that the player can be armed again
    // after the code.
    for (int held : {4, 1}) {
        inventory->UnlockItem(held);
        // An empty hand would satisfy the first check below without the code doing anything, so
        // equipping has to succeed first.
        ASSERT_TRUE(inventory->EquipItem(held));
        Dial("5716");
        Run(0.3f);
        EXPECT_EQ(inventory->ItemInUseRightHand.get(), nullptr) << held;
        EXPECT_FALSE(inventory->AllHoldableItems[static_cast<std::size_t>(held)]->IsEquiped) << held;
        EXPECT_TRUE(inventory->AllHoldableItems[static_cast<std::size_t>(held)]->Unlocked) << "still owned";
    }
}

// The catalogue's item serves only to say which weapon is meant. What gets unlocked and equipped
// is the inventory's own item, here slot 3, while the catalogue's stays inactive and without an
// owner.
TEST_F(CheatWorld, AWeaponCodeGivesTheInventoryItsOwnItemAndLeavesTheTemplate) {
    AddWeapon("Sniper", "4104");
    KitItem* given = catalogue->weapons[0].item.get();
    Dial("4104");
    Run(0.3f);
    KitItem* own = inventory->AllHoldableItems[3].get();
    EXPECT_TRUE(own->Unlocked);
    EXPECT_EQ(inventory->ItemInUseRightHand.get(), own);
    EXPECT_FALSE(given->gameObject()->activeSelf()) << "the template stays as it was";
    EXPECT_EQ(given->Owner.get(), nullptr);
}

TEST_F(CheatWorld, ZombieCodesPlaceAZombieOfTheirKindSevenMetresAheadFacingThePlayer) {
    // A zombie template as the arena's: three looks, each with its pair of hit boxes, and a brain.
    GameObject* zombie = Template("Zombie");
    zombie->AddComponent<KitHealth>()->MaxHealth = 100;
    auto* zombieKind = zombie->AddComponent<HandleZombies>();
    GameObject* brain = GameObject::Create("Brain");
    brain->transform()->SetParent(zombie->transform(), false);
    zombieKind->ZombieCharacter = brain->AddComponent<KitZombieAI>();
    for (int k = 0; k < 3; ++k) {
        GameObject* look = GameObject::Create("Variant_" + std::to_string(k));
        look->transform()->SetParent(zombie->transform(), false);
        // The looks start switched off, so one found active later was switched on by the spawn.
        look->SetActive(false);
        zombieKind->ZombieType.emplace_back(look);
        ZombieHitBoxes pair;
        // Pointers to the two members let one loop fill both halves of the pair; the pair is
        // copied into the list only after that.
        for (Ref<GameObject>* box : {&pair.hitboxes, &pair.hitBoxes2}) {
            GameObject* go = GameObject::Create("HitBox");
            go->transform()->SetParent(look->transform(), false);
            *box = go;
        }
        zombieKind->zombieHitBox.push_back(pair);
    }
    handler->zombie = zombie;
    auto* arena = GameObject::Create("ZombieArena")->AddComponent<ZombieArena>();
    struct Case {
        const char* code;
        float health, reach, hitBoxes, size;
    };
    // The first row keeps the template's health of 100 and its plain scale. Hit box scales are
    // local and multiply with the body's: in the second row 1.2 * 1.5 = 1.8 in the world, as long
    // as the look between them stays at scale 1.
    const Case cases[] = {
        {"8349", 100, 1.2f, 1, 1}, {"7843", 350, 1.25f, 1.2f, 1.5f}, {"5029", 800, 1.5f, 2.5f, 2.5f}};
    // Counts along with the rows, because the position of a row in the table is also the index of
    // the look expected to be active.
    int id = 0;
    for (const Case& c : cases) {
        // Spawned zombies become children of the handler, so one more child means one zombie, and
        // the last child is the newest.
        const std::size_t before = handler->transform()->children().size();
        Dial(c.code);
        Run(0.1f);
        ASSERT_EQ(handler->transform()->children().size(), before + 1) << c.code;
        GameObject* z = handler->transform()->children().back()->gameObject();
        const auto* kind = z->GetComponent<HandleZombies>();
        const Transform* me = character->transform();
        EXPECT_LT(
            glm::length(z->transform()->position() - (me->position() + 7.0f * me->forward() + Vec3(0, 1, 0))),
            0.05f)
            << c.code;
        EXPECT_LT(glm::dot(z->transform()->forward(), me->forward()), -0.999f) << "faces the player";
        EXPECT_EQ(z->GetComponent<KitHealth>()->MaxHealth, c.health) << c.code;
        EXPECT_FLOAT_EQ(kind->ZombieCharacter->AttackAtDistance, c.reach) << c.code;
        EXPECT_FLOAT_EQ(z->transform()->localScale().y, c.size) << c.code;
        for (const ZombieHitBoxes& pair : kind->zombieHitBox) {
            EXPECT_FLOAT_EQ(pair.hitboxes->transform()->localScale().x, c.hitBoxes) << c.code;
            EXPECT_FLOAT_EQ(pair.hitBoxes2->transform()->localScale().x, c.hitBoxes) << c.code;
        }
        EXPECT_TRUE(kind->ZombieType[static_cast<std::size_t>(id)]->activeSelf()) << "the look of its kind";
        EXPECT_TRUE(kind->ZombieCharacter->ShouldPlayerAttack);
        EXPECT_TRUE(kind->isSpanwedOutsideArena);
        ++id;
    }
    // The arena starting and stopping again takes its own zombies, never these.
    arena->canStartMission = true;
    Run(0.1f);
    arena->canStartMission = false;
    Run(0.5f);
    // One zombie per row of the table is still there after the arena has stopped; a lower count
    // would mean that the stop took them along.
    EXPECT_EQ(handler->transform()->children().size(), 3u);
}

// The whole list is compared, so its order, its wording and its length all count, and a further
// fixed code has to be added here too. The three zombie codes can be dialled but do not appear
// among the rows.
TEST_F(CheatWorld, ThePhoneListsTheCatalogueInOrderThenTheFixedCodes) {
    AddCar("Sedan", "2401");
    AddBike("Motorbike", "3301");
    AddWeapon("Pistol", "4102");
    handler->GetCheatCodes();
    std::vector<std::string> rows;
    for (const CheatCodeEntry& e : handler->CheatCodeEntry) rows.push_back(e.Code + " " + e.Description);
    EXPECT_EQ(rows, (std::vector<std::string>{"2401 Sedan", "3301 Motorbike", "4102 Pistol",
                                              "7261 Toggle Zombie Shield", "9024 Toggle No Fall Damage",
                                              "3914 Start Zombie Arena", "5716 Become Unarmed"}));
}

// The shipped catalogue: every drivable vehicle and every weapon has a code of its own, and the phone of
// the main game lists them all.
TEST(CheatCatalogue, EveryVehicleAndWeaponHasItsOwnCodeAndThePhoneListsThem) {
    Log::SetConsole(false);
    // Declared before the catalogue, so it is destroyed after it.
    Engine engine;
    const auto items = LoadAsset<CheatCodeItems>("data/CheatCodes.json");
    // Starting with the fixed codes makes a catalogue entry that reuses one of them fail just like
    // two entries sharing a code.
    std::set<std::string> codes = {"7261", "9024", "5716", "8349", "7843", "5029", "3914"};
    // Holds the names of the objects, not the names shown to the player, so rewording a catalogue
    // entry does not upset the coverage check below.
    std::set<std::string> templates;
    // A duplicate shows in insert returning false. The empty code needs its own check: the first
    // one would go into the set, is short enough and contains no character that is not a digit.
    auto add = [&](const std::string& code, const std::string& what) {
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " of " << what << " is taken";
        EXPECT_FALSE(code.empty()) << what;
        EXPECT_LE(code.size(), 10u) << what << ": longer than the dial pad takes";
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << what << ": not dialable";
    };
    for (const Cars& c : items->cars) {
        add(c.code, c.name);
        // The next line follows the reference, so a missing object has to end the test here.
        ASSERT_TRUE(c.obj) << c.name;
        templates.insert(c.obj->name);
    }
    for (const TwoWheelers& b : items->twoWheelers) {
        add(b.code, b.name);
        ASSERT_TRUE(b.obj) << b.name;
        templates.insert(b.obj->name);
    }
    std::set<std::string> weapons;
    for (const Weapons& w : items->weapons) {
        add(w.code, w.name);
        ASSERT_TRUE(w.item) << w.name;
        weapons.insert(w.item->ItemName);
    }
    // The train runs on its rails only and is not for placing in the street.
    for (const char* vehicle :
         {"Sedan", "Hatchback", "Taxi", "PoliceCar", "Bus", "AutoRickshaw", "Motorbike", "Bicycle"}) {
        EXPECT_TRUE(templates.count(vehicle)) << vehicle << " has no code";
    }
    for (const char* weapon : {"Baseball Bat", "Pistol", "Assault Rifle", "M82", "Grenade"}) {
        EXPECT_TRUE(weapons.count(weapon)) << weapon << " has no code";
    }

    // The scene is read as plain JSON and never built. If the file cannot be opened, parse throws
    // on the empty input and the test fails.
    std::ifstream in(AssetFullPath("scenes/MainGame.json"));
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::set<std::string> listed;
    // A std::function, because the lambda has to call itself by name to go down through the
    // children. The defaults passed to value let objects without components or children pass as
    // empty.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") != "HandleCheatCode") continue;
            for (const auto& e : c["CheatCodeEntry"]) {
                // Video rows are left out, since they stand for a clip and not for a code that
                // could be matched with the catalogue.
                if (!e.value("showYoutubeButton", false)) listed.insert(e["Code"].get<std::string>());
            }
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& o : scene["objects"]) walk(o);
    codes.erase("8349");
    codes.erase("7843");
    codes.erase("5029");  // the zombie codes stay a secret
    // Equality works both ways: a code missing from the phone fails, and so does a listed code
    // that nothing answers to. A new vehicle or weapon therefore needs an entry in both JSON
    // files.
    EXPECT_EQ(listed, codes);
}

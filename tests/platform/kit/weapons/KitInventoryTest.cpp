/*
 * Follows items from locked to owned to in hand, and then to the harm they do. MakeArmed gives a
 * character a pistol and a bat as children, and an inventory that lists them; the tests unlock by
 * index, by picking up loot or by the cheat, and check which item ends up in the right hand. The
 * last two tests use the weapons on other characters and compare health. Time passes through Run,
 * so hold times, shot intervals and fuses are checked by running just short of them and then past
 * them.
 */
#include <gtest/gtest.h>

#include "platform/kit/KitFixture.h"
#include "platform/kit/weapons/KitGrenade.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/kit/weapons/KitMeleeWeapon.h"
#include "platform/kit/weapons/KitWeapon.h"
#include "platform/physics/SphereCollider.h"

using namespace kit_test;

namespace {

// Plain pointers to one armed character and its parts. The field order matters, because MakeArmed
// fills the struct by position.
struct Armed {
    KitCharacter* character;
    KitInventory* inventory;
    KitWeapon* pistol;
    KitMeleeWeapon* bat;
    GameObject* batOnBack;
};

// Sets ItemName as well as the object's name. Loot and catalogue items in these tests share that
// name with a carried item, and it is the carried one that gets unlocked. A null parent leaves the
// item at the top level.
template <class T>
T* MakeItem(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    auto* item = go->AddComponent<T>();
    item->ItemName = name;
    return item;
}

}  // namespace

class KitInventoryTest : public KitWorld {
protected:
    Armed MakeArmed(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        KitCharacter* c = MakeCharacter(name, at, tag);
        Armed a{c, nullptr, nullptr, nullptr, nullptr};
        a.pistol = MakeItem<KitWeapon>("P226", c->transform());
        a.bat = MakeItem<KitMeleeWeapon>("Baseball Bat", c->transform());
        a.batOnBack = GameObject::Create("BatOnBack");
        a.batOnBack->transform()->SetParent(c->transform(), false);
        a.bat->BodyItem = a.batOnBack;
        // The inventory wakes after its items are set, as a loaded character would.
        c->gameObject()->SetActive(false);
        a.inventory = c->gameObject()->AddComponent<KitInventory>();
        // The position in this list is the item ID used by UnlockItem, EquipItem and UnequipItem:
        // 0 is the pistol, 1 the bat.
        a.inventory->AllHoldableItems = {a.pistol, a.bat};
        c->gameObject()->SetActive(true);
        return a;
    }
};

TEST_F(KitInventoryTest, EquipAndUnequipOnlyUnlockedItems) {
    Armed a = MakeArmed("Player", Vec3(0, 0.02f, 0), "Player");
    // Lets the inventory run once or more before the checks; by then the carried pistol is hidden.
    Run(0.1f);
    EXPECT_FALSE(a.pistol->gameObject()->activeSelf());
    EXPECT_FALSE(a.inventory->EquipItem(0));  // locked
    EXPECT_EQ(a.inventory->ItemInUseRightHand, nullptr);

    a.inventory->UnlockItem(1);
    EXPECT_TRUE(a.batOnBack->activeSelf());  // owned, shown on the body
    EXPECT_TRUE(a.inventory->EquipItem(1));
    EXPECT_EQ(a.inventory->ItemInUseRightHand.get(), a.bat);
    EXPECT_EQ(a.inventory->CurrentRightHandItemID, 1);
    EXPECT_TRUE(a.bat->gameObject()->activeSelf());
    EXPECT_FALSE(a.batOnBack->activeSelf());  // in hand, not on the back

    a.inventory->UnequipItem(0);  // not in hand: nothing changes
    EXPECT_EQ(a.inventory->ItemInUseRightHand.get(), a.bat);
    a.inventory->UnequipItem(1);
    EXPECT_EQ(a.inventory->ItemInUseRightHand, nullptr);
    // An ID of -1 stands for an empty hand, since 0 is already the pistol.
    EXPECT_EQ(a.inventory->CurrentRightHandItemID, -1);
    EXPECT_FALSE(a.bat->gameObject()->activeSelf());
    EXPECT_TRUE(a.batOnBack->activeSelf());
    // The list has two items, so 7 is out of range.
    a.inventory->UnequipItem(7);  // logged, harmless
}

TEST_F(KitInventoryTest, NearbyItemIsPickedUpAfterTheHoldTime) {
    GameObject::Create("Input")->AddComponent<KitInput>();
    Armed a = MakeArmed("Player", Vec3(0, 0.02f, 0), "Player");
    a.character->UseInput = true;
    // The key presses below are timed round this half second: 0.3 s and 0.4 s fall short, while
    // 0.4 s plus 0.2 s passes it.
    a.inventory->HoldTimeToPickUp = 0.5f;
    // A bat lying on the ground half a metre away, with a trigger to be found by.
    GameObject* lying = GameObject::Create("Baseball Bat");
    lying->transform()->SetPosition(Vec3(0.5f, 0.2f, 0));
    lying->AddComponent<SphereCollider>()->isTrigger = true;
    auto* loot = lying->AddComponent<KitMeleeWeapon>();
    loot->ItemName = "Baseball Bat";
    loot->ItemQuantity = 1;
    // The counter is static and may already have been raised by earlier tests, so the check is on
    // the difference.
    const int before = KitInventory::PickedUpCount;
    // The loot has to be found as the item to pick up before the key goes down, so that the hold
    // time is measured from the press.
    Run(0.2f);
    EXPECT_EQ(a.inventory->ItemToPickUp.get(), loot);

    Input::QueueKey(KeyCode::E, true);
    Run(0.3f);
    EXPECT_FALSE(a.bat->Unlocked);  // not held long enough
    EXPECT_TRUE(lying->activeSelf());
    Input::QueueKey(KeyCode::E, false);  // letting go starts the count again
    Run(0.1f);
    EXPECT_EQ(a.inventory->CurrentHoldTimeToPickUp, 0);
    Input::QueueKey(KeyCode::E, true);
    Run(0.4f);
    // Had the first 0.3 s been kept, the total would now be 0.7 s and the bat already unlocked.
    EXPECT_FALSE(a.bat->Unlocked);
    Run(0.2f);
    EXPECT_TRUE(a.bat->Unlocked);
    EXPECT_FALSE(lying->activeSelf());
    EXPECT_EQ(a.inventory->ItemInUseRightHand.get(), a.bat);  // equipped on pick-up
    EXPECT_EQ(KitInventory::PickedUpCount, before + 1);
    EXPECT_EQ(a.bat->ItemQuantity, 2);  // the loot
    // The loot is now inactive; a little more time lets the inventory drop it as its candidate.
    Run(0.2f);
    EXPECT_EQ(a.inventory->ItemToPickUp, nullptr);
}

TEST_F(KitInventoryTest, CheatWeaponIsUnlockedAndEquippedAtOnce) {
    Armed a = MakeArmed("Player", Vec3(0, 0.02f, 0), "Player");
    Run(0.1f);
    // The cheat hands over a catalogue item that is not in the world.
    GameObject* catalogue = GameObject::Create("Catalogue");
    // Same ItemName as the carried pistol but another object, under an inactive parent. The checks
    // below make sure that the carried one is equipped, not this one.
    auto* pistolItem = MakeItem<KitWeapon>("P226", catalogue->transform());
    catalogue->SetActive(false);
    a.inventory->EquipCheatWeapon(pistolItem);
    EXPECT_TRUE(a.pistol->Unlocked);
    EXPECT_EQ(a.inventory->ItemInUseRightHand.get(), a.pistol);
    EXPECT_TRUE(a.pistol->gameObject()->activeSelf());
    a.inventory->EquipCheatWeapon(nullptr);  // logged, harmless
    EXPECT_EQ(a.inventory->ItemInUseRightHand.get(), a.pistol);
}

TEST_F(KitInventoryTest, PistolBulletDamagesTheCharacterItHits) {
    Armed shooter = MakeArmed("Officer", Vec3(0, 0.02f, 0));
    // Target and Behind stand on one line at z 10 and 14, so a bullet that passed through the
    // first would also hurt the second.
    KitCharacter* target = MakeCharacter("Npc", Vec3(0, 0.02f, 10));
    KitCharacter* behind = MakeCharacter("Behind", Vec3(0, 0.02f, 14));
    shooter.pistol->Damage = 30;
    int hits = 0;
    std::string hitName;
    // The event is static and outlives this test, while the lambda refers to local variables; the
    // token is kept so that the handler can be removed before they go.
    const auto token = KitWeapon::OnBulletHit.Add([&](KitWeapon& w, const RaycastHit& h) {
        ++hits;
        hitName = h.collider->gameObject()->name;
        EXPECT_EQ(&w, shooter.pistol);
    });
    Run(0.1f);
    shooter.inventory->UnlockItem(0);
    ASSERT_TRUE(shooter.inventory->EquipItem(0));
    ASSERT_TRUE(shooter.inventory->UseItemInHand());  // straight ahead, from the chest
    EXPECT_EQ(target->health()->Health, 70);
    EXPECT_EQ(behind->health()->Health, 100);  // the first body stops the bullet
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(hitName, "Npc");
    EXPECT_FALSE(shooter.inventory->UseItemInHand());  // the next shot is not ready yet
    Run(0.3f);
    // Fired directly, not through the inventory, from a point within the shooter's own column. The
    // second hit takes the target from 70 to 40.
    EXPECT_TRUE(shooter.pistol->Fire(Vec3(0, 1.2f, 0), Vec3(0, 0, 1)));
    EXPECT_EQ(target->health()->Health, 40);
    EXPECT_EQ(shooter.character->health()->Health, 100);  // never its own body
    KitWeapon::OnBulletHit.Remove(token);
}

TEST_F(KitInventoryTest, BatHitsInFrontAndGrenadeDamagesByDistance) {
    Armed a = MakeArmed("Player", Vec3(0, 0.02f, 0), "Player");
    KitCharacter* front = MakeCharacter("Front", Vec3(0, 0.02f, 1.0f));
    KitCharacter* side = MakeCharacter("Side", Vec3(4, 0.02f, 0));
    Run(0.1f);
    a.bat->Damage = 35;
    // Swing returns how many characters it hit, or -1 while the previous swing still runs. Front,
    // 1 m ahead, is hit and falls from 100 to 65; Side, 4 m off, is out of reach.
    EXPECT_EQ(a.bat->Swing(), 1);
    EXPECT_EQ(front->health()->Health, 65);
    EXPECT_EQ(side->health()->Health, 100);
    EXPECT_EQ(a.bat->Swing(), -1);  // still swinging

    GameObject* g = GameObject::Create("Grenade");
    g->transform()->SetPosition(Vec3(0, 0.5f, 3));
    auto* grenade = g->AddComponent<KitGrenade>();
    grenade->ExplosionRadius = 6;
    grenade->ExplosionDamage = 100;
    grenade->FuseTime = 0.5f;
    int explosions = 0;
    const auto token = KitGrenade::OnExplosion.Add([&](KitGrenade&) { ++explosions; });
    // The grenade it is called on is the stock and stays usable, as the quantity check after the
    // blast shows; the returned one is in flight. The zero vector gives it no push, so the
    // distances to both characters hold.
    KitGrenade* live = grenade->Throw(Vec3(0, 0.5f, 3), Vec3(0));
    ASSERT_NE(live, nullptr);
    Run(0.3f);
    EXPECT_EQ(explosions, 0);
    // 0.3 s and 0.4 s add up to 0.7 s, past the fuse of 0.5 s.
    Run(0.4f);
    EXPECT_EQ(explosions, 1);
    // Front stands 2 m from the blast, Side 5 m: a third of the damage as far, a sixth.
    EXPECT_LT(front->health()->Health, 65 - 50);
    // A linear falloff over the 6 m radius would cost Front about 67 at 2 m and Side about 17 at 5
    // m. The bounds are loose, more than 50 and less than 30, because the grenade's height shifts
    // the distances a little.
    EXPECT_GT(side->health()->Health, 100 - 30);
    EXPECT_LT(side->health()->Health, 100);
    EXPECT_EQ(grenade->ItemQuantity, 0);
    EXPECT_EQ(grenade->Throw(Vec3(0), Vec3(0)), nullptr);  // none left
    KitGrenade::OnExplosion.Remove(token);
}

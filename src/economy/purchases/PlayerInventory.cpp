/*
 * Restores taken items from the preferences at start-up and turns a held button into a pickup. A
 * hold runs through MayPickUp and the timer, then PickUpItem unlocks the inventory's own copy of
 * the item and saves its name. The "CurrentItemIndex" and "PickupItemIndex" preferences read here
 * are written by PurchaseSetup when an item is bought.
 */
#include "economy/purchases/PlayerInventory.h"

#include <string>

#include "economy/purchases/PurchaseSetup.h"
#include "missions/progress/Missions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/weapons/KitItem.h"
#include "platform/storage/Prefs.h"

namespace game {

using namespace platform;

CD_COMPONENT(PlayerInventory);

void PlayerInventory::Fields(FieldList<PlayerInventory>& f) {
    f.Inherit<KitInventory>();
}

void PlayerInventory::OnInventoryStart() {
    Prefs& prefs = Prefs::Get();
    for (const Ref<KitItem>& item : HoldableItemsRightHand) {
        if (!item) continue;
        // The stored value must equal the item's own name, so a key that was never written does
        // not match a named item.
        if (prefs.GetString(kSaveDataPrefix + item->ItemName) != item->ItemName) continue;
        const int id = FindItem(item->ItemName, item->IsLeftHandItem);
        if (id >= 0) UnlockItem(id);
        item->Unlocked = true;
        Log::Info("{}: '{}' taken before, carried again", name(), item->ItemName);
    }
}

// A listed object named as below is enough. Otherwise the last bought index decides: after buying
// item 3, "PickupItemIndex3" must be 1.
bool PlayerInventory::MayPickUp() {
    for (const Ref<KitItem>& item : HoldableItemsRightHand) {
        if (!item) continue;
        const std::string& n = item->gameObject()->name;
        if (n == "Baseball Bat" || n == "P226") return true;
    }
    Prefs& prefs = Prefs::Get();
    const int i = prefs.GetInt("CurrentItemIndex", 0);
    return prefs.GetInt("PickupItemIndex" + std::to_string(i), 0) == 1;
}

// Releasing the button, or losing permission, sets the time back to zero, so partial holds do not
// add up.
void PlayerInventory::HoldToPickUp() {
    if (!PickUpButtonHeld() || !MayPickUp()) {
        CurrentHoldTimeToPickUp = 0;
        return;
    }
    CurrentHoldTimeToPickUp += Time::deltaTime();
    if (CurrentHoldTimeToPickUp >= HoldTimeToPickUp) {
        Log::Info("Trying pickup");
        PickUpItem();
    }
}

void PlayerInventory::PickUpItem() {
    KitItem* picked = ItemToPickUp.get();
    CurrentHoldTimeToPickUp = 0;
    if (!picked) return;
    // Refused before anything is written, so an unpaid item leaves no saved name behind.
    if (PurchaseSetup::IsLockedForSale(picked)) {
        Log::Info("'{}' is for sale: buy it first", picked->ItemName);
        return;
    }
    Prefs& prefs = Prefs::Get();
    if (picked->ItemName == "M82" && prefs.GetInt("M82", 0) == 0) {
        prefs.SetInt("M82", 1);
        if (Missions* missions = Missions::instance()) missions->GetMissionsCollectButton(kSniperMission);
    }
    const int id = FindItem(picked->ItemName, picked->IsLeftHandItem);
    if (id < 0) {
        Log::Warning("{}: cannot carry '{}'", name(), picked->ItemName);
        return;
    }
    // From here two objects matter: picked is the one found, mine is the inventory's entry that
    // gets unlocked.
    KitItem* mine = AllHoldableItems[static_cast<std::size_t>(id)].get();
    UnlockItem(id);
    mine->Unlocked = true;
    // OnInventoryStart compares this value with the name, so key and value must both use ItemName.
    prefs.SetString(kSaveDataPrefix + picked->ItemName, picked->ItemName);
    TakeLoot(*picked);
    RefreshItemsOnBody();
    // A world object disappears once taken; a template handed over by a cheat stays as it is.
    if (picked->gameObject()->inWorld() && picked != mine) picked->gameObject()->SetActive(false);
    Log::Info("Item Unlocked = {}", picked->ItemName);
    ++PickedUpCount;
    IsPicking = true;
    ItemToPickUp.Reset();
    if (EquipPickedUpItems) EquipItem(id);
}

}  // namespace game

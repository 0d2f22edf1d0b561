/*
 * Manages the items a character carries, the one in its right hand and the pick-up of items
 * nearby. Two kinds of index are in use: positions in AllHoldableItems, and right-hand slots,
 * which EquipItem translates to. Changes of the held item end in SwitchToItem, which keeps the
 * item flags, the active objects, the animator and the body copies in agreement. Each Update uses
 * the held item on input, then looks for the nearest free item and hands it to HoldToPickUp, which
 * calls PickUpItem once the button has been held long enough.
 */
#include "platform/kit/weapons/KitInventory.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {

void KitInventory::Fields(FieldList<KitInventory>& f) {
    f("AllHoldableItems", &KitInventory::AllHoldableItems);
    f("HoldableItemsRightHand", &KitInventory::HoldableItemsRightHand);
    f("EnablePickup", &KitInventory::EnablePickup);
    f("CheckerRadius", &KitInventory::CheckerRadius);
    f("CheckerOffset", &KitInventory::CheckerOffset);
    f("PickUpLayers", &KitInventory::PickUpLayers);
    f("HoldTimeToPickUp", &KitInventory::HoldTimeToPickUp);
    f("EquipPickedUpItems", &KitInventory::EquipPickedUpItems);
}
CD_COMPONENT(KitInventory);

void KitInventory::Awake() {
    character_ = GetComponentInParent<KitCharacter>();
    // Null entries go first because the loops here, in Start and in RefreshItemsOnBody use each
    // item unchecked. Later entries move down, so ids count the list as it is after this step.
    std::erase_if(AllHoldableItems, [](const Ref<KitItem>& r) { return !r; });
    if (HoldableItemsRightHand.empty()) {
        for (const Ref<KitItem>& item : AllHoldableItems) {
            if (!item->IsLeftHandItem) HoldableItemsRightHand.push_back(item);
        }
    }
    // Besides telling the item who uses it, a set Owner keeps FindItemToPickUp from offering it as
    // loot.
    for (const Ref<KitItem>& item : AllHoldableItems) item->Owner = character_;
}

void KitInventory::Start() {
    // Only the item in hand is shown in hand.
    const int held = CurrentRightHandItemID;
    CurrentRightHandItemID = -1;
    for (const Ref<KitItem>& item : AllHoldableItems) {
        item->IsEquiped = false;
        item->gameObject()->SetActive(false);
    }
    SwitchToItem(held);
    OnInventoryStart();
}

int KitInventory::FindItem(const std::string& itemName, bool leftHand) const {
    for (std::size_t i = 0; i < AllHoldableItems.size(); ++i) {
        const KitItem* it = AllHoldableItems[i].get();
        if (it && it->ItemName == itemName && it->IsLeftHandItem == leftHand) return static_cast<int>(i);
    }
    return -1;
}

void KitInventory::SwitchToItem(int id) {
    // -1 is a valid request for empty hands. An id outside the range changes nothing, so the
    // current item stays in hand.
    if (id >= static_cast<int>(HoldableItemsRightHand.size()) || id < -1) {
        Log::Warning("{}: no right-hand item {}", name(), id);
        return;
    }
    // The old item is put away before the new one is checked, so asking for a locked or null slot
    // ends with empty hands and id -1.
    if (KitItem* old = ItemInUseRightHand.get()) {
        old->IsEquiped = false;
        old->gameObject()->SetActive(false);
    }
    ItemInUseRightHand.Reset();
    CurrentRightHandItemID = -1;
    if (id >= 0) {
        KitItem* item = HoldableItemsRightHand[static_cast<std::size_t>(id)].get();
        if (item && item->Unlocked) {
            item->IsEquiped = true;
            item->gameObject()->SetActive(true);
            ItemInUseRightHand = item;
            CurrentRightHandItemID = id;
        } else if (item) {
            Log::Warning("{}: item '{}' is locked", name(), item->ItemName);
        }
    }
    // The animator is given the outcome, not the request: after a refused switch it receives false
    // and -1.
    if (character_) {
        if (Animator* a = character_->animator()) {
            a->SetBool("ItemEquiped", ItemInUseRightHand.get() != nullptr);
            a->SetInteger("ItemID", CurrentRightHandItemID);
        }
    }
    RefreshItemsOnBody();
}

bool KitInventory::EquipItem(int id) {
    if (id < 0 || id >= static_cast<int>(AllHoldableItems.size()) || !AllHoldableItems[id]) {
        Log::Warning("{}: no item {} to equip", name(), id);
        return false;
    }
    KitItem* item = AllHoldableItems[static_cast<std::size_t>(id)].get();
    if (!item->Unlocked || item->IsLeftHandItem) return false;
    // Translates the item index into a right-hand slot. With a left-hand torch, a pistol and a
    // rifle in the list, the rifle is item 2 but slot 1. An item that has no slot cannot be held.
    for (std::size_t slot = 0; slot < HoldableItemsRightHand.size(); ++slot) {
        if (HoldableItemsRightHand[slot].get() == item) {
            SwitchToItem(static_cast<int>(slot));
            return ItemInUseRightHand.get() == item;
        }
    }
    return false;
}

void KitInventory::UnequipItem(int id) {
    if (id < 0 || id >= static_cast<int>(AllHoldableItems.size()) || !AllHoldableItems[id]) {
        Log::Warning("{}: no item {} to unequip", name(), id);
        return;
    }
    if (ItemInUseRightHand.get() == AllHoldableItems[static_cast<std::size_t>(id)].get()) SwitchToItem(-1);
}

void KitInventory::UnlockItem(int id) {
    if (id < 0 || id >= static_cast<int>(AllHoldableItems.size()) || !AllHoldableItems[id]) {
        Log::Warning("{}: no item {} to unlock", name(), id);
        return;
    }
    // Only marks the item as owned and shows its body copy; putting it in hand is a separate call
    // to EquipItem.
    AllHoldableItems[static_cast<std::size_t>(id)]->Unlocked = true;
    RefreshItemsOnBody();
}

void KitInventory::TakeLoot(const KitItem& picked) {
    const int id = FindItem(picked.ItemName, picked.IsLeftHandItem);
    if (id < 0) return;
    KitItem* mine = AllHoldableItems[static_cast<std::size_t>(id)].get();
    // Picking up the very item that is owned must not double its quantity, and a negative quantity
    // adds nothing.
    if (mine != &picked) mine->ItemQuantity += std::max(0, picked.ItemQuantity);
}

void KitInventory::RefreshItemsOnBody() {
    for (const Ref<KitItem>& item : AllHoldableItems) {
        // The body copy and the item in hand are never both shown: the copy appears only for an
        // unlocked item that is not equipped.
        if (GameObject* body = item->BodyItem.get()) body->SetActive(item->Unlocked && !item->IsEquiped);
    }
}

void KitInventory::EquipCheatWeapon(KitItem* item) {
    if (!item) {
        Log::Warning("{}: no cheat weapon given", name());
        return;
    }
    // Goes through the virtual PickUpItem, so a subclass's own pick-up steps run for this item
    // too.
    ItemToPickUp = item;
    PickUpItem();
}

bool KitInventory::UseItemInHand() {
    KitItem* item = ItemInUseRightHand.get();
    return item && item->Use();
}

KitItem* KitInventory::FindItemToPickUp() const {
    const Vec3 centre = transform()->position() + CheckerOffset;
    KitItem* best = nullptr;
    float bestSq = 0;
    for (Collider* c :
         Physics::OverlapSphere(centre, CheckerRadius, PickUpLayers, QueryTriggerInteraction::Collide)) {
        KitItem* item = c->gameObject()->GetComponentInParent<KitItem>();
        if (!item || !item->gameObject()->activeInHierarchy()) continue;
        // Awake gives carried items an owner, so weapons held by other characters are passed over
        // here.
        if (item->Owner) continue;  // somebody's own item
        const Vec3 d = item->transform()->position() - centre;
        // Squared distances are enough to find the nearest and save a square root. They are
        // measured from the offset checker centre to the item's own origin, not to the collider
        // that was found.
        if (!best || glm::dot(d, d) < bestSq) {
            best = item;
            bestSq = glm::dot(d, d);
        }
    }
    return best;
}

bool KitInventory::PickUpButtonHeld() const {
    const KitInput* in = KitInput::Current();
    return in && in->GetButtonHeld(KitInput::PickUp);
}

void KitInventory::HoldToPickUp() {
    if (!PickUpButtonHeld()) {
        CurrentHoldTimeToPickUp = 0;
        return;
    }
    CurrentHoldTimeToPickUp += Time::deltaTime();
    // At 0.02 s a frame, the default 0.5 s takes about 25 frames. PickUpItem sets the timer back
    // to zero, so a button kept down must fill it again for the next item.
    if (CurrentHoldTimeToPickUp >= HoldTimeToPickUp) PickUpItem();
}

void KitInventory::PickUpItem() {
    KitItem* picked = ItemToPickUp.get();
    // Cleared before the early returns, so an item that cannot be carried is retried and warned
    // about once per hold time, not every frame.
    CurrentHoldTimeToPickUp = 0;
    if (!picked) return;
    const int id = FindItem(picked->ItemName, picked->IsLeftHandItem);
    if (id < 0) {
        Log::Warning("{}: cannot carry '{}'", name(), picked->ItemName);
        return;
    }
    // Unlocking has to come before EquipItem below, which refuses a locked item.
    UnlockItem(id);
    TakeLoot(*picked);
    RefreshItemsOnBody();
    // A world object disappears once taken; a template handed over by a cheat stays as it is.
    if (picked->gameObject()->inWorld() && picked != AllHoldableItems[static_cast<std::size_t>(id)].get()) {
        picked->gameObject()->SetActive(false);
    }
    ++PickedUpCount;
    // Stays true until the next Update clears it, so other components can notice the pick-up for
    // about a frame.
    IsPicking = true;
    ItemToPickUp.Reset();
    if (EquipPickedUpItems) EquipItem(id);
}

void KitInventory::Update() {
    IsPicking = false;
    const KitCharacter* c = character_.get();
    if (c && c->UseInput && !c->IsDead) {
        if (const KitInput* in = KitInput::Current()) {
            KitItem* held = ItemInUseRightHand.get();
            // A press uses an item once; items that report UsesWhileHeld are used again every
            // frame, and their own rate limit decides when something happens.
            if (held && (in->GetButtonDown(KitInput::Fire) ||
                         (held->UsesWhileHeld() && in->GetButtonHeld(KitInput::Fire)))) {
                held->Use();
            }
        }
    }
    if (!EnablePickup || CheckerRadius <= 1e-4f || !c || !c->UseInput) return;
    // Searched afresh each frame, so walking out of range clears the target and the hold time with
    // it.
    ItemToPickUp = FindItemToPickUp();
    if (!ItemToPickUp) {
        CurrentHoldTimeToPickUp = 0;
        return;
    }
    HoldToPickUp();
}

}  // namespace platform

#pragma once
// What a character carries: every holdable item it can own (AllHoldableItems), those held in the right
// hand (HoldableItemsRightHand, indices used by SwitchToItem), the item in hand, and picking up items
// lying nearby (found by a checker sphere, taken after holding the pick-up button for HoldTimeToPickUp).
//
// Extension points for the game (override in a subclass registered as a component):
//   OnInventoryStart()  after the kit's own start (restore saved unlocks here)
//   HoldToPickUp()      the per-frame hold-to-pick-up test, run while pick-up is possible
//   PickUpItem()        taking ItemToPickUp; the kit's version matches it to a slot, unlocks, loots,
//                       refreshes the body items, hides the picked object and equips it
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/kit/weapons/KitItem.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class KitCharacter;
template <class T>
class FieldList;

class KitInventory : public Component {
public:
    std::vector<Ref<KitItem>> AllHoldableItems;
    // Filled from AllHoldableItems (right-hand ones, in order) when left empty.
    std::vector<Ref<KitItem>> HoldableItemsRightHand;
    Ref<KitItem> ItemInUseRightHand;
    int CurrentRightHandItemID = -1;

    bool EnablePickup = true;
    float CheckerRadius = 1.2f;
    Vec3 CheckerOffset{0, 0.5f, 0};
    LayerMask PickUpLayers = ~0;
    float HoldTimeToPickUp = 0.5f;
    float CurrentHoldTimeToPickUp = 0;
    Ref<KitItem> ItemToPickUp;
    bool EquipPickedUpItems = true;
    bool IsPicking = false;
    static inline int PickedUpCount = 0;

    // Right-hand slot id (-1 puts the held item away).
    void SwitchToItem(int id);
    // By index of AllHoldableItems: hold it if it is unlocked (right hand only).
    bool EquipItem(int id);
    // By index of AllHoldableItems: put it away if held.
    void UnequipItem(int id);
    // By index of AllHoldableItems: the character owns it from now on.
    void UnlockItem(int id);
    // Adds the picked item's quantity to the owned item of the same name.
    void TakeLoot(const KitItem& picked);
    // Shows the body copy of every owned item not in hand.
    void RefreshItemsOnBody();
    // Takes the item as the item to pick up and picks it up at once.
    void EquipCheatWeapon(KitItem* item);
    // Fires, swings or throws the item in hand.
    bool UseItemInHand();

    // Index in AllHoldableItems of the item with this name and hand, or -1.
    int FindItem(const std::string& itemName, bool leftHand) const;
    // The nearest item lying within the checker sphere (not one of ours), or nullptr.
    KitItem* FindItemToPickUp() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Fields(FieldList<KitInventory>& f);

protected:
    virtual void OnInventoryStart() {}
    virtual void HoldToPickUp();
    virtual void PickUpItem();
    bool PickUpButtonHeld() const;

    Ref<KitCharacter> character_;
};

}  // namespace platform

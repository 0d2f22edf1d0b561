#pragma once
// The player's inventory: the character kit's inventory with the game's rules for taking items. An item
// on display in a shop cannot be taken until it is bought; an item taken is remembered in the preferences
// ("SaveData" + its name), so it is back in the inventory after a restart; taking the M82 for the first
// time completes its mission.
#include "platform/kit/weapons/KitInventory.h"

namespace game {

class PlayerInventory : public platform::KitInventory {
public:
    static constexpr const char* kSaveDataPrefix = "SaveData";
    static constexpr int kSniperMission = 3;

    static void Fields(platform::FieldList<PlayerInventory>& f);

protected:
    void OnInventoryStart() override;
    void HoldToPickUp() override;
    void PickUpItem() override;

private:
    // The starting weapons, or a bought item flagged for taking, let the player hold to pick up.
    bool MayPickUp();
};

}  // namespace game

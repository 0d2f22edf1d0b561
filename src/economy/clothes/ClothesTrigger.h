#pragma once
// The door of a clothes shop or a wardrobe: coming in offers "Customize your Outfit?"; accepting puts the
// player on the stand and opens the shop (a wardrobe lists only what the player owns).
#include "arenas/EntryTrigger.h"

namespace game {

class ClothesManager;
class OptionPopUp;

class ClothesTrigger : public EntryTrigger {
public:
    platform::Ref<ClothesManager> clothesManager;
    platform::Ref<platform::Transform> playerPosition;  // where the player stands while shopping
    platform::Ref<OptionPopUp> optionPop;               // set once this zone has offered the shop
    bool isWareDrobe = false;
    // The shop was just closed with the player standing here: no new offer until the player leaves.
    bool OnActive = false;

    void OnClick();

    static void Fields(platform::FieldList<ClothesTrigger>& f);

protected:
    void OnEnter() override;
    void OnExit() override;
};

}  // namespace game

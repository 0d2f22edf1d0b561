#pragma once
// A shop that sells inventory items (mostly weapons) one by one. Each item is locked until bought; a
// bought item is saved under its name and stays unlocked after a restart, and the item on display in the
// world can then be taken through the player's inventory. The panel root's first child is the buy
// screen of one item, its second the list of items.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class Button;
class KitInventory;
class KitItem;
class Text;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

struct BuyingItems {
    std::string Name;  // display name and save key
    std::int32_t Index = 0;
    std::int32_t Price = 0;  // 0: free; set to 0 once unlocked
    bool isUnlocked = false;
    platform::Ref<platform::GameObject> LockImage;  // the lock on the item in the world
    platform::Ref<platform::GameObject> ItemUIImage;
    platform::Ref<platform::GameObject> ItemLockUIImage;
    platform::Ref<platform::GameObject> ItemUnlockUIImage;
    // The item's button in the shop list (selects it) and the item on display, which cannot be taken
    // while locked.
    platform::Ref<platform::Button> ItemButton;
    platform::Ref<platform::KitItem> Item;

    static void Fields(platform::FieldList<BuyingItems>& f);
};

class PurchaseSetup : public platform::Component {
public:
    static constexpr float kInsufficientCoinsSeconds = 2;

    std::vector<BuyingItems> Items;
    platform::Ref<platform::KitInventory> Inventory;
    platform::Ref<platform::GameObject> PurchaseScreenBg;
    platform::Ref<platform::Text> ItemName;
    platform::Ref<platform::Text> ItemPrice;
    platform::Ref<platform::Transform> PurchaseTransformHandler;
    platform::Ref<platform::GameObject> PurchasePointButton;
    platform::Ref<platform::GameObject> InsufficientCoinsText;
    platform::Ref<platform::GameObject> CloseButton;
    platform::Ref<platform::GameObject> PurchasedText;
    std::int32_t CurrentItem = 0;
    // The buy button and the buy screen's own close button.
    platform::Ref<platform::Button> BuyButton;
    platform::Ref<platform::Button> CloseScreenButton;

    void Start() override;

    void PurchaseMenu(std::int32_t Index);
    void UnlockItems();
    void ClosePurchaseScreen();
    void ClosePurchaseMenu();

    // Whether this item on display belongs to one of the scene's shops and is not bought yet.
    static bool IsLockedForSale(const platform::KitItem* item);

    static void Fields(platform::FieldList<PurchaseSetup>& f);

private:
    platform::Sequence InsufficientCoins();
    void ShowUnlocked(BuyingItems& item);
    void HideInsufficientCoins();
    platform::SequenceHandle insufficientCoins_;
};

}  // namespace game

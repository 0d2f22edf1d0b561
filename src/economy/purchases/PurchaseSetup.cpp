/*
 * Runs a shop panel: Start loads what is owned and wires the buttons, PurchaseMenu selects an
 * item, and UnlockItems pays for the selected one. CurrentItem links the last two, so a selection
 * has to come before a purchase. Buying updates the save store, the cash, the panel and the
 * preferences that PlayerInventory reads before allowing a pickup. IsLockedForSale lets the
 * inventory ask whether an object on display is still unpaid.
 */
#include "economy/purchases/PurchaseSetup.h"

#include <string>

#include "economy/Currency.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/kit/weapons/KitItem.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace game {

using namespace platform;

namespace {

// Accepts an empty reference, so an item may leave out some of its pictures and callers need no
// check of their own.
void SetActive(const Ref<GameObject>& o, bool value) {
    if (GameObject* g = o.get()) g->SetActive(value);
}

void TouchSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
}

}  // namespace

void BuyingItems::Fields(FieldList<BuyingItems>& f) {
    f("Name", &BuyingItems::Name);
    f("Index", &BuyingItems::Index);
    f("Price", &BuyingItems::Price);
    f("isUnlocked", &BuyingItems::isUnlocked);
    f("LockImage", &BuyingItems::LockImage);
    f("ItemUIImage", &BuyingItems::ItemUIImage);
    f("ItemLockUIImage", &BuyingItems::ItemLockUIImage);
    f("ItemUnlockUIImage", &BuyingItems::ItemUnlockUIImage);
    f("ItemButton", &BuyingItems::ItemButton);
    f("Item", &BuyingItems::Item);
}

CD_COMPONENT(PurchaseSetup);

void PurchaseSetup::Fields(FieldList<PurchaseSetup>& f) {
    f("Items", &PurchaseSetup::Items);
    f("Inventory", &PurchaseSetup::Inventory);
    f("PurchaseScreenBg", &PurchaseSetup::PurchaseScreenBg);
    f("ItemName", &PurchaseSetup::ItemName);
    f("ItemPrice", &PurchaseSetup::ItemPrice);
    f("PurchaseTransformHandler", &PurchaseSetup::PurchaseTransformHandler);
    f("PurchasePointButton", &PurchaseSetup::PurchasePointButton);
    f("InsufficientCoinsText", &PurchaseSetup::InsufficientCoinsText);
    f("CloseButton", &PurchaseSetup::CloseButton);
    f("PurchasedText", &PurchaseSetup::PurchasedText);
    f("CurrentItem", &PurchaseSetup::CurrentItem);
    f("BuyButton", &PurchaseSetup::BuyButton);
    f("CloseScreenButton", &PurchaseSetup::CloseScreenButton);
}

// A price of 0 means free and skips the save store. A priced item is looked up under its Name,
// with false as the default, so renaming an item loses an earlier purchase.
void PurchaseSetup::Start() {
    SaveStore& store = SaveStore::Get();
    for (BuyingItems& item : Items) {
        if (item.Price != 0) {
            item.isUnlocked = store.Load(item.Name, false);
            if (!item.isUnlocked) {
                SetActive(item.ItemUnlockUIImage, false);
                SetActive(item.ItemLockUIImage, true);
                // Locked items leave here and keep their price; the lines after the branch are for
                // owned items.
                continue;
            }
        } else {
            item.isUnlocked = true;
        }
        ShowUnlocked(item);
        item.Price = 0;
    }
    // A separate loop, because the continue above would leave locked items without a click
    // handler. The handler captures the index rather than a reference into Items, so it does not
    // depend on where the vector stores its elements.
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Button* b = Items[i].ItemButton.get()) {
            b->onClick.Add([this, i] { PurchaseMenu(static_cast<std::int32_t>(i)); });
        }
    }
    if (BuyButton) BuyButton->onClick.Add(this, &PurchaseSetup::UnlockItems);
    if (CloseScreenButton) CloseScreenButton->onClick.Add(this, &PurchaseSetup::ClosePurchaseScreen);
    if (CloseButton) {
        // CloseButton refers to a GameObject, so its Button component has to be looked up first.
        if (auto* b = CloseButton->GetComponent<Button>())
            b->onClick.Add(this, &PurchaseSetup::ClosePurchaseMenu);
    }
}

void PurchaseSetup::ShowUnlocked(BuyingItems& item) {
    SetActive(item.LockImage, false);
    SetActive(item.ItemLockUIImage, false);
    SetActive(item.ItemUnlockUIImage, true);
}

// Selects an item and fills the buy screen. An index outside Items is refused before CurrentItem
// changes, so a bad call keeps the earlier selection.
void PurchaseSetup::PurchaseMenu(std::int32_t Index) {
    if (Index < 0 || Index >= static_cast<std::int32_t>(Items.size())) {
        Log::Warning("PurchaseSetup '{}': no item {}", gameObject()->name, Index);
        return;
    }
    TouchSound();
    if (PurchaseTransformHandler) PurchaseTransformHandler->gameObject()->SetActive(true);
    CurrentItem = Index;
    BuyingItems& item = Items[static_cast<std::size_t>(Index)];
    if (item.isUnlocked) item.Price = 0;
    if (PurchaseScreenBg && !PurchaseScreenBg->activeSelf()) PurchaseScreenBg->SetActive(true);
    // Hides the pictures of all items, the chosen one included, so the chosen one must be shown
    // after this loop.
    for (BuyingItems& other : Items) SetActive(other.ItemUIImage, false);
    SetActive(item.ItemUIImage, true);
    if (ItemName) ItemName->text = item.Name;
    if (ItemPrice) ItemPrice->text = item.isUnlocked ? "Unlocked" : std::to_string(item.Price);
    SetActive(PurchasedText, item.isUnlocked);
}

// Buys the item at CurrentItem. The checks for index, Currency and cash come first, and a failed
// one returns before anything is saved or charged.
void PurchaseSetup::UnlockItems() {
    TouchSound();
    if (CurrentItem < 0 || CurrentItem >= static_cast<std::int32_t>(Items.size())) {
        Log::Warning("PurchaseSetup '{}': no item {} to buy", gameObject()->name, CurrentItem);
        return;
    }
    BuyingItems& item = Items[static_cast<std::size_t>(CurrentItem)];
    Currency* currency = Currency::instance();
    if (!currency) {
        Log::Warning("PurchaseSetup '{}': no Currency, '{}' not bought", gameObject()->name, item.Name);
        return;
    }
    // Having exactly the price is enough: 500 cash buys an item at 500, while 499 shows the
    // message.
    if (currency->GetCash() < item.Price) {
        // Restarts the message time. Without the stop, a press at 0 s and another at 1.5 s would
        // let the first sequence hide the text at 2 s instead of 3.5 s.
        if (insufficientCoins_) StopSequence(insufficientCoins_);
        insufficientCoins_ = StartSequence(InsufficientCoins());
        return;
    }
    SaveStore::Get().Save(item.Name, true);
    // Must run before Price is set to 0 below, or nothing would be charged.
    currency->RemoveCash(item.Price);
    item.isUnlocked = true;
    item.Price = 0;
    ShowUnlocked(item);
    if (ItemPrice) ItemPrice->text = "Unlocked";
    SetActive(PurchasedText, true);
    // Hides only the buy screen; the panel root stays active, so the player is back at the list.
    if (PurchaseTransformHandler && PurchaseTransformHandler->childCount() > 0) {
        PurchaseTransformHandler->GetChild(0)->gameObject()->SetActive(false);
    }
    Log::Info("PurchaseSetup: '{}' unlocked", item.Name);
    Prefs& prefs = Prefs::Get();
    // Buying item 3 stores 3 here and sets "PickupItemIndex3" to 1 on the next line. MayPickUp
    // reads the pair in the same way, so the key names must match there.
    prefs.SetInt("CurrentItemIndex", CurrentItem);
    prefs.SetInt("PickupItemIndex" + std::to_string(prefs.GetInt("CurrentItemIndex", 0)), 1);
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardedAd();
}

// A closed screen does not keep the message for the next time it opens.
void PurchaseSetup::HideInsufficientCoins() {
    // Stopping the sequence during its wait means its own hiding line does not run, so the text is
    // hidden here directly.
    if (insufficientCoins_) StopSequence(insufficientCoins_);
    insufficientCoins_ = {};
    SetActive(InsufficientCoinsText, false);
}

// Does not clear insufficientCoins_ when it ends, so the handle may still refer to a finished
// sequence until the next purchase attempt or close replaces it.
Sequence PurchaseSetup::InsufficientCoins() {
    SetActive(InsufficientCoinsText, true);
    co_await WaitForSeconds{kInsufficientCoinsSeconds};
    SetActive(InsufficientCoinsText, false);
}

// Goes back from the buy screen to the list: only the first child is hidden and the root stays on.
void PurchaseSetup::ClosePurchaseScreen() {
    TouchSound();
    HideInsufficientCoins();
    if (PurchaseTransformHandler && PurchaseTransformHandler->childCount() > 0) {
        PurchaseTransformHandler->GetChild(0)->gameObject()->SetActive(false);
    }
}

// Leaves the shop altogether by hiding the root, then brings back the button that opens it, since
// PurchaseZone hides its button on a click.
void PurchaseSetup::ClosePurchaseMenu() {
    TouchSound();
    HideInsufficientCoins();
    if (PurchaseTransformHandler) PurchaseTransformHandler->gameObject()->SetActive(false);
    SetActive(PurchasePointButton, true);
}

// Compares object identity, not names, so another object with the same ItemName does not count as
// for sale. The first shop entry that refers to the item decides; null, or an item no shop lists,
// gives false.
bool PurchaseSetup::IsLockedForSale(const KitItem* item) {
    if (!item) return false;
    for (const PurchaseSetup* shop : FindObjectsOfType<PurchaseSetup>(true)) {
        for (const BuyingItems& sold : shop->Items) {
            if (sold.Item.get() == item) return !sold.isUnlocked;
        }
    }
    return false;
}

}  // namespace game

/*
 * Runs the weapon shop as a player would meet it and checks what the screen shows, what the cash
 * balance becomes and what reaches the two stores, SaveStore and Prefs. Each test works on a world
 * built by Boot, which can be called again mid-test: it throws the world away but keeps the data
 * folder, so a second call is a restart. One index ties everything together, since position i of
 * kStock gives shop item i, counter weapon i and carried weapon i. Time moves only through Run, so
 * timers and key holds are measured in simulated frames.
 */
#include "economy/purchases/PurchaseSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "economy/purchases/PlayerInventory.h"
#include "economy/purchases/PurchaseZone.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitInput.h"
#include "platform/kit/weapons/KitWeapon.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TempDataDir.h"

using namespace platform;
using game::BuyingItems;
using game::Currency;
using game::PlayerInventory;
using game::PurchaseSetup;

namespace {

// One row feeds the shop entry, the counter weapon and the carried weapon, so the three always
// share the same name.
struct Sold {
    std::string name;
    int price;
};
// A free bat, and three guns; the display items lie on a counter next to the player.
const std::vector<Sold> kStock = {{"Baseball Bat", 0}, {"P226", 500}, {"M82", 1000}, {"M4", 250}};

// GameObject::Create is given no engine, so Boot makes the new Engine before its first call here.
GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// One run of the game over a data folder that outlives restarts: the stores opened afresh, the shop,
// its panel and the player with its inventory built, a few frames run.
class PurchaseSetupTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it: the folder is still there while the
    // world is torn down.
    testing_support::TempDataDir data;
    std::unique_ptr<Engine> engine;
    // This and the raw pointers below point into the world of the latest Boot, which reassigns
    // every one of them. A copy taken before a Boot must not be used after it.
    PurchaseSetup* shop = nullptr;
    GameObject* panel = nullptr;
    GameObject* buyScreen = nullptr;
    GameObject* list = nullptr;
    GameObject* pointButton = nullptr;
    PlayerInventory* inventory = nullptr;
    KitCharacter* player = nullptr;
    std::vector<KitWeapon*> display;  // on the counter
    std::vector<KitWeapon*> carried;  // in the inventory

    // Zero makes Boot skip writing a balance, so a test that needs money calls Boot again with an
    // amount.
    void SetUp() override { Boot(0); }
    void TearDown() override {
        engine.reset();
        Input::Reset();
    }

    // A positive storedCash overwrites the saved balance; zero leaves the store as it is. That is
    // why Boot(0) after a purchase is a plain restart and not a reset.
    void Boot(std::int32_t storedCash) {
        engine.reset();
        Input::Reset();
        // Closing both stores makes the next Get open them again. Without it a restart test could
        // pass on values still held in memory.
        SaveStore::CloseShared();
        Prefs::CloseShared();
        // Has to come before the Currency component is created below, so that the balance is
        // already stored when Currency starts; Boot(999) then gives a Cash() of 999.
        if (storedCash > 0) SaveStore::Get().Save(game::SaveConst::Cash, storedCash);
        engine = std::make_unique<Engine>();
        engine->Service<InputService>();
        auto* ground = Make("Ground")->AddComponent<BoxCollider>();
        ground->size = Vec3(100, 1, 100);
        // Half the box height of 1 below zero puts the top of the ground at y = 0, just under the
        // player's start at 0.02.
        ground->center = Vec3(0, -0.5f, 0);
        Make("Cash")->AddComponent<Currency>();
        Make("Input")->AddComponent<KitInput>();

        panel = Make("Panel");
        buyScreen = Make("BuyScreen", panel);
        list = Make("List", panel);
        pointButton = Make("ShopButton");
        pointButton->AddComponent<Button>();
        // Hidden from the start; the opening test shows it by hand before clicking it.
        pointButton->SetActive(false);

        GameObject* root = Make("Shop");
        root->SetActive(false);  // woken once its fields are set, as a loaded scene would
        shop = root->AddComponent<PurchaseSetup>();
        shop->PurchaseScreenBg = buyScreen;
        shop->ItemName = Make("Name", buyScreen)->AddComponent<Text>();
        shop->ItemPrice = Make("Price", buyScreen)->AddComponent<Text>();
        shop->InsufficientCoinsText = Make("Insufficient", buyScreen);
        shop->InsufficientCoinsText->SetActive(false);
        shop->PurchasedText = Make("Purchased", buyScreen);
        shop->PurchaseTransformHandler = panel->transform();
        shop->PurchasePointButton = pointButton;
        display.clear();
        // Index is set to the position in kStock, so CurrentItem, PurchaseMenu's argument and the
        // numbered Prefs keys can all be compared with the same i.
        for (std::size_t i = 0; i < kStock.size(); ++i) {
            BuyingItems item;
            item.Name = kStock[i].name;
            item.Index = static_cast<int>(i);
            item.Price = kStock[i].price;
            GameObject* onCounter = Make(kStock[i].name);
            // The weapons stand at x = 0, 0.4, 0.8 and 1.2, the farthest about 1.4 from the
            // player. All are inside the CheckerRadius of 3 set below, which is why HoldPickUpAt
            // has to move the others away.
            onCounter->transform()->SetPosition(Vec3(0.4f * static_cast<float>(i), 0.5f, 0.6f));
            onCounter->AddComponent<SphereCollider>()->isTrigger = true;
            auto* weapon = onCounter->AddComponent<KitWeapon>();
            weapon->ItemName = kStock[i].name;
            display.push_back(weapon);
            // The shop sells the weapon on the counter. The one the player ends up holding is a
            // different KitWeapon with the same ItemName, found in carried.
            item.Item = weapon;
            item.LockImage = Make("Lock", onCounter);
            item.ItemUIImage = Make("Picture", buyScreen);
            item.ItemLockUIImage = Make("Locked", list);
            item.ItemUnlockUIImage = Make("Unlocked", list);
            item.ItemButton = Make("Card", list)->AddComponent<Button>();
            shop->Items.push_back(item);
        }
        root->SetActive(true);
        auto* zone = Make("Zone")->AddComponent<game::PurchaseZone>();
        // The zone gets the same panel and button as the shop, so both act on one set of objects.
        zone->PurchaseTransformAnchor = panel->transform();
        zone->PurchasePointButton = pointButton;
        panel->SetActive(false);

        GameObject* p = Make("Player");
        p->tag = "Player";
        p->transform()->SetPosition(Vec3(0, 0.02f, 0));
        p->AddComponent<KitHealth>();
        player = p->AddComponent<KitCharacter>();
        player->UseInput = true;
        carried.clear();
        // Switched off while the weapons and the inventory are added, so that AllHoldableItems is
        // complete before the player wakes.
        p->SetActive(false);
        for (const Sold& s : kStock) {
            auto* w = Make(s.name, p)->AddComponent<KitWeapon>();
            w->ItemName = s.name;
            carried.push_back(w);
        }
        inventory = p->AddComponent<PlayerInventory>();
        for (KitWeapon* w : carried) inventory->AllHoldableItems.emplace_back(w);
        // HoldPickUpAt holds the key for 0.4 s, twice this; raising it past that would make the
        // pick-up tests fail.
        inventory->HoldTimeToPickUp = 0.2f;
        inventory->CheckerRadius = 3;
        p->SetActive(true);
        Run(0.2f);
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s is 5 frames even if the float division
        // lands just under 5, where plain truncation would give 4.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine->Tick(0.02f);
    }
    // A reference into the live list, so changes made by the shop show through it; it is good
    // until the next Boot.
    BuyingItems& Item(int i) { return shop->Items[static_cast<std::size_t>(i)]; }
    std::int32_t Cash() { return Currency::instance()->currentCash; }
    // Holds the pick-up key next to one display item (the others moved out of reach).
    void HoldPickUpAt(int i) {
        for (std::size_t k = 0; k < display.size(); ++k) {
            // The chosen weapon goes well within reach, the others about 70 units off, so only one
            // can answer the key.
            display[k]->transform()->SetPosition(static_cast<int>(k) == i ? Vec3(0.3f, 0.5f, 0.3f)
                                                                          : Vec3(50, 0.5f, 50));
        }
        // A few frames at the new positions before the key goes down.
        Run(0.1f);
        Input::QueueKey(KeyCode::E, true);
        Run(0.4f);
        Input::QueueKey(KeyCode::E, false);
        Run(0.1f);
    }
};

TEST_F(PurchaseSetupTest, StartShowsFreeItemsUnlockedWithoutTouchingTheStore) {
    EXPECT_TRUE(Item(0).isUnlocked);
    EXPECT_FALSE(Item(0).LockImage->activeSelf());
    EXPECT_FALSE(Item(0).ItemLockUIImage->activeSelf());
    EXPECT_TRUE(Item(0).ItemUnlockUIImage->activeSelf());
    // Items are stored under their name, so a missing key shows that being free was worked out
    // from the price and not saved.
    EXPECT_FALSE(SaveStore::Get().KeyExists("Baseball Bat"));
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(Item(i).isUnlocked) << i;
        EXPECT_TRUE(Item(i).LockImage->activeSelf()) << i;
        EXPECT_TRUE(Item(i).ItemLockUIImage->activeSelf()) << i;
        EXPECT_FALSE(Item(i).ItemUnlockUIImage->activeSelf()) << i;
    }
}

TEST_F(PurchaseSetupTest, OpeningTheShopAndSelectingItems) {
    pointButton->SetActive(true);
    pointButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(pointButton->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(buyScreen->activeSelf());
    EXPECT_TRUE(list->activeSelf());

    // The card was given no index in the test; that it selects item 2 shows the shop tied each
    // button to its own entry.
    Item(2).ItemButton->onClick.Invoke();
    EXPECT_EQ(shop->CurrentItem, 2);
    EXPECT_TRUE(buyScreen->activeSelf());
    EXPECT_EQ(shop->ItemName->text, "M82");
    EXPECT_EQ(shop->ItemPrice->text, "1000");
    EXPECT_FALSE(shop->PurchasedText->activeSelf());
    EXPECT_TRUE(Item(2).ItemUIImage->activeSelf());
    EXPECT_FALSE(Item(1).ItemUIImage->activeSelf());

    shop->PurchaseMenu(0);
    // An owned item shows a word where a locked one shows its price.
    EXPECT_EQ(shop->ItemPrice->text, "Unlocked");
    EXPECT_EQ(shop->ItemName->text, "Baseball Bat");
    EXPECT_TRUE(shop->PurchasedText->activeSelf());
    EXPECT_FALSE(Item(2).ItemUIImage->activeSelf());
    // Only indexes 0 to 3 exist, so the selection must stay on 0.
    shop->PurchaseMenu(9);  // logged, harmless
    EXPECT_EQ(shop->CurrentItem, 0);

    shop->ClosePurchaseMenu();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(pointButton->activeSelf());
}

TEST_F(PurchaseSetupTest, BuyingWithTooLittleCashShowsTheTextForTwoSecondsAndSavesNothing) {
    // One short of the M82's price of 1000, the nearest balance that must still be refused.
    Boot(999);
    shop->PurchaseMenu(2);
    shop->UnlockItems();
    EXPECT_TRUE(shop->InsufficientCoinsText->activeSelf());
    EXPECT_EQ(Cash(), 999);
    EXPECT_FALSE(SaveStore::Get().KeyExists("M82"));
    EXPECT_FALSE(Item(2).isUnlocked);
    EXPECT_TRUE(buyScreen->activeSelf());
    // Checked at 1.9 s and again at 2.1 s, so the two-second timer has to end between the two.
    Run(1.9f);
    EXPECT_TRUE(shop->InsufficientCoinsText->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(shop->InsufficientCoinsText->activeSelf());
    // Getting the default of -1 back shows that a refused purchase left no index behind.
    EXPECT_EQ(Prefs::Get().GetInt("CurrentItemIndex", -1), -1);
}

TEST_F(PurchaseSetupTest, BuyingWithExactCashUnlocksSavesAndFlagsTheItemForTaking) {
    // Enough for the M4 at 250 and then exactly the M82 at 1000, so the second purchase tests a
    // balance equal to the price.
    Boot(1250);
    panel->SetActive(true);
    shop->PurchaseMenu(3);
    shop->UnlockItems();
    EXPECT_EQ(Cash(), 1000);
    shop->PurchaseMenu(2);
    shop->UnlockItems();
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(SaveStore::Get().Load("M82", false), true);
    EXPECT_TRUE(Item(2).isUnlocked);
    // The price drops to 0 once the item is owned, which is what makes the repeat purchase below
    // free.
    EXPECT_EQ(Item(2).Price, 0);
    EXPECT_FALSE(Item(2).LockImage->activeSelf());
    EXPECT_TRUE(Item(2).ItemUnlockUIImage->activeSelf());
    EXPECT_EQ(shop->ItemPrice->text, "Unlocked");
    EXPECT_FALSE(buyScreen->activeSelf()) << "the buy screen closes";
    // CurrentItemIndex holds just the latest purchase, while each bought item has its own
    // PickupItemIndex flag, so the M4's flag is still set.
    EXPECT_EQ(Prefs::Get().GetInt("CurrentItemIndex", -1), 2);
    EXPECT_EQ(Prefs::Get().GetInt("PickupItemIndex2", 0), 1);
    EXPECT_EQ(Prefs::Get().GetInt("PickupItemIndex3", 0), 1);

    // Bought again (owned): it costs nothing, the balance is untouched.
    shop->PurchaseMenu(2);
    shop->UnlockItems();
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(shop->InsufficientCoinsText->activeSelf());
}

TEST_F(PurchaseSetupTest, ALockedItemCannotBeTakenABoughtOneIsTakenAndKeptOverARestart) {
    Boot(600);
    // The same hold is repeated after the purchase, so the only thing that differs between the two
    // outcomes is ownership.
    HoldPickUpAt(1);
    EXPECT_FALSE(carried[1]->Unlocked) << "still for sale";
    EXPECT_TRUE(display[1]->gameObject()->activeSelf());

    shop->PurchaseMenu(1);
    shop->UnlockItems();
    HoldPickUpAt(1);
    EXPECT_TRUE(carried[1]->Unlocked);
    EXPECT_EQ(inventory->ItemInUseRightHand.get(), carried[1]);
    EXPECT_FALSE(display[1]->gameObject()->activeSelf());
    EXPECT_EQ(Prefs::Get().GetString("SaveDataP226"), "P226");

    // The shop list is rebuilt with the P226 at 500 again, so the price of 0 below can only come
    // from the stored purchase.
    Boot(0);
    EXPECT_TRUE(Item(1).isUnlocked) << "the purchase is kept";
    EXPECT_EQ(Item(1).Price, 0);
    EXPECT_FALSE(Item(1).LockImage->activeSelf());
    EXPECT_TRUE(carried[1]->Unlocked) << "the weapon taken is back in the inventory";
    EXPECT_FALSE(carried[2]->Unlocked);
    EXPECT_FALSE(Item(2).isUnlocked);
}

TEST_F(PurchaseSetupTest, TakingTheM82ForTheFirstTimeIsRemembered) {
    Boot(1000);
    shop->PurchaseMenu(2);
    shop->UnlockItems();
    HoldPickUpAt(2);
    EXPECT_TRUE(carried[2]->Unlocked);
    // This is an integer in Prefs; the purchase itself is a bool under the same name in SaveStore.
    EXPECT_EQ(Prefs::Get().GetInt("M82", 0), 1);
}

}  // namespace

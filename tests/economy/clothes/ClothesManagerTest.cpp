/*
 * Builds a complete clothes shop in code and plays it as a customer would: the door opens it, taps
 * on slots preview or wear items, the popup confirms a purchase, and closing it gives the screen
 * back. Results are read from the figure's active objects, the save store, the cash and the
 * analytics file. Boot stands for a restart of the game: it drops the engine and the open stores
 * but keeps the data folder, so anything that survives it was really saved. Tabs are addressed by
 * number, in the order shirts, pants, shoes, head, eyewear, gloves, and the saves use the same
 * numbers.
 */
#include "economy/clothes/ClothesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "economy/clothes/ClothSlot.h"
#include "economy/clothes/ClothesTrigger.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDataDir.h"
#include "support/TempDir.h"

using namespace platform;
using game::Cloth;
using game::ClothesManager;
using game::ClothesTab;
using game::ClothesTrigger;
using game::ClothSlot;
using game::Currency;
using game::SaveConst;

namespace {

GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// A slot template as the panel holds one: an image button with a name, a price badge and a highlight.
ClothSlot* MakeSlotTemplate(const std::string& name, GameObject* parent) {
    GameObject* go = Make(name, parent);
    go->AddComponent<RectTransform>();
    auto* s = go->AddComponent<ClothSlot>();
    s->slot = go->AddComponent<Image>();
    s->button = go->AddComponent<Button>();
    s->clothsText = Make("Name", go)->AddComponent<Text>();
    s->moneyText = Make("Price", go);
    s->MoneyText = Make("Amount", s->moneyText.get())->AddComponent<Text>();
    s->Border = Make("Border", go);
    s->Border->SetActive(false);
    // A distinctive green, so a test can tell from the slot's image that the item is shown as
    // owned.
    s->slotColor = Color{0, 1, 0, 1};
    // The template itself stays hidden; the slots a test taps are the ones in the shop's
    // clothSlots.
    go->SetActive(false);
    return s;
}

// The shop over a data folder that outlives restarts: six tabs of three to six priced items, the panel,
// the play controls, a door with its stand, the option popup and the cash.
class ClothesManagerTest : public ::testing::Test {
protected:
    // One folder for the whole test, shared by every Boot in it. It is declared before the engine
    // so that it also outlives it.
    testing_support::TempDataDir data;
    std::unique_ptr<Engine> engine;
    ClothesManager* shop = nullptr;
    ClothesTrigger* door = nullptr;
    GameObject* entrance = nullptr;
    CanvasGroup* popup = nullptr;
    Button* popupContinue = nullptr;
    Text* popupMiddle = nullptr;
    Currency* cash = nullptr;
    GameObject* hudButton = nullptr;

    void SetUp() override { Boot(0); }
    void TearDown() override { engine.reset(); }

    void Boot(std::int32_t storedCash) {
        // The old engine goes first, while the stores it may use are still open. Closing both
        // stores then makes the new run read from disk instead of from values held in memory.
        engine.reset();
        SaveStore::CloseShared();
        Prefs::CloseShared();
        // Zero means "save nothing", not "save a balance of 0": after an earlier Boot(1000),
        // Boot(0) would keep whatever cash is stored.
        if (storedCash > 0) SaveStore::Get().Save(SaveConst::Cash, storedCash);
        engine = std::make_unique<Engine>();
        cash = Make("Cash")->AddComponent<Currency>();
        GameObject* dialog = Make("OptionPopUp");
        popup = dialog->AddComponent<CanvasGroup>();
        auto* option = dialog->AddComponent<game::OptionPopUp>();
        option->canvasGroup = popup;
        popupMiddle = Make("Middle", dialog)->AddComponent<Text>();
        option->middleText = popupMiddle;
        popupContinue = Make("Continue", dialog)->AddComponent<Button>();
        option->ContinueButton = popupContinue;
        option->DeclineButton = Make("Decline", dialog)->AddComponent<Button>();

        GameObject* figure = Make("Figure");
        GameObject* root = Make("Clothes");
        // The shop stays inactive until its tabs, templates and buttons are all filled in, and is
        // switched on once they are. A field assigned after that point may come too late for its
        // start-up.
        root->SetActive(false);
        shop = root->AddComponent<ClothesManager>();
        // This and the three arrays below run in parallel, one entry per tab, so a change of order
        // must be made in all of them and in the tab numbers the tests use.
        const int counts[] = {6, 3, 3, 3, 3, 3};
        const bool none[] = {false, false, false, true, true, true};
        const char* names[] = {"Shirts", "Pants", "Shoes", "Head", "EyeWear", "Gloves"};
        ClothesTab* tabs[] = {&shop->Shirts, &shop->Pants,   &shop->shoes,
                              &shop->Head,   &shop->EyeWear, &shop->Gloves};
        GameObject* ui = Make("UI", root);
        shop->ClothesUI = ui->AddComponent<CanvasGroup>();
        shop->ClothesUI->alpha = 0;
        for (int t = 0; t < 6; ++t) {
            ClothesTab& tab = *tabs[t];
            tab.Name = names[t];
            tab.canBeNone = none[t];
            // An index of -1 means that nothing is worn in this tab. The first three tabs can't be
            // empty and start with item 0.
            tab.currentActivateClothIndex = none[t] ? -1 : 0;
            tab.CameraPositon = game::CameraPositon::Middle;
            tab.clothButton = Make(std::string(names[t]) + "Tab", ui)->AddComponent<Button>();
            tab.Border = Make("Border", tab.clothButton->gameObject());
            for (int i = 0; i < counts[t]; ++i) {
                Cloth c;
                c.Name = std::string(names[t]) + " " + std::to_string(i);
                c.EventName = c.Name;
                // Prices follow from the index: item 2 costs 300 and item 3 costs 400, which the
                // purchase tests rely on.
                c.price = 100 * (i + 1);
                c.cloth = Make(c.Name, figure);
                tab.Clothes.push_back(c);
            }
        }
        // These two names hold a space and brackets, to show what the outfit's event name leaves
        // out.
        shop->Shirts.Clothes[1].EventName = "Red Tee";
        shop->Pants.Clothes[0].EventName = "Jeans (1)";
        shop->SlotsParent = Make("Slots", ui)->transform();
        shop->Slot = MakeSlotTemplate("Slot", ui);
        shop->NoneButton = MakeSlotTemplate("None", ui)->gameObject();
        shop->BuyButton = Make("Buy", ui)->AddComponent<Button>();
        shop->CloseButton = Make("Close", ui)->AddComponent<Button>();
        shop->Controls = Make("Controls")->AddComponent<CanvasGroup>();
        hudButton = Make("HudButton");
        shop->UIComponents = {hudButton};
        shop->MiddleCamera = Make("MiddleCamera")->transform();
        shop->MiddleCamera->SetPosition(Vec3(-2, 1.1f, 0));
        shop->cameraTarget = Make("Camera")->transform();
        root->SetActive(true);

        entrance = Make("Entrance");
        GameObject* zone = Make("Door", entrance);
        // Inactive for the same reason as the shop: the trigger gets its shop and stand before it
        // is switched on.
        zone->SetActive(false);
        door = zone->AddComponent<ClothesTrigger>();
        door->clothesManager = shop;
        door->playerPosition = Make("Stand")->transform();
        zone->SetActive(true);
        // Ten ticks give the cash holder time to load and announce its balance before a test uses
        // it.
        Run(0.2f);
    }
    void Run(float seconds) {
        // The added half rounds to the nearest tick; plain truncation could lose one when the
        // division lands just under a whole number.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine->Tick(0.02f);
    }
    ClothesTab& Tab(int t) { return *shop->clothesTabs[static_cast<std::size_t>(t)]; }
    // Looks at the object on the figure, not at the tab's currentActivateClothIndex, so a preview
    // counts as worn here.
    bool Worn(int t, int i) { return Tab(t).Clothes[static_cast<std::size_t>(i)].cloth->activeSelf(); }
    // The items of a tab that are on the figure.
    std::vector<int> WornItems(int t) {
        std::vector<int> out;
        for (std::size_t i = 0; i < Tab(t).Clothes.size(); ++i)
            if (Worn(t, static_cast<int>(i))) out.push_back(static_cast<int>(i));
        return out;
    }
    void Open(bool wardrobe) {
        // Set before the click, since it decides what the shop lists: true for owned items only,
        // false for the full range.
        door->isWareDrobe = wardrobe;
        door->OnClick();
        Run(0.05f);
    }
    std::vector<std::string> SlotNames() {
        std::vector<std::string> out;
        for (const auto& s : shop->clothSlots) out.push_back(s->clothsText->text);
        return out;
    }
    // Takes the position in the list on screen, which is the item's index just when the full range
    // is listed. In a wardrobe holding shirts 2 and 5, slot 1 is shirt 5.
    void Tap(int slot) { shop->clothSlots[static_cast<std::size_t>(slot)]->button->onClick.Invoke(); }
    bool Highlighted(int slot) {
        return shop->clothSlots[static_cast<std::size_t>(slot)]->Border->activeSelf();
    }
    bool BuyShown() { return shop->BuyButton->gameObject()->activeSelf(); }
    SaveStore::IntMap SavedWorn() {
        // Maps tab number to item index, with -1 for a deliberate choice of no item. A tab without
        // an entry has no saved choice.
        return SaveStore::Get().Load(SaveConst::ClothesList, SaveStore::IntMap{});
    }
    // Analytics events logged so far whose line holds the text.
    static int AnalyticsCount(const std::string& text) {
        std::ifstream in(Analytics::Get().filePath());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ClothesManagerTest, StartWearsTheDefaultsAndOpeningTakesOverTheScreen) {
    EXPECT_EQ(WornItems(0), std::vector<int>{0});
    // The head tab allows no item and starts at -1, so nothing of it is on the figure.
    EXPECT_EQ(WornItems(3), std::vector<int>{});
    Open(false);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(shop->ClothesUI->alpha, 1);
    EXPECT_EQ(shop->Controls->alpha, 0);
    EXPECT_FALSE(hudButton->activeSelf());
    EXPECT_FALSE(entrance->activeSelf()) << "the shop's entrance is put away while shopping";
    EXPECT_EQ(SlotNames().size(), 6u);
    EXPECT_TRUE(Highlighted(0));
    EXPECT_TRUE(Tab(0).Border->activeSelf());
    EXPECT_FALSE(Tab(1).Border->activeSelf());
    // More than the one second of the glide, so the camera has arrived.
    Run(1.1f);
    EXPECT_NEAR(glm::length(shop->cameraTarget->position() - Vec3(-2, 1.1f, 0)), 0, 1e-3f)
        << "the camera glides to the tab's pose in a second";

    shop->DeActivateClothesSection();
    EXPECT_FALSE(shop->isOpen());
    EXPECT_EQ(shop->ClothesUI->alpha, 0);
    EXPECT_EQ(shop->Controls->alpha, 1);
    EXPECT_TRUE(hudButton->activeSelf());
    EXPECT_TRUE(entrance->activeSelf());
    EXPECT_TRUE(door->OnActive) << "no new offer while the player still stands in the door";
}

TEST_F(ClothesManagerTest, TappingPreviewsUnownedItemsAndWearsOwnedOnesAtOnce) {
    Boot(1000);
    Open(false);
    Tap(2);  // not owned
    EXPECT_EQ(WornItems(0), std::vector<int>{2}) << "the preview is on the figure";
    EXPECT_TRUE(BuyShown());
    EXPECT_TRUE(Highlighted(2));
    EXPECT_FALSE(Highlighted(0));
    // A preview must leave no trace in the save, or a restart would dress the player in something
    // unpaid.
    EXPECT_FALSE(SaveStore::Get().KeyExists(SaveConst::ClothesList));

    shop->OnBuyClick();
    EXPECT_EQ(popupMiddle->text, "Buy this Item");
    // The purchase hangs on the popup's Continue button; OnBuyClick only asks the question.
    popupContinue->onClick.Invoke();
    // Shirt 2 costs 300, which leaves 700 of the 1000.
    EXPECT_EQ(cash->currentCash, 700);
    EXPECT_TRUE(Tab(0).Clothes[2].isPurchased);
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(SavedWorn(), (SaveStore::IntMap{{0, 2}}));
    // The grid is indexed by tab, then item, and 1 marks an owned item.
    EXPECT_EQ(SaveStore::Get().Load(SaveConst::PurchasedClothes, SaveStore::IntGrid{})[0][2], 1);
    EXPECT_EQ(shop->clothSlots[2]->slot->color, (Color{0, 1, 0, 1})) << "the slot shows as owned";
    EXPECT_FALSE(shop->clothSlots[2]->moneyText->activeSelf());

    // Another unowned one is previewed, then the tab changes: the preview comes off.
    Tap(4);
    EXPECT_EQ(WornItems(0), std::vector<int>{4});
    shop->OnPantsButtonClick();
    EXPECT_EQ(WornItems(0), std::vector<int>{2});
    EXPECT_FALSE(BuyShown());

    // An owned item is worn at once and both keys are saved.
    shop->OnShirtsButtonClick();
    // Wipes the stored ownership behind the shop's back. The 1 found below can therefore only have
    // been written by the tap, from what the shop holds in memory.
    SaveStore::Get().Save(SaveConst::PurchasedClothes, SaveStore::IntGrid{});
    Tap(2);
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(SaveStore::Get().Load(SaveConst::PurchasedClothes, SaveStore::IntGrid{})[0][2], 1);
}

TEST_F(ClothesManagerTest, TooLittleCashKeepsTheItemUnownedButPreviewed) {
    Boot(250);
    Open(false);
    Tap(3);  // 400
    shop->OnBuyClick();
    popupContinue->onClick.Invoke();
    // 400 is more than 250, so confirming takes no cash and stores no purchase. The preview stays
    // on until the shop closes.
    EXPECT_EQ(cash->currentCash, 250);
    EXPECT_FALSE(Tab(0).Clothes[3].isPurchased);
    EXPECT_EQ(WornItems(0), std::vector<int>{3});
    EXPECT_FALSE(SaveStore::Get().KeyExists(SaveConst::PurchasedClothes));
    shop->DeActivateClothesSection();
    EXPECT_EQ(WornItems(0), std::vector<int>{0}) << "closing the shop takes the preview off";
}

TEST_F(ClothesManagerTest, TheWardrobeListsOnlyOwnedItems) {
    // One row per tab and 40 columns, the most items a tab may hold. It is saved before Boot so
    // that the new shop finds it when it starts.
    SaveStore::IntGrid grid(6, std::vector<std::int32_t>(40, 0));
    grid[0][2] = grid[0][5] = 1;
    SaveStore::Get().Save(SaveConst::PurchasedClothes, grid);
    Boot(0);
    Open(true);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Shirts 2", "Shirts 5"}));
    Tap(1);
    EXPECT_EQ(WornItems(0), std::vector<int>{5});
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(Highlighted(0));
    // The save holds the item's index, 5, not the position of the tapped slot, 1.
    EXPECT_EQ(SavedWorn(), (SaveStore::IntMap{{0, 5}}));
    shop->OnPantsButtonClick();
    // The default trousers are worn without being owned, so the wardrobe doesn't list them.
    EXPECT_TRUE(SlotNames().empty()) << "no trousers owned";
}

TEST_F(ClothesManagerTest, TheWornSetAndNoItemChoicesAreRestoredAfterARestart) {
    SaveStore::IntGrid grid(6, std::vector<std::int32_t>(40, 0));
    grid[0][4] = grid[3][1] = 1;
    SaveStore::Get().Save(SaveConst::PurchasedClothes, grid);
    Boot(0);
    Open(false);
    Tap(4);
    shop->OnHeadButtonClick();
    // The extra "no item" slot is kept in none, apart from clothSlots. It is highlighted at first
    // because nothing is worn on the head.
    ASSERT_NE(shop->none, nullptr);
    EXPECT_TRUE(shop->none->GetComponent<ClothSlot>()->Border->activeSelf());
    Tap(1);
    EXPECT_EQ(WornItems(3), std::vector<int>{1});
    shop->OnGlovesButtonClick();
    shop->none->GetComponent<Button>()->onClick.Invoke();  // no stored entry for gloves yet
    // The gloves entry is written as -1 rather than left out, so the choice of none is itself
    // remembered. Pants, shoes and eyewear were not touched and have no entry.
    EXPECT_EQ(SavedWorn(), (SaveStore::IntMap{{0, 4}, {3, 1}, {5, -1}}));
    shop->DeActivateClothesSection();

    Boot(0);
    EXPECT_EQ(WornItems(0), std::vector<int>{4});
    EXPECT_EQ(WornItems(3), std::vector<int>{1});
    EXPECT_EQ(WornItems(5), std::vector<int>{});
    EXPECT_EQ(WornItems(1), std::vector<int>{0}) << "untouched tabs keep their default";
    EXPECT_EQ(Tab(5).currentActivateClothIndex, -1);

    // A saved outfit that names items the shop no longer has is ignored, not worn.
    SaveStore::Get().Save(SaveConst::ClothesList, SaveStore::IntMap{{0, 39}, {9, 1}});
    Boot(0);
    EXPECT_EQ(WornItems(0), std::vector<int>{0});
}

TEST_F(ClothesManagerTest, LeavingLogsTheOutfitOnceAndNothingWhenNothingIsWorn) {
    Open(false);
    // The name joins tab name and item event name for each tab with something worn, using
    // underscores, and drops spaces and brackets: "Jeans (1)" becomes Jeans1. The last three tabs
    // are at -1 and add nothing.
    EXPECT_EQ(shop->OutfitEventName(), "Shirts_Shirts0_Pants_Jeans1_Shoes_Shoes0");
    SaveStore::IntGrid grid(6, std::vector<std::int32_t>(40, 0));
    grid[0][1] = 1;
    // Ownership is granted in both places the shop holds it, the grid and the item's own flag,
    // without going through a purchase.
    shop->purchaseClothIndexes = grid;
    Tab(0).Clothes[1].isPurchased = true;
    shop->OnShirtsButtonClick();
    Tap(1);
    // Changes the index alone and leaves the shoe on the figure. The name is built from the
    // indexes, so the shoes drop out of it.
    Tab(2).currentActivateClothIndex = -1;
    EXPECT_EQ(shop->OutfitEventName(), "Shirts_RedTee_Pants_Jeans1");
    shop->DeActivateClothesSection();
    Open(false);
    shop->DeActivateClothesSection();
    // Two visits ended in the same outfit, but it was logged once. The quotes in the search text
    // make it match the whole name, not a longer one that contains it.
    EXPECT_EQ(AnalyticsCount("\"Shirts_RedTee_Pants_Jeans1\""), 1);

    for (int t = 0; t < 6; ++t) Tab(t).currentActivateClothIndex = -1;
    EXPECT_EQ(shop->OutfitEventName(), "");
    // Earlier events are already in the file, so the check compares the count before and after the
    // visit instead of expecting zero.
    const int before = AnalyticsCount("name");
    Open(false);
    shop->DeActivateClothesSection();
    EXPECT_EQ(AnalyticsCount("name"), before);
}

TEST(ClothesDataTest, ATabHoldsAtMostFortyItems) {
    testing_support::TempDir tmp{"clothes"};
    std::filesystem::create_directories(tmp.path() / "scenes");
    Engine::Options o;
    o.assetRoot = tmp.path().string();
    Engine engine(o);
    // One file on each side of the limit: 40 items must load and 41 must be refused.
    for (const int n : {40, 41}) {
        std::string clothes;
        // Builds the item list as JSON text, with a comma before every entry but the first:
        // {"Name": "T0"},{"Name": "T1"} and so on.
        for (int i = 0; i < n; ++i)
            clothes += std::string(i ? "," : "") + R"({"Name": "T)" + std::to_string(i) + "\"}";
        const std::string file = "scenes/Shop" + std::to_string(n) + ".json";
        tmp.Write(file, R"({"name": "Shop)" + std::to_string(n) + R"(", "objects": [{"name": "Shop)" +
                            std::to_string(n) +
                            R"(", "components": [{"type": "ClothesManager", "Shirts": {"Clothes": [)" +
                            clothes + "]}}]}]}");
        // Clears the log on each pass so that the error looked for below comes from this file's
        // load.
        Log::ClearCaptured();
        Scene* s = engine.LoadSceneFileNow(file);
        if (n == 40) {
            EXPECT_NE(s, nullptr);
            ASSERT_NE(engine.Find("Shop40"), nullptr);
            EXPECT_EQ(engine.Find("Shop40")->GetComponent<ClothesManager>()->Shirts.Clothes.size(), 40u);
        } else {
            // An overfull tab fails the whole scene: no scene is returned and none of its objects
            // are left behind, rather than the list being cut to 40.
            EXPECT_EQ(s, nullptr);
            EXPECT_TRUE(Log::Contains("at most 40 items, got 41", LogLevel::Error));
            EXPECT_EQ(engine.Find("Shop41"), nullptr);
        }
    }
}

}  // namespace

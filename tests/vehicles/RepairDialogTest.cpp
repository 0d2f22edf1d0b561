// The repair offer as the main game's HUD has it: opened by the HUD's repair button while driving a
// damaged car, closed by its own button, by Escape, by a press beside it (the repair button included)
// and by getting out, and paid for in cash through the scene's Currency.
#include <gtest/gtest.h>

#include "economy/Currency.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIService.h"
#include "support/TempDataDir.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/VehicleUI.h"

using namespace platform;

namespace {

class RepairDialogTest : public ::testing::Test {
protected:
    testing_support::TempDataDir data;
    Engine engine;
    game::VehicleUI* hud = nullptr;
    game::DriveVehicles* player = nullptr;
    KitVehicle* car = nullptr;

    void SetUp() override {
        Input::Reset();
        ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
        Run(0.5f);
        hud = engine.FindObjectOfType<game::VehicleUI>();
        player = engine.Find("Player")->GetComponent<game::DriveVehicles>();
        car = engine.Find("Vehicles/ParkedCar")->GetComponent<KitVehicle>();
        ASSERT_TRUE(hud && player && car);
        player->VehicleToDrive = car;
        player->DriveVehicle();
        Run(4);  // walked round, sat down
        ASSERT_TRUE(player->IsDriving);
        car->GetComponent<KitHealth>()->DoDamage(300);
        Run(0.1f);
    }
    void TearDown() override { Input::Reset(); }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Tick(0.02f);
    }
    void Key(KeyCode k) {
        Input::QueueKey(k, true);
        engine.Tick(0.02f);
        Input::QueueKey(k, false);
        engine.Tick(0.02f);
    }
    void Click(Vec2 at) {
        Input::QueuePointer({PointerEvent::Down, at, 0});
        engine.Tick(0.02f);
        Input::QueuePointer({PointerEvent::Up, at, 0});
        engine.Tick(0.02f);
    }
    bool Open() const { return hud->repairUI->alpha == 1 && hud->repairUI->blocksRaycasts; }
    bool OpenIt() {
        if (!ui::PressButton("VehicleHUD/RepairButton")) return false;
        engine.Tick(0.02f);
        return Open();
    }
};

}  // namespace

TEST_F(RepairDialogTest, TheOfferClosesByEachWayAndLetsGoOfThePointerWhileOpen) {
    const Vec2 repairButton{640 + 260, 60};  // the HUD button, under the offer's backdrop while it is open
    struct Way {
        const char* what;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"its own button",
         [&] { EXPECT_TRUE(ui::PressButton("VehicleHUD/RepairPanel/Window/CloseButton")); }},
        {"Escape", [&] { Key(KeyCode::Escape); }},
        {"a press beside it",
         [&] {
             Click({60, 660});
         }},
        {"the repair button again", [&] { Click(repairButton); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(OpenIt());
        EXPECT_EQ(hud->RepairCost, 150);
        EXPECT_TRUE(Input::pointerTakenByUi());
        w.close();
        EXPECT_FALSE(Open());
        EXPECT_FALSE(Input::pointerTakenByUi());
        EXPECT_TRUE(player->IsDriving) << "closing the offer is all it does";
    }
    // A press on the window itself does not close it.
    ASSERT_TRUE(OpenIt());
    Click({640, 300});
    EXPECT_TRUE(Open());
    // Getting out takes the offer away with the car.
    player->ExitVehicle();
    Run(0.1f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Input::pointerTakenByUi());
}

TEST_F(RepairDialogTest, TheBuyButtonRepairsForCashAndTheBalanceIsSaved) {
    game::Currency* cash = game::Currency::instance();
    ASSERT_NE(cash, nullptr) << "the main game has its Currency";
    KitHealth* health = car->GetComponent<KitHealth>();
    int noCash = 0;
    const auto token = game::Currency::OnNoCash.Add([&] { ++noCash; });

    cash->currentCash = 100;  // short of the 150 the HUD's offer costs
    ASSERT_TRUE(OpenIt());
    EXPECT_TRUE(ui::PressButton("VehicleHUD/RepairPanel/Window/BuyButton"));
    EXPECT_EQ(noCash, 1);
    EXPECT_EQ(cash->currentCash, 100);
    EXPECT_LT(health->Health, health->MaxHealth);
    EXPECT_TRUE(Open());
    // The HUD says the cash is short, over the offer, until its OK is pressed.
    EXPECT_FALSE(ui::PressButton("VehicleHUD/RepairPanel/Window/BuyButton"));
    EXPECT_TRUE(ui::PressButton("Menus/Screens/NoCash/Window/Ok"));

    cash->currentCash = 400;
    EXPECT_TRUE(ui::PressButton("VehicleHUD/RepairPanel/Window/BuyButton"));
    EXPECT_EQ(cash->currentCash, 250);
    EXPECT_EQ(SaveStore::Get().Load(game::SaveConst::Cash, 0), 250);
    EXPECT_FLOAT_EQ(health->Health, health->MaxHealth);
    EXPECT_FALSE(Open());
    game::Currency::OnNoCash.Remove(token);
}

/*
 * Covers buying a vehicle at its unlock point, from the first second of a run to the next run over
 * the same save. A vehicle not yet bought loses its enter area one second after the start; a
 * bought one keeps it and loses its for-sale marker instead. Tests call the point's trigger
 * methods directly with the player's capsule, press the dialog's Continue button through onClick,
 * and read the dialog's alpha to tell whether an offer is open: 1 is open, 0 is closed.
 */
#include "economy/unlocks/UnlockVehicle.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/Currency.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/singletons/SaveConst.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::Currency;
using game::DriveVehicles;
using game::OptionPopUp;
using game::UnlockVehicle;

namespace {

// A bus for sale: the for-sale marker holds the unlock point; the bus's enter area is a separate object.
class UnlockVehicleTest : public vehicle_test::DrivingWorld {
protected:
    OptionPopUp* popUp = nullptr;
    Text* middle = nullptr;
    Text* continueText = nullptr;
    Button* continueButton = nullptr;
    // Counts how often Currency reported a purchase it could not cover.
    int noCash = 0;
    ListenerToken noCashToken = 0;

    void SetUp() override {
        DrivingWorld::SetUp();
        // The event belongs to the Currency class and not to one object, and the lambda holds this
        // fixture. TearDown must remove it, or a later test would call into a destroyed fixture.
        noCashToken = Currency::OnNoCash.Add([this] { ++noCash; });
        GameObject* dialog = GameObject::Create("OptionPopUp");
        auto* group = dialog->AddComponent<CanvasGroup>();
        popUp = dialog->AddComponent<OptionPopUp>();
        popUp->canvasGroup = group;
        middle = Child(dialog, "Middle")->AddComponent<Text>();
        popUp->middleText = middle;
        GameObject* cont = Child(dialog, "Continue");
        continueButton = cont->AddComponent<Button>();
        popUp->ContinueButton = continueButton;
        continueText = Child(cont, "Text")->AddComponent<Text>();
        popUp->ContinueText = continueText;
        popUp->DeclineButton = Child(dialog, "Decline")->AddComponent<Button>();
    }
    void TearDown() override {
        Currency::OnNoCash.Remove(noCashToken);
        DrivingWorld::TearDown();
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    struct Sale {
        GameObject* marker;
        GameObject* area;
        UnlockVehicle* point;
    };
    // An empty display name is allowed and makes the offer fall back to the vehicle name.
    Sale MakeSale(const std::string& vehicle, const std::string& display, std::int32_t price) {
        Sale s{};
        s.area = GameObject::Create("VehicleArea");
        s.marker = GameObject::Create("ForSale");
        GameObject* zone = Child(s.marker, "UnlockPoint");
        // The point stays inactive until its fields are filled in, so it never wakes without a
        // name, price or area.
        zone->SetActive(false);
        s.point = zone->AddComponent<UnlockVehicle>();
        s.point->VehicleName = vehicle;
        s.point->DisplayName = display;
        s.point->Cash = price;
        s.point->vehicleArea = s.area;
        zone->SetActive(true);
        return s;
    }
    Currency* MakeCash(std::int32_t stored) {
        // Saved before the component exists, so Currency starts with this balance; the single step
        // lets it start.
        SaveStore::Get().Save(game::SaveConst::Cash, stored);
        Currency* c = GameObject::Create("Cash")->AddComponent<Currency>();
        Steps(1);
        return c;
    }
    // Dereferences without a check, so the object passed in must carry a CapsuleCollider.
    static Collider& CapsuleOf(DriveVehicles* d) { return *d->GetComponent<CapsuleCollider>(); }
};

TEST_F(UnlockVehicleTest, TheEnterAreaGoesOffOneSecondAfterStartUntilBought) {
    Sale s = MakeSale("Bus", "", 1000);
    // 0.9 s and then 1.1 s in total bracket the one-second delay.
    Run(0.9f);
    EXPECT_TRUE(s.area->activeSelf()) << "the scene's other start-up runs first";
    Run(0.2f);
    EXPECT_FALSE(s.area->activeSelf());
    EXPECT_TRUE(s.marker->activeSelf());
}

TEST_F(UnlockVehicleTest, APlayerStandingInTheEnterAreaWhenItGoesOffCannotGetIn) {
    DriveVehicles* player = MakePlayer({200, 0, 200});
    KitVehicle* bus = MakeCar("Bus", {200, 1, 203});
    Sale s = MakeSale("Bus", "", 1000);
    // Hangs the area on the bus, as on a vehicle that can be entered.
    s.area->transform()->SetParent(bus->transform(), false);
    // Set by hand in place of the area's own trigger. Switching the area off has to clear both
    // fields, or DriveVehicle below would still have a bus to start.
    player->VehicleToDrive = bus;  // selected by the area before it went off
    player->VehicleDrivableNearby = true;
    Run(1.1f);
    EXPECT_EQ(player->VehicleToDrive, nullptr);
    EXPECT_FALSE(player->VehicleDrivableNearby);
    player->DriveVehicle();
    Steps(2);
    EXPECT_FALSE(player->IsDriving);
}

TEST_F(UnlockVehicleTest, TheOfferNamesTheVehicleOnSale) {
    struct Case {
        const char* vehicleName;
        const char* displayName;
        const char* text;
    } cases[] = {
        {"Bus", "", "Buy this Bus?"},
        {"AutoRickshaw", "Auto-rickshaw", "Buy this Auto-rickshaw?"},
        {"Motorbike", "Motorbike", "Buy this Motorbike?"},
    };
    DriveVehicles* player = MakePlayer({200, 0, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicleName);
        Sale s = MakeSale(c.vehicleName, c.displayName, 750);
        Steps(1);
        s.point->OnTriggerEnter(CapsuleOf(player));
        EXPECT_EQ(middle->text, c.text);
        // Compared exactly, so the size must be set from the same float value and not computed.
        EXPECT_EQ(middle->fontSize, 164.2f);
        EXPECT_EQ(continueText->text, "       750");
        EXPECT_EQ(continueText->fontSize, 55);
        EXPECT_EQ(popUp->canvasGroup->alpha, 1);
        // Leaving closes the offer, so the next case's alpha of 1 comes from its own
        // OnTriggerEnter on the shared dialog.
        s.point->OnTriggerExit(CapsuleOf(player));
        EXPECT_EQ(popUp->canvasGroup->alpha, 0);
    }
}

TEST_F(UnlockVehicleTest, TooLittleCashUnlocksNothingEnoughUnlocksForGoodAlsoAfterARestart) {
    Currency* cash = MakeCash(999);
    DriveVehicles* player = MakePlayer({200, 0, 200});
    Sale s = MakeSale("Bus", "Bus", 1000);
    // Past the one-second mark, so the area is already off and its return after the purchase can
    // be seen.
    Run(1.1f);
    s.point->OnTriggerEnter(CapsuleOf(player));
    continueButton->onClick.Invoke();
    // A refusal is announced once and takes nothing from the 999.
    EXPECT_EQ(noCash, 1);
    EXPECT_EQ(cash->currentCash, 999);
    EXPECT_FALSE(SaveStore::Get().KeyExists("Bus"));
    EXPECT_FALSE(s.area->activeSelf());
    EXPECT_TRUE(s.marker->activeSelf());
    EXPECT_EQ(popUp->canvasGroup->alpha, 0) << "the offer closes on any button";

    // 999 + 1 is exactly the price of 1000, so the purchase leaves 0.
    cash->AddCash(1);
    s.point->OnTriggerEnter(CapsuleOf(player));
    continueButton->onClick.Invoke();
    EXPECT_EQ(cash->currentCash, 0);
    // The vehicle's name is both the key and the stored value.
    EXPECT_EQ(SaveStore::Get().Load("Bus", std::string()), "Bus");
    // The swap after buying is immediate; just the check at the start of a run waits a second.
    EXPECT_TRUE(s.area->activeSelf());
    EXPECT_FALSE(s.marker->activeSelf());

    // The next run: a fresh point over the stored purchase.
    SaveStore::CloseShared();
    // A new marker, area and point, so whatever they know of the purchase comes from the reopened
    // store.
    Sale again = MakeSale("Bus", "Bus", 1000);
    // Entering at 0.5 s tests the gap in which the marker is still standing: the point must
    // already refuse to offer.
    Run(0.5f);
    again.point->OnTriggerEnter(CapsuleOf(player));
    EXPECT_EQ(popUp->canvasGroup->alpha, 0) << "no offer for a vehicle bought before";
    Run(0.4f);
    EXPECT_TRUE(again.marker->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(again.marker->activeSelf()) << "the marker vanishes one second after the start";
    EXPECT_TRUE(again.area->activeSelf());
    // Well past the delay, to show that no late switch-off hits the area of a bought vehicle.
    Run(2);
    EXPECT_TRUE(again.area->activeSelf());
}

}  // namespace

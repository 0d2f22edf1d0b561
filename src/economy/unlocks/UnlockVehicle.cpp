#include "economy/unlocks/UnlockVehicle.h"

#include "economy/Currency.h"
#include "frame/popups/OptionPopUp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/storage/SaveStore.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

CD_COMPONENT(UnlockVehicle);

void UnlockVehicle::Fields(FieldList<UnlockVehicle>& f) {
    f.Inherit<EntryTrigger>();
    f("VehicleName", &UnlockVehicle::VehicleName);
    f("Cash", &UnlockVehicle::Cash);
    f("vehicleArea", &UnlockVehicle::vehicleArea);
    f("DisplayName", &UnlockVehicle::DisplayName);
}

void UnlockVehicle::Start() {
    StartSequence(StartUp());
}

// The wait lets the scene's other start-up run before the enter area is switched off.
Sequence UnlockVehicle::StartUp() {
    co_await WaitForSeconds{kStartDelay};
    if (SaveStore::Get().KeyExists(VehicleName)) {
        Log::Info("Vehicle unlocked before: {}", VehicleName);
        if (Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
    } else if (vehicleArea) {
        vehicleArea->SetActive(false);
        ForgetLockedVehicle();
    }
}

// A player already standing in the enter area when it goes off had the vehicle selected, and switching the
// area off tells nobody: that selection must not open a vehicle that is not bought.
void UnlockVehicle::ForgetLockedVehicle() {
    const KitVehicle* vehicle = vehicleArea ? vehicleArea->GetComponentInParent<KitVehicle>() : nullptr;
    if (!vehicle) return;
    for (DriveVehicles* d : FindObjectsOfType<DriveVehicles>()) {
        if (d->IsDriving || d->VehicleToDrive.get() != vehicle) continue;
        d->VehicleToDrive.Reset();
        d->VehicleDrivableNearby = false;
    }
}

std::string UnlockVehicle::OfferText() const {
    return "Buy this " + (DisplayName.empty() ? VehicleName : DisplayName) + "?";
}

void UnlockVehicle::OnEnter() {
    // Within the first second of a run the point is still up for a vehicle bought before: no offer.
    if (SaveStore::Get().KeyExists(VehicleName)) return;
    OptionPopUp* popUp = OptionPopUp::instance();
    if (!popUp) {
        Log::Warning("UnlockVehicle '{}': no option popup for the offer", VehicleName);
        return;
    }
    PopInfo info;
    info.middleText = OfferText();
    info.middleTextSize = 164.2f;
    info.ContinueText = "       " + std::to_string(Cash);
    info.ContinueTextSize = 55;
    info.DeclineText = "Decline";
    popUp->InitializePopUp(
        info, [this] { OnClick(); }, nullptr, {}, OptionButtonType::purchase, true);
}

void UnlockVehicle::OnClick() {
    Currency* currency = Currency::instance();
    if (!currency) {
        Log::Warning("UnlockVehicle '{}': no Currency, not unlocked", VehicleName);
        return;
    }
    currency->RemoveCash(Cash, [this] { Unlock(); });
}

void UnlockVehicle::Unlock() {
    SaveStore::Get().Save(VehicleName, VehicleName);
    Log::Info("Vehicle unlocked: {}", VehicleName);
    if (vehicleArea) vehicleArea->SetActive(true);
    // Last: the point itself lies under the marker.
    if (Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

void UnlockVehicle::OnExit() {
    if (OptionPopUp* popUp = OptionPopUp::instance()) popUp->TurnOffUI();
}

}  // namespace game

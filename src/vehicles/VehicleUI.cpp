/*
 * Runs the vehicle part of the HUD: the health bar, the repair button and the repair offer.
 * Entering a vehicle that has a Repair_Vehicle stores it and its health for the bar and the
 * button, while LoadUI sets the price and looks the vehicle up again before showing the offer.
 * Paying with cash and watching a rewarded ad both end in RepairVehicle, which repairs, closes the
 * offer and redraws the bar. Subscribe is called from OnEnable and Start, and flags keep either
 * call from adding a listener twice.
 */
#include "vehicles/VehicleUI.h"

#include <string>

#include "economy/Currency.h"
#include "frame/audio/AudioManager.h"
#include "frame/popups/PopUpUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"
#include "services/AdsConst.h"
#include "services/AdsManager.h"
#include "vehicles/ConstRepairPrices.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/Repair_Vehicle.h"

namespace game {

using namespace platform;

void VehicleUI::Fields(FieldList<VehicleUI>& f) {
    f("repairUI", &VehicleUI::repairUI);
    f("NoVehicleUI", &VehicleUI::NoVehicleUI);
    f("cash", &VehicleUI::cash);
    f("cashButtonText", &VehicleUI::cashButtonText);
    f("repairButton", &VehicleUI::repairButton);
    f("RepairCost", &VehicleUI::RepairCost);
    f("driveVehicles", &VehicleUI::driveVehicles);
    f("repair_Vehicle", &VehicleUI::repair_Vehicle);
    f("slider", &VehicleUI::slider);
    f("kitHealth", &VehicleUI::kitHealth);
    f("fillBar", &VehicleUI::fillBar);
    f("CarIcon", &VehicleUI::CarIcon);
    f("fullHealth", &VehicleUI::fullHealth);
    f("lowHealth", &VehicleUI::lowHealth);
    f("MiddleHealth", &VehicleUI::MiddleHealth);
    f("buyButton", &VehicleUI::buyButton);
    f("videoButton", &VehicleUI::videoButton);
    f("closeButton", &VehicleUI::closeButton);
    f("noVehicleCloseButton", &VehicleUI::noVehicleCloseButton);
}
CD_COMPONENT(VehicleUI);

// ----- wiring -----

void VehicleUI::Subscribe() {
    if (!driveVehicles) {
        if (GameObject* player = Engine::Get().FindWithTag("Player")) {
            driveVehicles = player->GetComponent<DriveVehicles>();
        }
    }
    // Left unset while no DriveVehicles is found, so the next call of Subscribe can try again.
    if (!subscribed_ && driveVehicles) {
        driveVehicles->onEnterVehicle.Add(this, &VehicleUI::OnVehicleEnter);
        driveVehicles->onExitVehicle.Add(this, &VehicleUI::OnVehicleExit);
        subscribed_ = true;
    }
    if (!adSubscribed_) {
        AdNetwork::Get().onAdRewarded.Add(this, &VehicleUI::RewardVideoAd);
        adSubscribed_ = true;
    }
}

void VehicleUI::OnEnable() {
    Subscribe();
}

void VehicleUI::Start() {
    Subscribe();  // the player may have woken after the HUD
    // The wired flags are not cleared in OnDisable: button handlers are added once and stay,
    // unlike the vehicle and ad listeners.
    if (repairButton && !buttonWired_) {
        // A second press puts the offer away again.
        repairButton->onClick.Add([this] {
            if (IsRepairUIShown()) {
                SetRepairUI(false);
            } else {
                LoadUI(ConstRepairPrices::FromHudRepairCost);
            }
        });
        // Starts hidden; Update shows it once there is something to repair.
        repairButton->gameObject()->SetActive(false);
        // An endless gentle pulse, half a second each way, linked to the button so that it does
        // not outlive it.
        Tweens::Scale(repairButton->transform(), 1.05f, 0.5f)
            .SetEase(Ease::OutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(repairButton.get());
        buttonWired_ = true;
    }
    if (buyButton && !buyWired_) {
        buyButton->onClick.Add(this, &VehicleUI::Buy);
        buyWired_ = true;
    }
    if (videoButton && !videoWired_) {
        videoButton->onClick.Add(this, &VehicleUI::VideoAd);
        videoWired_ = true;
    }
    if (!closeWired_) {
        if (closeButton) closeButton->onClick.Add([this] { SetRepairUI(false); });
        if (noVehicleCloseButton) noVehicleCloseButton->onClick.Add([this] { SetNoVehicleUI(false); });
        closeWired_ = true;
    }
}

void VehicleUI::OnDisable() {
    if (subscribed_ && driveVehicles) {
        driveVehicles->onEnterVehicle.Remove(this, &VehicleUI::OnVehicleEnter);
        driveVehicles->onExitVehicle.Remove(this, &VehicleUI::OnVehicleExit);
    }
    // Cleared so that the next OnEnable subscribes again.
    subscribed_ = false;
    if (adSubscribed_) AdNetwork::Get().onAdRewarded.Remove(this, &VehicleUI::RewardVideoAd);
    adSubscribed_ = false;
}

void VehicleUI::Update() {
    if (!repairButton) return;
    // The button needs a known vehicle, the player driving it, and health that differs from the
    // maximum.
    const bool show =
        repair_Vehicle && driveVehicles && driveVehicles->IsDriving && repair_Vehicle->IsRepairRequired();
    // Sets the state only when it changes, not on every frame.
    if (repairButton->gameObject()->activeSelf() != show) repairButton->gameObject()->SetActive(show);
}

// ----- health bar -----

void VehicleUI::OnVehicleEnter() {
    if (!driveVehicles) return;
    KitVehicle* v = driveVehicles->VehicleToDrive.get();
    // Bikes leave the bar and the stored vehicle untouched. Both the driver's and the vehicle's
    // flag are checked, and either one is enough.
    if (driveVehicles->IsBikeDriving || (v && v->isBikeRiding)) return;
    Repair_Vehicle* repair = v ? v->GetComponent<Repair_Vehicle>() : nullptr;
    if (repair) {
        repair_Vehicle = repair;
        kitHealth = repair->kitHealth;
        // The listener moves from the previous vehicle's health to the new one. Without the
        // removal, damage to a vehicle left behind would still reach this HUD, and entering the
        // same one twice would add the listener twice.
        if (listenedHealth_) listenedHealth_->OnDamaged.Remove(this, &VehicleUI::OnCarDamaged);
        if (kitHealth) kitHealth->OnDamaged.Add(this, &VehicleUI::OnCarDamaged);
        listenedHealth_ = kitHealth;
        BarVisibility(true);
    } else if (repairButton) {
        repairButton->gameObject()->SetActive(false);
    }
    // Shows the new vehicle's health at once instead of waiting for the first hit.
    HealthBarUI();
}

void VehicleUI::OnVehicleExit() {
    if (!driveVehicles || driveVehicles->IsInFootballGround) return;
    // The offer is for the vehicle being driven: it goes when the player gets out.
    SetRepairUI(false);
    if (driveVehicles->IsBikeDriving) return;
    KitVehicle* v = driveVehicles->VehicleToDrive.get();
    if (v && v->GetComponent<Repair_Vehicle>()) {
        // Uses listenedHealth_, the health the listener was really added to, since kitHealth is a
        // public field that can be changed elsewhere.
        if (listenedHealth_) listenedHealth_->OnDamaged.Remove(this, &VehicleUI::OnCarDamaged);
        listenedHealth_ = nullptr;
        BarVisibility(false);
    }
    repair_Vehicle = nullptr;
}

void VehicleUI::HealthBarUI() {
    KitHealth* h = kitHealth.get();
    if (!h) return;
    // A maximum of zero counts as empty and avoids dividing by zero; the clamps below keep the
    // slider within 0 to 1.
    float f = h->MaxHealth == 0 ? 0 : h->Health / h->MaxHealth;
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    // Between the bands (0.65..0.75, and exactly 0.3) the colour stays as it was, so it does not flicker.
    const Color* colour = nullptr;
    if (f == 0) {
        colour = &lowHealth;
    } else if (f > 0.75f) {
        colour = &fullHealth;
    } else if (f > 0.3f && f < 0.65f) {
        colour = &MiddleHealth;
    } else if (f < 0.3f) {
        colour = &lowHealth;
    }
    if (colour) {
        if (fillBar) fillBar->color = *colour;
        if (CarIcon) CarIcon->color = *colour;
    }
    if (slider) slider->SetValue(f);
}

void VehicleUI::BarVisibility(bool value) {
    if (slider) slider->gameObject()->SetActive(value);
}

// ----- repair offer -----

void VehicleUI::LoadUI(int cost) {
    // Only the two known prices are taken over. With any other cost the panel still opens, but
    // with the earlier price and texts.
    if (cost == ConstRepairPrices::FromHudRepairCost || cost == ConstRepairPrices::AtHomeRepairCost) {
        RepairCost = cost;
        if (cash) cash->text = "Cash " + std::to_string(cost);
        if (cashButtonText) cashButtonText->text = " " + std::to_string(cost);
    }
    KitVehicle* v = driveVehicles ? driveVehicles->VehicleToDrive.get() : nullptr;
    // Looked up afresh, so the offer applies to the current vehicle; it becomes null when there is
    // none, and Buy then does nothing.
    repair_Vehicle = v ? v->GetComponent<Repair_Vehicle>() : nullptr;
    SetRepairUI(true);
}

void VehicleUI::Buy() {
    if (!repair_Vehicle) return;
    Currency* currency = Currency::instance();
    if (!currency) return;
    // The callback holds a Ref and tests it before use, in case this HUD is gone by the time the
    // payment is answered.
    Ref<VehicleUI> self = this;
    currency->RemoveCash(RepairCost, [self] {
        if (self) self->RepairVehicle();
    });
}

void VehicleUI::VideoAd() {
    // Only asks for the ad; the repair itself waits for RewardVideoAd.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardedAd(AdsConst::RepairCar_RewardedAd);
}

void VehicleUI::RewardVideoAd(const AdPlacement& placement, const AdInfo&) {
    // The event covers rewarded ads in general, so the reward name is compared to leave rewards
    // meant for other features alone.
    if (placement.rewardName == AdsConst::RepairCar_RewardedAd) RepairVehicle();
}

void VehicleUI::RepairVehicle() {
    // The vehicle may have been left while an ad was running, as OnVehicleExit clears this
    // reference.
    if (!repair_Vehicle) return;
    repair_Vehicle->Repair();
    SetRepairUI(false);
    if (AudioManager* a = AudioManager::instance()) a->MissionFailed();
    if (PopUpUI* pop = PopUpUI::instance()) pop->PlayPopUp(kRepairedMessage);
    // The repair has just changed the health, so the bar and its colours are brought up to date
    // here.
    HealthBarUI();
}

void VehicleUI::UnLoadUi() {
    SetRepairUI(false);
    SetNoVehicleUI(false);
}

void VehicleUI::SetRepairUI(bool value) {
    if (repairUI) ui::SetVisibleAndInteractable(repairUI.get(), value);
}

bool VehicleUI::IsRepairUIShown() const {
    // Reads the panel's own state instead of a separate flag, so it stays right whoever opened or
    // closed the panel. The repair button uses it to choose between opening and closing.
    return repairUI && repairUI->interactable && repairUI->alpha > 0;
}

void VehicleUI::SetNoVehicleUI(bool value) {
    if (NoVehicleUI) ui::SetVisibleAndInteractable(NoVehicleUI.get(), value);
}

}  // namespace game

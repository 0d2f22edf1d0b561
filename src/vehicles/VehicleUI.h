#pragma once
// The driving HUD: the health bar of the car being driven (fill and car icon coloured by health), the
// repair button that appears when that car is damaged, and the repair offer (cash or a rewarded video).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class CanvasGroup;
class Text;
class Button;
class Slider;
class Image;
class KitHealth;
struct AdPlacement;
struct AdInfo;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DriveVehicles;
class Repair_Vehicle;

class VehicleUI : public platform::Component {
public:
    static constexpr const char* kRepairedMessage = "Vehicle Repaired";

    platform::Ref<platform::CanvasGroup> repairUI;
    platform::Ref<platform::CanvasGroup> NoVehicleUI;
    platform::Ref<platform::Text> cash;
    platform::Ref<platform::Text> cashButtonText;
    platform::Ref<platform::Button> repairButton;
    std::int32_t RepairCost = 500;
    platform::Ref<DriveVehicles> driveVehicles;
    platform::Ref<Repair_Vehicle> repair_Vehicle;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::KitHealth> kitHealth;
    platform::Ref<platform::Image> fillBar;
    platform::Ref<platform::Image> CarIcon;
    platform::Color fullHealth{0.2f, 0.85f, 0.2f, 1};
    platform::Color lowHealth{0.9f, 0.15f, 0.1f, 1};
    platform::Color MiddleHealth{0.95f, 0.75f, 0.1f, 1};
    // The offer's buttons, wired to Buy and VideoAd at start, and the two panels' close buttons.
    platform::Ref<platform::Button> buyButton;
    platform::Ref<platform::Button> videoButton;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::Button> noVehicleCloseButton;

    void LoadUI(int cost);
    void Buy();
    void VideoAd();
    void RepairVehicle();
    void RewardVideoAd(const platform::AdPlacement& placement, const platform::AdInfo& info);
    void LoadNoVehicleUI() { SetNoVehicleUI(true); }
    void UnLoadUi();
    void SetRepairUI(bool value);
    void SetNoVehicleUI(bool value);
    bool IsRepairUIShown() const;

    void OnVehicleEnter();
    void OnVehicleExit();
    void HealthBarUI();
    void BarVisibility(bool value);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Fields(platform::FieldList<VehicleUI>& f);

private:
    void Subscribe();
    void OnCarDamaged(float) { HealthBarUI(); }
    bool subscribed_ = false;
    bool adSubscribed_ = false;
    bool buttonWired_ = false;
    bool buyWired_ = false;
    bool videoWired_ = false;
    bool closeWired_ = false;
    platform::Ref<platform::KitHealth> listenedHealth_;
};

}  // namespace game

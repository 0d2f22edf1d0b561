#pragma once
// What a repair costs: at a repair point, and from the driving HUD.
namespace game {

class ConstRepairPrices {
public:
    static constexpr int AtHomeRepairCost = 50;
    static constexpr int FromHudRepairCost = 150;
};

}  // namespace game

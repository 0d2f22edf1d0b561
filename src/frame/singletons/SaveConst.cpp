/*
 * Builds save keys by joining a fixed text with a name or decimal number, or from the number
 * alone. A stored value is found again only under the identical string, so changing a prefix,
 * suffix or their order orphans existing saves.
 */
#include "frame/singletons/SaveConst.h"

namespace game {

namespace {
std::string Join(std::string_view a, std::string_view b) {
    // Copied into an owned string, so the result outlives the views passed in.
    std::string s(a);
    s += b;
    return s;
}
}  // namespace

std::string SaveConst::IsWonStuntKey(int stunt) {
    return Join(IsWonStunt, std::to_string(stunt));
}

std::string SaveConst::CheckedPointKey(std::string_view modeName) {
    return Join(modeName, CurrentCheckedPoint);
}

std::string SaveConst::MissionCollectedKey(int missionIndex) {
    return std::to_string(missionIndex);
}

std::string SaveConst::MissionCompletedKey(int rewardPrice) {
    return std::to_string(rewardPrice);
}

std::string SaveConst::PickupItemIndexKey(int itemIndex) {
    return Join(PickupItemIndexPrefix, std::to_string(itemIndex));
}

std::string SaveConst::DisableItemKey(int itemIndex) {
    return Join(DisableItemPrefix, std::to_string(itemIndex));
}

}  // namespace game

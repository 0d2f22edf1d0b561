/*
 * Pins the exact text of the save keys, both fixed and composed, because a changed key would no
 * longer find values stored under the old one.
 */
#include "frame/singletons/SaveConst.h"

#include <gtest/gtest.h>

using game::SaveConst;

TEST(SaveConst, KeysAreTheStoredNames) {
    // The constant's name is not always the stored text: steeringWheel is stored as
    // "SteeringWheel" and CurrentCheckedPoint as "currentCheckedPoint".
    const std::pair<std::string_view, std::string_view> keys[] = {
        {SaveConst::CurrentMissionSave, "CurrentMissionSave"},
        {SaveConst::IsWonStunt, "IsWonStunt"},
        {SaveConst::Cash, "Cash"},
        {SaveConst::graphicsSettings, "graphicsSettings"},
        {SaveConst::steeringWheel, "SteeringWheel"},
        {SaveConst::MenuAdsPlay, "MenuAdsPlay"},
        {SaveConst::ClothesList, "ClothesList"},
        {SaveConst::PurchasedClothes, "PurchasedClothes"},
        {SaveConst::currentCheckpointVehicle, "currentCheckpointVehicle"},
        {SaveConst::CurrentCheckedPoint, "currentCheckedPoint"},
    };
    for (const auto& [constant, stored] : keys) EXPECT_EQ(constant, stored);
}

// Most builders append the number to a prefix, so 3 gives "IsWonStunt3". CheckedPointKey puts the
// stunt's name in front instead, and the mission keys are the bare number.
TEST(SaveConst, ComposedKeys) {
    const std::pair<std::string, std::string> keys[] = {
        {SaveConst::IsWonStuntKey(3), "IsWonStunt3"},
        {SaveConst::IsWonStuntKey(10), "IsWonStunt10"},
        {SaveConst::IsWonStuntKey(0), "IsWonStunt0"},
        {SaveConst::CheckedPointKey("RampStunt"), "RampStuntcurrentCheckedPoint"},
        {SaveConst::CheckedPointKey("RampStunt_2"), "RampStunt_2currentCheckedPoint"},
        {SaveConst::MissionCollectedKey(4), "4"},
        {SaveConst::MissionCompletedKey(1500), "1500"},
        {SaveConst::PickupItemIndexKey(7), "PickupItemIndex7"},
        {SaveConst::DisableItemKey(2), "DisableItem2"},
    };
    for (const auto& [built, expected] : keys) EXPECT_EQ(built, expected);
}

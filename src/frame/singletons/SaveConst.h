#pragma once
// The save-store keys the game writes, and the rules for the keys built from a name or a number.
#include <string>
#include <string_view>

namespace game {

class SaveConst {
public:
    static constexpr std::string_view CurrentMissionSave = "CurrentMissionSave";
    static constexpr std::string_view IsWonStunt = "IsWonStunt";  // prefix, followed by the stunt number
    static constexpr std::string_view Cash = "Cash";
    static constexpr std::string_view graphicsSettings = "graphicsSettings";
    static constexpr std::string_view steeringWheel = "SteeringWheel";
    static constexpr std::string_view MenuAdsPlay = "MenuAdsPlay";
    static constexpr std::string_view ClothesList = "ClothesList";
    static constexpr std::string_view PurchasedClothes = "PurchasedClothes";
    // Declared for completeness of the stored data; nothing reads or writes it.
    static constexpr std::string_view currentCheckpointVehicle = "currentCheckpointVehicle";
    static constexpr std::string_view CurrentCheckedPoint = "currentCheckedPoint";  // suffix of course keys

    // "IsWonStunt" followed by the stunt number in decimal: stunt 3 gives "IsWonStunt3".
    static std::string IsWonStuntKey(int stunt);
    // A course's mode name directly followed by "currentCheckedPoint": "RampStunt_2currentCheckedPoint".
    static std::string CheckedPointKey(std::string_view modeName);
    // Mission flags are the bare decimal numbers: collected under the mission index, completed under the
    // reward price (so two missions with one price share the completed flag).
    static std::string MissionCollectedKey(int missionIndex);
    static std::string MissionCompletedKey(int rewardPrice);

    // Preferences-store keys built from an index: "PickupItemIndex" + n and "DisableItem" + n.
    static constexpr std::string_view PickupItemIndexPrefix = "PickupItemIndex";
    static constexpr std::string_view DisableItemPrefix = "DisableItem";
    static std::string PickupItemIndexKey(int itemIndex);
    static std::string DisableItemKey(int itemIndex);
};

}  // namespace game

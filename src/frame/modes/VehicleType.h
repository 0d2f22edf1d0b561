#pragma once
// Kinds of vehicle a spawn point or a zone asks for.
#include "platform/data/Fields.h"

namespace game {

enum class VehicleType { TwoWheelers = 0, FourWheelers = 1, AnyVehicle = 2 };

}  // namespace game

template <>
struct platform::EnumInfo<game::VehicleType> {
    static constexpr const char* name = "VehicleType";
    static constexpr std::pair<game::VehicleType, const char*> entries[] = {
        {game::VehicleType::TwoWheelers, "TwoWheelers"},
        {game::VehicleType::FourWheelers, "FourWheelers"},
        {game::VehicleType::AnyVehicle, "AnyVehicle"}};
};

#pragma once
// The challenges a player can start straight from the modes list. The names double as text: the
// checkpoint courses build their save keys from them.
#include "platform/data/Fields.h"

namespace game {

enum class ModeType {
    Nothing = -1,  // free roam
    ZombieArena = 0,
    FootballArena = 1,
    RampStunt = 2,
    RampStunt_2 = 3,
    RailRush = 4,
    Stunt_1 = 5,
    Stunt_2 = 6,
    Stunt_3 = 7,
    Stunt_4 = 8,
};

}  // namespace game

template <>
struct platform::EnumInfo<game::ModeType> {
    static constexpr const char* name = "ModeType";
    static constexpr std::pair<game::ModeType, const char*> entries[] = {
        {game::ModeType::Nothing, "Nothing"},
        {game::ModeType::ZombieArena, "ZombieArena"},
        {game::ModeType::FootballArena, "FootballArena"},
        {game::ModeType::RampStunt, "RampStunt"},
        {game::ModeType::RampStunt_2, "RampStunt_2"},
        {game::ModeType::RailRush, "RailRush"},
        {game::ModeType::Stunt_1, "Stunt_1"},
        {game::ModeType::Stunt_2, "Stunt_2"},
        {game::ModeType::Stunt_3, "Stunt_3"},
        {game::ModeType::Stunt_4, "Stunt_4"}};
};

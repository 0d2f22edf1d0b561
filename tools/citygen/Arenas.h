#pragma once
// The arenas' part of the city: the football ground's match (goals, kick-off and police points, the exit
// zone, the entrance, the ball and the police team's car, the panels) and the zombie arena (the gate, the
// twelve spawn points, the pistol handed out inside, the zombie and its panels). Built on the sites the
// layout already placed (City/Sites/FootballGround, City/Sites/ZombieArena).
#include <string>
#include <utility>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

// Adds "City/Arenas" from the sites in the records.
void AddArenas(CityBuilder& b, Group& city);

// The football and the zombie under prefabs/city/arenas/, by file name; the police team's car is made
// from the city's police car.
std::vector<std::pair<std::string, Json>> ArenaPrefabs(const Json& policeCar);

}  // namespace citygen

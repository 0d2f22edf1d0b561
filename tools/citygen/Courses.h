#pragma once
// The parks outside town: the two bike checkpoint courses in the west park and the four stunts of the stunt
// park in the south, with the lift and the shuttle they use.
#include "CityBuilder.h"

namespace citygen {

// The checkpoint park's group (the two ramp courses, "RampStunt" and "RampStunt_2"), added to `sites`.
void CheckpointPark(CityBuilder& b, Group& sites);
// The stunt park's group ("Stunt_1".."Stunt_4"), added to `sites`.
void StuntPark(CityBuilder& b, Group& sites);

// Where a mode of these parks puts the player and the vehicle it gives.
struct ParkSpawn {
    const char* mode;
    V3 player;
    float playerYaw;
    V3 vehicle;
    float vehicleYaw;
};
// The two courses' and four stunts' spawns, in mode order.
const std::vector<ParkSpawn>& ParkSpawns();

}  // namespace citygen

#pragma once
// The passenger jobs' and missions' part of the city: the pick-up and drop-off zones built on the city's
// job sites with their waiting people, the job manager, the mission entry points and their map markers,
// the passenger prefabs, and the seats and drop positions of the job vehicles.
#include <string>
#include <utility>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

// What the zones need to know of the streets: the grid roads' centre lines (the same values both ways),
// the road's half width and the pavement's outer edge from a road's centre.
struct JobStreets {
    std::vector<float> roads;
    float roadHalf = 5;
    float kerb = 9;
    float pavementTop = 0.08f;
};

// Adds "City/Jobs" from the sites named PickUp_* and DropOff_* (and the activity entries) already in
// the records.
void AddJobs(CityBuilder& b, Group& city, const JobStreets& grid);

// Passenger prefabs under prefabs/city/people/, by file name.
std::vector<std::pair<std::string, Json>> PassengerPrefabs();

// The seated passenger models (hidden at rest) and the places where passengers get out, with the
// JobVehicle component, on a bus or an auto-rickshaw prefab.
enum class JobVehicleKind { Bus, AutoRickshaw };
void AddJobSeats(Json& vehicle, JobVehicleKind kind);

}  // namespace citygen

/*
 * Joins the football ground and the zombie arena into one "Arenas" group of the city and into one
 * prefab list, and adds their two entrances to the mission manager's entry points.
 */
#include "Arenas.h"

namespace citygen {

void AddZombieArena(CityBuilder& b, Group& arenas);
void AddFootballGround(CityBuilder& b, Group& arenas);
std::vector<std::pair<std::string, Json>> ZombiePrefabs();
std::vector<std::pair<std::string, Json>> FootballPrefabs(const Json& policeCar);

void AddArenas(CityBuilder& b, Group& city) {
    Group arenas = b.MakeGroup("Arenas", {});
    AddFootballGround(b, arenas);
    AddZombieArena(b, arenas);
    CityBuilder::Add(city, std::move(arenas));
    // The entrances close with the other entry points while the police are after the player.
    for (Json& o : city.json["children"]) {
        // Found by name, so the "Jobs" group must already be among the city's children when
        // AddArenas runs; otherwise neither entrance is added to the list.
        if (o.value("name", "") != "Jobs") continue;
        for (Json& m : o["children"]) {
            if (m.value("name", "") != "MissionManager") continue;
            Json& list = m["components"][0]["EntryPoints"];
            list.push_back({{"ref", "City/Arenas/FootballGround/EnterArea"}});
            list.push_back({{"ref", "City/Arenas/ZombieArena/Gate"}});
        }
    }
}

std::vector<std::pair<std::string, Json>> ArenaPrefabs(const Json& policeCar) {
    auto out = FootballPrefabs(policeCar);
    for (auto& p : ZombiePrefabs()) out.push_back(std::move(p));
    return out;
}

}  // namespace citygen

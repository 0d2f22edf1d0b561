#include "Jobs.h"

#include <cmath>

#include "SceneRef.h"

namespace citygen {

namespace {

constexpr int kStandingPlaces = 3;  // people waiting at a pick-up point; also the job vehicles' seats
const char* const kPassengerFiles[kStandingPlaces] = {"Passenger_Man.json", "Passenger_Woman.json",
                                                      "Passenger_Man2.json"};

float Nearest(const std::vector<float>& lines, float v) {
    float best = lines.empty() ? 0 : lines[0];
    for (float l : lines)
        if (std::fabs(l - v) < std::fabs(best - v)) best = l;
    return best;
}

// A site beside a road: how far it stands from the road's centre and which way is away from the road
// (the zone's local +x), as a yaw.
struct Kerbside {
    float offset = 0;  // site distance from the road centre
    float yaw = 0;
};

Kerbside KerbsideOf(V3 site, const JobStreets& grid) {
    const float dx = site.x - Nearest(grid.roads, site.x), dz = site.z - Nearest(grid.roads, site.z);
    Kerbside k;
    if (std::fabs(dx) <= std::fabs(dz)) {
        k.offset = std::fabs(dx);
        k.yaw = dx >= 0 ? 0 : 180;  // local +x along world +x or -x
    } else {
        k.offset = std::fabs(dz);
        k.yaw = dz >= 0 ? -90 : 90;  // local +x along world +z or -z
    }
    return k;
}

// A zone over both lanes of the road beside the site and its pavement, 18 m along the road.
Json ZoneCollider(const Kerbside& k, const JobStreets& grid) {
    const float nearEdge = -k.offset - grid.roadHalf, farEdge = grid.kerb - k.offset;
    return {{"type", "BoxCollider"},
            {"isTrigger", true},
            {"center", Vec({(nearEdge + farEdge) / 2, 2, 0})},
            {"size", Vec({farEdge - nearEdge, 4, 18})}};
}

Json Marker(const std::string& icon, Rgb colour, float size, int order, bool clamp = true) {
    return {{"name", "MapIcon"},
            {"components",
             {{{"type", "MinimapItem"},
               {"icon", icon},
               {"color", Color(colour)},
               {"highlightColor", Color({1, 0.85f, 0.1f})},
               {"size", size},
               {"clampToBorder", clamp},
               {"order", order}}}}};
}

// The stunt park's stunts, which the mission manager opens and closes with the entry points.
Json StuntRefs() {
    Json refs = Json::array();
    for (int k = 1; k <= 4; ++k) refs.push_back({{"ref", "City/Sites/StuntPark/Stunt_" + std::to_string(k)}});
    return refs;
}

Json PassengerList() {
    Json list = Json::array();
    for (const char* f : kPassengerFiles)
        list.push_back({{"prefab", std::string("prefabs/city/people/") + f}});
    return list;
}

constexpr float kStandOut = 0.6f;      // standing places, this far beyond the site from the road
constexpr float kStandSpacing = 3;     // between neighbours along the kerb
constexpr float kFurnitureGap = 1.2f;  // from a tree's or lamp's centre

// World point of a place at (out, along) in a zone's frame (local +x away from the road).
V3 ZonePoint(V3 site, const Kerbside& k, float out, float along) {
    const float a = k.yaw * 3.14159265f / 180.0f, c = std::cos(a), sn = std::sin(a);
    // Turning by the yaw takes local x to (cos, -sin) and local z to (sin, cos) on the ground.
    return {site.x + out * c + along * sn, site.y, site.z - out * sn + along * c};
}

// Places along the kerb for the waiting people, spaced evenly round the site and moved along it, in
// steps, until each is clear of the street's trees and lamps.
std::vector<float> StandingPlaces(const CityBuilder& b, V3 site, const Kerbside& k) {
    auto clear = [&](float along) {
        const V3 p = ZonePoint(site, k, kStandOut, along);
        for (const Footprint& f : b.footprints) {
            if (f.kind != MapKind::Tree && f.kind != MapKind::Lamp) continue;
            if (std::hypot(f.center.x - p.x, f.center.z - p.z) < kFurnitureGap) return false;
        }
        return true;
    };
    std::vector<float> out;
    for (int i = 0; i < kStandingPlaces; ++i) {
        const float want = kStandSpacing * (static_cast<float>(i) - (kStandingPlaces - 1) / 2.0f);
        float along = want;
        for (int step = 1; step < 12 && !clear(along); ++step)
            along = want + (step % 2 ? 0.5f : -0.5f) * static_cast<float>((step + 1) / 2);
        out.push_back(along);
    }
    return out;
}

}  // namespace

void AddJobs(CityBuilder& b, Group& city, const JobStreets& grid) {
    Group jobs = b.MakeGroup("Jobs", {});
    Group picks = b.MakeGroup("PickUps", {});
    Group drops = b.MakeGroup("DropOffs", {});
    Json pickRefs = Json::array(), dropRefs = Json::array();
    // A fare waits on the road at the bus depot's gate (beside the way out, not in it), the first place a
    // bus driver passes.
    b.sites.push_back(
        {"PickUp_BusDepot", {-131, grid.pavementTop, grid.roads.front() + grid.roadHalf + 2.5f}});
    // Copied: adding points below would move the list under the loop.
    const std::vector<SiteRecord> sites = b.sites;
    for (const SiteRecord& s : sites) {
        const bool pick = s.name.rfind("PickUp_", 0) == 0, drop = s.name.rfind("DropOff_", 0) == 0;
        if (!pick && !drop) continue;
        const Kerbside k = KerbsideOf(s.position, grid);
        Group& into = pick ? picks : drops;
        Json& o = b.Point(into, s.name, {s.position.x, grid.pavementTop, s.position.z}, k.yaw);
        o["active"] = false;
        Json children = Json::array();
        Json comps = Json::array({ZoneCollider(k, grid)});
        if (pick) {
            Json positions = Json::array();
            const std::vector<float> along = StandingPlaces(b, s.position, k);
            for (int i = 0; i < kStandingPlaces; ++i) {
                const std::string n = "Stand_" + std::to_string(i);
                // On the pavement at the site, facing the road (local -x).
                children.push_back({{"name", n},
                                    {"position", Vec({kStandOut, 0, along[static_cast<std::size_t>(i)]})},
                                    {"rotation", Vec({0, -90, 0})}});
                positions.push_back(Ref("City/Jobs/PickUps/" + s.name + "/" + n));
            }
            children.push_back(Marker("person", {0.25f, 0.75f, 1}, 1.1f, 5));
            comps.push_back({{"type", "PickUpTrigger"},
                             {"isBus", true},
                             {"isAuto", true},
                             {"positions", positions},
                             {"Passengers", PassengerList()},
                             {"notifyUnavailable", "Passengers need a bus or an auto-rickshaw"},
                             {"OnWantedText", "Nobody gets in while the police are after you"},
                             {"pickUp", Ref("City/Jobs/PickUps/" + s.name + "/MapIcon")}});
            pickRefs.push_back(Ref("City/Jobs/PickUps/" + s.name));
        } else {
            children.push_back(Marker("flag", {1, 0.5f, 0.15f}, 1.1f, 5));
            comps.push_back({{"type", "DropPointTrigger"},
                             {"isBus", true},
                             {"isAuto", true},
                             {"Passengers", PassengerList()},
                             {"dropItem", Ref("City/Jobs/DropOffs/" + s.name + "/MapIcon")}});
            dropRefs.push_back(Ref("City/Jobs/DropOffs/" + s.name));
        }
        o["components"] = comps;
        o["children"] = children;
    }
    CityBuilder::Add(jobs, std::move(picks));
    CityBuilder::Add(jobs, std::move(drops));

    // The activities' entry points: a marker each, closed while passengers ride or the police chase.
    struct Entry {
        const char* name;
        const char* site;
        Rgb colour;
    };
    const Entry entries[] = {{"FootballArena", "EntryPoint", {0.3f, 0.9f, 0.35f}},
                             {"ZombieArena", "GateTrigger", {0.75f, 0.3f, 0.9f}},
                             {"RailRush", "BoardingPoint", {0.95f, 0.3f, 0.3f}}};
    Group entryGroup = b.MakeGroup("EntryPoints", {});
    Json entryRefs = Json::array(), markerRefs = Json::array();
    auto addEntry = [&](const std::string& name, V3 at, Rgb colour) {
        Json& o = b.Point(entryGroup, name, at);
        o["children"] = Json::array({Marker("star", colour, 1.0f, 3, false)});
        entryRefs.push_back(Ref("City/Jobs/EntryPoints/" + name));
        markerRefs.push_back(Ref("City/Jobs/EntryPoints/" + name + "/MapIcon"));
    };
    // The checkpoint courses in the park west of town have entry sites of the same name as the football
    // ground's, which is in town.
    constexpr float kWestPark = -300;
    for (const Entry& e : entries) {
        for (const SiteRecord& s : sites) {
            if (s.name != e.site || s.position.x < kWestPark) continue;
            addEntry(e.name, s.position, e.colour);
            break;
        }
    }
    int course = 0;  // in the courses' own order
    for (const SiteRecord& s : sites) {
        if (s.name != "EntryPoint" || s.position.x >= kWestPark) continue;
        addEntry(course == 0 ? "RampStunt" : "RampStunt_2", s.position, {1, 0.6f, 0.1f});
        ++course;
    }
    CityBuilder::Add(jobs, std::move(entryGroup));

    Json player = Ref("Player");
    jobs.json["children"].push_back({{"name", "MissionManager"},
                                     {"components",
                                      {{{"type", "MissionManager"},
                                        {"MainPlayer", player},
                                        {"playableStunts", StuntRefs()},
                                        {"EntryPoints", entryRefs}}}}});
    jobs.json["children"].push_back({{"name", "PickDropManager"},
                                     {"components",
                                      {{{"type", "PickDropManager"},
                                        {"PickUpTriggers", pickRefs},
                                        {"DropPoints", dropRefs},
                                        {"missionManager", Ref("City/Jobs/MissionManager")},
                                        {"TimeBarPanel", Ref("HUD/Controls/JobTimer")},
                                        {"TimeBar", Ref("HUD/Controls/JobTimer/Bar/Fill")},
                                        {"TimeText", Ref("HUD/Controls/JobTimer/Seconds")}}}}});
    Json all = markerRefs;
    for (const auto& r : pickRefs) all.push_back(Ref(r["ref"].get<std::string>() + "/MapIcon"));
    for (const auto& r : dropRefs) all.push_back(Ref(r["ref"].get<std::string>() + "/MapIcon"));
    all.push_back(Ref("Player/MapIcon"));
    jobs.json["children"].push_back(
        {{"name", "MapIcons"},
         {"components",
          {{{"type", "MapIconManager"},
            {"mapItems", all},
            {"PlayerMapItems", Ref("Player/MapIcon")},
            {"FootBallIcon", Ref("City/Jobs/EntryPoints/FootballArena/MapIcon")}}}}});
    CityBuilder::Add(city, std::move(jobs));
}

std::vector<std::pair<std::string, Json>> PassengerPrefabs() {
    struct Person {
        const char* file;
        bool female;
        Rgb shirt, trousers;
        float height;
    };
    const Person people[kStandingPlaces] = {
        {kPassengerFiles[0], false, {0.2f, 0.4f, 0.75f}, {0.2f, 0.2f, 0.25f}, 1.78f},
        {kPassengerFiles[1], true, {0.8f, 0.25f, 0.45f}, {0.3f, 0.2f, 0.35f}, 1.66f},
        {kPassengerFiles[2], false, {0.3f, 0.6f, 0.3f}, {0.35f, 0.3f, 0.22f}, 1.74f}};
    std::vector<std::pair<std::string, Json>> out;
    for (const Person& p : people) {
        const float h = p.height, body = h * 0.62f;
        auto part = [](const char* name, const char* shape, V3 at, V3 scale, Rgb c) {
            return Json{
                {"name", name},
                {"position", Vec(at)},
                {"scale", Vec(scale)},
                {"components",
                 {{{"type", "MeshRenderer"}, {"primitive", shape}, {"material", {{"color", Color(c)}}}}}}};
        };
        Json person = {
            {"name", std::string(p.file).substr(0, std::string(p.file).size() - 5)},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 65}, {"constraints", "FreezeRotation"}},
              {{"type", "KitCapsule"}, {"height", h}, {"radius", 0.28}},
              {{"type", "KitHealth"}},
              {{"type", "KitCharacter"}},
              {{"type", "KitCharacterAI"}, {"isFemale", p.female}, {"FleeWhenAttacked", true}},
              // Waiting people stay; the drop-off switches this on for the people it lets out.
              {{"type", "KitAutoDestroy"}, {"DestroyWhenFar", false}}}},
            {"children",
             {part("Legs", "Box", {0, h * 0.22f, 0}, {0.34f, h * 0.44f, 0.22f}, p.trousers),
              part("Body", "Capsule", {0, h * 0.6f, 0}, {0.48f, body * 0.5f, 0.34f}, p.shirt),
              part("Head", "Sphere", {0, h - 0.13f, 0}, {0.26f, 0.28f, 0.26f}, {0.9f, 0.74f, 0.6f})}}};
        out.push_back({std::string("people/") + p.file, person});
    }
    return out;
}

void AddJobSeats(Json& vehicle, JobVehicleKind kind) {
    struct Seat {
        V3 at;
        float yaw;  // the figure faces out of its window
    };
    std::vector<Seat> seats;
    std::vector<V3> doors;
    if (kind == JobVehicleKind::Bus) {
        // Figures in the right-hand windows, half through the glass so they read from outside.
        for (float z : {2.5f, 0.5f, -1.5f}) seats.push_back({{1.25f, 2.0f, z}, 90});
        for (float z : {1.5f, 0.0f, -1.5f}) doors.push_back({2.3f, 0, z});
    } else {
        // On the rear bench: one at each side opening and one at the back.
        seats.push_back({{-0.62f, 1.12f, -0.75f}, -90});
        seats.push_back({{0.62f, 1.12f, -0.75f}, 90});
        seats.push_back({{0, 1.12f, -1.14f}, 180});
        doors = {{-1.6f, 0, -0.6f}, {1.6f, 0, -0.6f}, {1.6f, 0, -1.6f}};
    }
    const Rgb shirts[] = {{0.2f, 0.4f, 0.75f}, {0.8f, 0.25f, 0.45f}, {0.3f, 0.6f, 0.3f}};
    Json passengers = {{"name", "Passengers"}, {"children", Json::array()}};
    Json seatRefs = Json::array(), doorRefs = Json::array();
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const std::string n = "Seat_" + std::to_string(i);
        auto part = [](const char* name, const char* shape, V3 at, V3 scale, Rgb c) {
            return Json{
                {"name", name},
                {"position", Vec(at)},
                {"scale", Vec(scale)},
                {"components",
                 {{{"type", "MeshRenderer"}, {"primitive", shape}, {"material", {{"color", Color(c)}}}}}}};
        };
        passengers["children"].push_back(
            {{"name", n},
             {"active", false},
             {"position", Vec(seats[i].at)},
             {"rotation", Vec({0, seats[i].yaw, 0})},
             {"children",
              {part("Shoulders", "Box", {0, -0.05f, 0}, {0.46f, 0.3f, 0.08f}, shirts[i % 3]),
               part("Head", "Sphere", {0, 0.3f, 0}, {0.24f, 0.27f, 0.1f}, {0.9f, 0.74f, 0.6f})}}});
        seatRefs.push_back(Ref("Passengers/" + n));
    }
    Json drops = {{"name", "DropPositions"}, {"children", Json::array()}};
    for (std::size_t i = 0; i < doors.size(); ++i) {
        const std::string n = "Drop_" + std::to_string(i);
        drops["children"].push_back({{"name", n},
                                     {"position", Vec(doors[i])},
                                     {"rotation", Vec({0, doors[i].x > 0 ? 90.0f : -90.0f, 0})}});
        doorRefs.push_back(Ref("DropPositions/" + n));
    }
    vehicle["children"].push_back(passengers);
    vehicle["children"].push_back(drops);
    vehicle["components"].push_back(
        {{"type", "JobVehicle"}, {"passengers", seatRefs}, {"spawnPositions", doorRefs}});
}

}  // namespace citygen

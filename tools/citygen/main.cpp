// Writes the main game's world: merges the "City" object (and the player's and camera's set-up) into
// scenes/MainGame.json, writes the city's prefabs (vehicles included), paints the ground's surfaces and draws
// the map. Deterministic for a
// seed; its output is committed. Run from the repository root after a change to the layout:
//   build/tools/citygen/citygen [--assets assets] [--map docs/city_map.png] [--seed 7]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Arenas.h"
#include "CityBuilder.h"
#include "Jobs.h"

namespace fs = std::filesystem;
using citygen::Json;

namespace {

// Binary mode writes "\n" unchanged on every platform, so the same seed gives the same bytes. An
// existing file is replaced. If the path can't be opened, the write does nothing and the result is
// false.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The scene keeps the layout its other owners wrote (two-space indent, arrays expanded); only the city,
// thousands of small objects, is written compactly.
std::string SceneText(const Json& scene) {
    // The city is swapped out in a copy, so the caller's scene keeps its real "City" object.
    Json copy = scene;
    const std::string marker = "@@citygen-city@@";
    std::string city;
    for (auto& o : copy["objects"]) {
        if (o.value("name", "") == "City") {
            city = citygen::Format(o);
            // The whole object becomes a plain string, which the dump below writes as one quoted
            // token. That token marks where the compact text goes.
            o = marker;
        }
    }
    std::string text = copy.dump(2) + "\n";
    const std::string quoted = "\"" + marker + "\"";
    const auto at = text.find(quoted);
    // A scene without a "City" object has no marker, so its ordinary dump is the result.
    if (at == std::string::npos) return text;
    // Indent the city to its place in the objects array.
    std::string indented;
    // Array elements sit two levels deep at two spaces each, hence four spaces before each line.
    // The first line gets none, because the marker already stands after its own indent.
    std::istringstream lines(city);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first) indented += "\n    ";
        indented += line;
        first = false;
    }
    // The length covers the quotes too, so the city lands as a JSON object and not inside a
    // string.
    text.replace(at, quoted.size(), indented);
    return text;
}

}  // namespace

// Returns 2 for bad arguments, 1 for the first read, parse or write that fails, and 0 otherwise. A
// failure stops the run, but files written before it stay changed.
int main(int argc, char** argv) {
    fs::path assets = "assets", map = "docs/city_map.png";
    std::uint64_t seed = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag given last without its value fails the i + 1 test and falls through to the usage
        // message.
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--map" && i + 1 < argc) {
            map = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: citygen [--assets DIR] [--map FILE.png] [--seed N]\n");
            return 2;
        }
    }
    const fs::path scenePath = assets / "scenes" / "MainGame.json";
    // Declared outside the block so that the block's end closes the input stream before the same
    // path is opened for writing.
    Json scene;
    {
        std::ifstream in(scenePath);
        if (!in) {
            std::fprintf(stderr, "citygen: cannot read %s\n", scenePath.string().c_str());
            return 1;
        }
        // Malformed JSON throws here, before anything is written, so the scene on disk stays as it
        // was.
        try {
            scene = Json::parse(in);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "citygen: %s: %s\n", scenePath.string().c_str(), e.what());
            return 1;
        }
    }
    const citygen::CityData city = citygen::BuildCity(seed);
    citygen::MergeIntoScene(scene, city);
    if (!WriteText(scenePath, SceneText(scene))) {
        std::fprintf(stderr, "citygen: cannot write %s\n", scenePath.string().c_str());
        return 1;
    }
    const fs::path prefabs = assets / "prefabs" / "city";
    // The error code keeps create_directories from throwing. It isn't checked, since a folder that
    // could not be made shows up as a failed write just after.
    std::error_code ec;
    fs::create_directories(prefabs, ec);
    for (const auto& [file, json] : citygen::CityPrefabs()) {
        if (!WriteText(prefabs / file, citygen::Format(json))) {
            std::fprintf(stderr, "citygen: cannot write %s\n", (prefabs / file).string().c_str());
            return 1;
        }
    }
    const fs::path vehicles = assets / "prefabs" / "city" / "vehicles";
    fs::create_directories(vehicles, ec);
    for (const auto& [file, json] : citygen::VehiclePrefabs()) {
        if (!WriteText(vehicles / file, citygen::Format(json))) {
            std::fprintf(stderr, "citygen: cannot write %s\n", (vehicles / file).string().c_str());
            return 1;
        }
    }
    // Painted from the same records as the maps below, so all the pictures describe one layout.
    const fs::path surfaces = assets / "data" / "physics" / "city_surfaces.png";
    fs::create_directories(surfaces.parent_path(), ec);
    if (!citygen::PaintSurfaces(city.records, surfaces.string())) {
        std::fprintf(stderr, "citygen: cannot write %s\n", surfaces.string().c_str());
        return 1;
    }
    // Both pairs must have the same type for this braced list to compile, so the two functions
    // have to return the same kind of list.
    for (const auto& [folder, files] : {std::pair{"traffic", citygen::TrafficPrefabs()},
                                        std::pair{"pedestrians", citygen::PedestrianPrefabs()}}) {
        const fs::path dir = prefabs / folder;
        fs::create_directories(dir, ec);
        for (const auto& [file, json] : files) {
            if (!WriteText(dir / file, citygen::Format(json))) {
                std::fprintf(stderr, "citygen: cannot write %s\n", (dir / file).string().c_str());
                return 1;
            }
        }
    }
    const fs::path police = prefabs / "police";
    fs::create_directories(police, ec);
    for (const auto& [file, vehicle] : citygen::VehiclePrefabs()) {
        // The police prefabs are derived from this one vehicle. If its file name changed, the loop
        // would write nothing and report no error.
        if (file != "PoliceCar.json") continue;
        for (const auto& [name, json] : citygen::PolicePrefabs(vehicle)) {
            if (!WriteText(police / name, citygen::Format(json))) {
                std::fprintf(stderr, "citygen: cannot write %s\n", (police / name).string().c_str());
                return 1;
            }
        }
    }
    // The zombie arena refers to its template as prefabs/city/arenas/Zombie.json, so this folder
    // name must stay in step with that path.
    fs::create_directories(prefabs / "arenas", ec);
    for (const auto& [file, vehicle] : citygen::VehiclePrefabs()) {
        if (file != "PoliceCar.json") continue;
        for (const auto& [name, json] : citygen::ArenaPrefabs(vehicle)) {
            if (!WriteText(prefabs / "arenas" / name, citygen::Format(json))) {
                std::fprintf(stderr, "citygen: cannot write %s\n",
                             (prefabs / "arenas" / name).string().c_str());
                return 1;
            }
        }
    }
    fs::create_directories(prefabs / "people", ec);
    for (const auto& [file, json] : citygen::PassengerPrefabs()) {
        // The name is joined to the city prefab folder itself, so an entry reaches "people" only
        // if its name carries that folder.
        if (!WriteText(prefabs / file, citygen::Format(json))) {
            std::fprintf(stderr, "citygen: cannot write %s\n", (prefabs / file).string().c_str());
            return 1;
        }
    }
    // The game's own map picture, without the site dots, and the square of the world it covers.
    fs::create_directories(assets / "ui", ec);
    fs::create_directories(assets / "data", ec);
    // PaintMap fills this in, so the picture has to be painted before the data asset that records
    // its frame.
    citygen::MapFrame frame;
    if (!citygen::PaintMap(city.records, (assets / "ui" / "city_map.png").string(), 1024, false, &frame)) {
        std::fprintf(stderr, "citygen: cannot write %s\n", (assets / "ui" / "city_map.png").string().c_str());
        return 1;
    }
    // The picture's path is relative to the assets folder and must match the file painted above.
    const Json mapAsset = {{"type", "MinimapMap"},
                           {"picture", {{"asset", "ui/city_map.png"}}},
                           {"minX", frame.minX},
                           {"maxZ", frame.maxZ},
                           {"size", frame.size}};
    if (!WriteText(assets / "data" / "CityMap.json", mapAsset.dump(2) + "\n")) {
        std::fprintf(stderr, "citygen: cannot write the map's data asset\n");
        return 1;
    }
    // A bare name such as city.png has an empty parent path, so there is no folder to make. This
    // path is taken from the working directory, not from the assets folder.
    if (!map.parent_path().empty()) fs::create_directories(map.parent_path(), ec);
    if (!citygen::PaintMap(city.records, map.string(), 1024)) {
        std::fprintf(stderr, "citygen: cannot write %s\n", map.string().c_str());
        return 1;
    }
    std::printf("citygen: %zu shapes, %zu paths, %zu sites\n", city.records.footprints.size(),
                city.records.paths.size(), city.records.sites.size());
    return 0;
}

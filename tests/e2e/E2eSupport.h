#pragma once
// Runs the game binary headless and reads its trace, for end-to-end scenarios.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace e2e {

struct Run {
    int exitCode = -1;
    std::string trace;                  // the trace file's text
    std::vector<nlohmann::json> lines;  // parsed
    std::string output;                 // stdout and stderr
};

// Links every folder and scene of the shipped assets into `dir` except `scene`, and returns that scene's
// JSON for the test to edit and write to dir/scenes/<scene>: the game then runs on the shipped data with
// one scene changed.
inline nlohmann::json LinkShippedAssetsExcept(const std::filesystem::path& dir, const std::string& scene) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(CITYDRIVE_SOURCE_DIR) / "assets";
    fs::create_directories(dir / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    }
    for (const char* other : {"Manager.json", "Title_Screen.json", "MainGame.json"})
        if (other != scene) fs::create_symlink(shipped / "scenes" / other, dir / "scenes" / other);
    std::ifstream in(shipped / "scenes" / scene);
    return nlohmann::json::parse(in);
}

// The object of a scene file's list (its "objects" or an object's "children") with the name; throws when
// there is none, so a scenario whose edit no longer fits the shipped data fails at once.
inline nlohmann::json& Named(nlohmann::json& list, const std::string& name) {
    for (auto& o : list)
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("no object " + name);
}

// The shipped data with the city's traffic pool empty at every quality level, in `dir`. For the scenarios
// that ram the wall at the north end of the middle road: their blind run at full throttle crosses three
// junctions and the turning circle on the wrong side of the road, so whether it reaches the wall in one
// piece would turn on where the traffic happens to be.
inline std::string AssetsWithoutCityTraffic(const std::filesystem::path& dir) {
    nlohmann::json main = LinkShippedAssetsExcept(dir, "MainGame.json");
    nlohmann::json& traffic = Named(Named(main["objects"], "City")["children"], "Traffic");
    for (auto& comp : traffic["components"]) {
        if (comp.value("type", "") != "TrafficManager") continue;
        comp["maxSpawnCount"] = 0;
        for (auto& level : comp["TrafficsSettings"]) level["MaxSpawnCount"] = 0;
    }
    std::ofstream(dir / "scenes" / "MainGame.json") << main.dump();
    return " --assets '" + dir.string() + "'";
}

// A loopback address where nothing listens: the kernel's pick of a free port, released at once.
inline std::string RefusedAddress() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

// args are appended to "citydrive --headless"; the trace and data folder are placed in a fresh folder,
// removed once the run's trace and output are read. Without a --backend of its own the run meets a
// backend that cannot be reached, as on a device without a connection: nothing else on this machine's
// ports is ever reached.
// inspectData, when given, sees the run's data folder (its save store and preferences) before it goes.
inline Run RunGame(const std::string& name, const std::string& argsIn,
                   const std::function<void(const std::filesystem::path&)>& inspectData = {}) {
    const std::string args =
        argsIn.find("--backend") == std::string::npos ? argsIn + " --backend " + RefusedAddress() : argsIn;
    const testing_support::TempDir tmp("e2e-" + name);
    const std::filesystem::path& dir = tmp.path();
    const auto trace = dir / "trace.jsonl";
    const auto out = dir / "out.txt";
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + CITYDRIVE_BINARY +
                            " --headless --data-dir '" + (dir / "data").string() + "' --trace '" +
                            trace.string() + "' " + args + " > '" + out.string() + "' 2>&1";
    Run r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    {
        std::ifstream in(trace);
        r.trace.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        std::ifstream in(out);
        r.output.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) r.lines.push_back(nlohmann::json::parse(line));
    }
    if (inspectData) inspectData(dir / "data");
    return r;
}

inline std::string TestPath(const std::string& rel) {
    return std::string(CITYDRIVE_TEST_DIR) + "/" + rel;
}

// First trace line of a kind whose fields match all of the given ones, or null.
inline const nlohmann::json* Find(const Run& r, const std::string& kind, const nlohmann::json& match) {
    for (const auto& l : r.lines) {
        if (l.value("kind", "") != kind) continue;
        bool ok = true;
        for (auto& [k, v] : match.items()) ok = ok && l.contains(k) && l[k] == v;
        if (ok) return &l;
    }
    return nullptr;
}

}  // namespace e2e

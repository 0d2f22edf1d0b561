#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
    bool headless = false;
    bool window = false;
    bool help = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<double> dt;  // fixed frame step; absent: real time (window) or 1/60 (headless)
    std::uint64_t seed = 1;
    std::string inputScript;
    std::string tracePath;
    std::string dataDir;
    std::string assetRoot;
    int startScene = 0;
    // The backend's address for this run instead of assets/settings/Backend.json's; "" turns it off.
    std::optional<std::string> backend;
};

// Parses argv; on a bad option returns nothing and fills error.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace app

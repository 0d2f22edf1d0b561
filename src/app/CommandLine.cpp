#include "app/CommandLine.h"

#include "platform/sdk/BackendSettings.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {
// About four months of game time; longer asks are mistakes, not runs.
constexpr double kMaxSeconds = 1e7;

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars takes plain decimal numbers only (no hex), but also "nan" and "inf": those are refused.
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
    } else {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}
}  // namespace

const char* Usage() {
    return "usage: citydrive [--window | --headless] [options]\n"
           "  --window            open the game window (the default when a display is available)\n"
           "  --headless          run without a window, audio device or display\n"
           "  --seconds S         stop after S seconds of run time\n"
           "  --frames N          stop after N frames\n"
           "  --dt D              fixed frame step in seconds (reproducible runs)\n"
           "  --seed N            seed of the game's random source (default 1)\n"
           "  --input FILE        scripted input: a JSON timeline of key, axis, pointer and button steps\n"
           "  --trace FILE        write the run's trace, one JSON object per line\n"
           "  --data-dir DIR      folder for the save file, preferences and screenshots\n"
           "  --assets DIR        folder of the game's data (scenes/, prefabs/, ...)\n"
           "  --scene N           build index of the first scene (default 0)\n"
           "  --backend URL       address of the backend services for this run; \"off\" runs offline\n"
           "  --help              this text\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--window") {
            cl.window = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, s) || s < 0 || s > kMaxSeconds)
                return error = "--seconds needs a number of seconds (0 to 10000000)", std::nullopt;
            cl.seconds = s;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0) return error = "--frames needs a whole number", std::nullopt;
            cl.frames = n;
        } else if (a == "--dt") {
            double d = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d <= 0 || d > 1)
                return error = "--dt needs a step in seconds (0 to 1)", std::nullopt;
            cl.dt = d;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, s)) return error = "--seed needs a whole number", std::nullopt;
            cl.seed = s;
        } else if (a == "--scene") {
            int s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, s) || s < 0) return error = "--scene needs a build index", std::nullopt;
            cl.startScene = s;
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            cl.inputScript = v;
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            cl.tracePath = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            cl.dataDir = v;
        } else if (a == "--backend") {
            if (!value(v)) return std::nullopt;
            if (v == "off") {
                cl.backend = "";
            } else if (platform::IsWebAddress(std::string(v))) {
                cl.backend = std::string(v);
            } else {
                return error = "--backend needs an http:// or https:// address, or off", std::nullopt;
            }
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            cl.assetRoot = v;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    if (cl.headless && cl.window) {
        error = "--headless and --window exclude each other";
        return std::nullopt;
    }
    return cl;
}

}  // namespace app

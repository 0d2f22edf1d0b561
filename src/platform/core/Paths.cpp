/*
 * Keeps one process-wide data folder path, worked out on first use and replaceable, and creates
 * that folder on request.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::string& Dir() {
    static std::string dir = [] {
        // A variable that is set but empty counts as unset, so the choice falls through to HOME,
        // then to the working directory.
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/citydrive";
        if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/citydrive";
        return std::string("./citydrive-data");
    }();
    return dir;
}
}  // namespace

const std::string& Paths::dataDir() {
    return Dir();
}
void Paths::SetDataDir(std::string dir) {
    Dir() = std::move(dir);
}

bool Paths::EnsureDataDir() {
    std::error_code ec;
    std::filesystem::create_directories(Dir(), ec);
    if (ec) {
        Log::Error("cannot create the data folder {}: {}", Dir(), ec.message());
        return false;
    }
    return true;
}

}  // namespace platform

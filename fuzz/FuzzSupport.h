#pragma once
// Shared by the harnesses: one quiet engine whose asset folder shows the game's real assets (so inputs can
// name real prefabs, data assets and component types) plus a folder "fuzz/" for the input itself.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fuzz {

inline const std::filesystem::path& AssetRoot() {
    static const std::filesystem::path root = [] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("citydrive-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir / "fuzz");
        const fs::path real = fs::path(CITYDRIVE_SOURCE_DIR) / "assets";
        for (const auto& e : fs::directory_iterator(real)) {
            std::error_code ec;
            fs::create_directory_symlink(e.path(), dir / e.path().filename(), ec);
        }
        return dir;
    }();
    return root;
}

inline platform::Engine& QuietEngine() {
    static platform::Engine* engine = [] {
        platform::Log::SetConsole(false);
        platform::Engine::Options o;
        o.assetRoot = AssetRoot().string();
        return new platform::Engine(o);
    }();
    return *engine;
}

// Writes the input under fuzz/ and returns its path relative to the asset folder.
inline std::string WriteInput(const std::string& name, const std::string& bytes) {
    std::ofstream(AssetRoot() / "fuzz" / name, std::ios::binary | std::ios::trunc) << bytes;
    return "fuzz/" + name;
}

// Captured log lines would otherwise grow with every input.
inline void ForgetLogs() {
    platform::Log::ClearCaptured();
}

}  // namespace fuzz

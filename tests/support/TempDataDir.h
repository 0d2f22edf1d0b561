#pragma once
// A fresh data folder for one test, so that nothing touches the player's real files.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"

namespace testing_support {

class TempDataDir {
public:
    TempDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
        previous_ = platform::Paths::dataDir();
        platform::SaveStore::CloseShared();
        platform::Prefs::CloseShared();
        platform::Paths::SetDataDir(path_);
        platform::Log::SetConsole(false);
        platform::Log::ClearCaptured();
    }
    ~TempDataDir() {
        platform::SaveStore::CloseShared();
        platform::Prefs::CloseShared();
        platform::Paths::SetDataDir(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

}  // namespace testing_support

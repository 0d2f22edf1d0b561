#pragma once
// A fresh data folder for one test, so that nothing touches the player's real files: the game's data
// folder points at it and the shared stores are reopened there.
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDir.h"

namespace testing_support {

class TempDataDir {
public:
    TempDataDir() : dir_("data"), path_(dir_.string()) {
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
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    TempDir dir_;
    std::string path_;
    std::string previous_;
};

}  // namespace testing_support

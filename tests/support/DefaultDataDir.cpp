// Every test runs on a data folder of its own unless it sets one itself: the player's real stores
// (~/.local/share/citydrive, shared by every run on the machine) are never read or written, so a
// save left by another run cannot change a result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Paths.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDir.h"

namespace {

class DefaultDataDir : public testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<testing_support::TempDir>("tests");
        platform::SaveStore::CloseShared();
        platform::Prefs::CloseShared();
        // A sub-folder, so that what is kept beside the data folder (screenshots) stays inside it too.
        platform::Paths::SetDataDir((dir_->path() / "data").string());
    }
    void TearDown() override {
        platform::SaveStore::CloseShared();
        platform::Prefs::CloseShared();
        dir_.reset();
    }

private:
    std::unique_ptr<testing_support::TempDir> dir_;
};

// Registered before main runs; GoogleTest owns the environment.
[[maybe_unused]] testing::Environment* const kDefaultDataDir =
    testing::AddGlobalTestEnvironment(new DefaultDataDir);

TEST(DefaultDataDir, TestsKeepOutOfThePlayersDataFolder) {
    const std::filesystem::path dir = platform::Paths::dataDir();
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    EXPECT_EQ(std::mismatch(temp.begin(), temp.end(), dir.begin(), dir.end()).first, temp.end())
        << dir << " is not under " << temp;
}

}  // namespace

/*
 * Runs SaveStore and Prefs against real database files in a temporary folder and checks what a
 * later run of the game would find there. A test saves through the shared store, closes it, gets
 * it again and reads the values back through the new reference. Log and trace capture outlive a
 * single step, so tests clear or switch them before the step whose messages they look for. The
 * later tests damage the file, lock it from a second connection or take away write permission,
 * then check the reported fault and the saved progress.
 */
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/storage/Prefs.h"
#include "support/TempDataDir.h"

using platform::Log;
using platform::LogLevel;
using platform::Prefs;
using platform::SaveStore;

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    // Closing and reopening the shared store is what a restart of the game does.
    SaveStore& Reopen() {
        // CloseShared must come first: it makes the following Get open the file again. References
        // taken before this call belong to the closed store, so tests go on with the one returned
        // here.
        SaveStore::CloseShared();
        return SaveStore::Get();
    }
    bool AnyLogged(LogLevel level) {
        for (const auto& l : Log::Captured()) {
            if (l.level == level) return true;
        }
        return false;
    }
    testing_support::TempDataDir dir;
};

const SaveStore::IntMap kMap = {{0, 3}, {2, -1}, {7, 39}};
const SaveStore::IntGrid kGrid = {{0, 1, 0}, {1, 1, 1}, {0, 0, std::numeric_limits<std::int32_t>::min()}};

TEST_F(SaveStoreTest, FirstRunStartsEmptyAndQuiet) {
    SaveStore& s = SaveStore::Get();
    EXPECT_TRUE(std::filesystem::exists(dir.File("save.db")));
    EXPECT_FALSE(s.KeyExists("Cash"));
    EXPECT_EQ(s.Load("Cash", 0), 0);
    EXPECT_EQ(s.Load("RampStuntcurrentCheckedPoint", -1), -1);
    EXPECT_FALSE(s.Load("IsWonStunt1", false));
    // With true as the default, an absent key must give true; a store that answered false for
    // missing flags would pass the check above and fail here.
    EXPECT_TRUE(s.Load("SteeringWheel", true));
    EXPECT_TRUE(s.Load("ClothesList", SaveStore::IntMap{}).empty());
    EXPECT_EQ(s.Load("PurchasedClothes", SaveStore::IntGrid(2, std::vector<std::int32_t>(40, 0))),
              SaveStore::IntGrid(2, std::vector<std::int32_t>(40, 0)));
    EXPECT_EQ(s.Load("Truck", std::string("absent")), "absent");
    // An empty store is the normal first start, not a problem to report.
    EXPECT_FALSE(AnyLogged(LogLevel::Warning));
    EXPECT_FALSE(AnyLogged(LogLevel::Error));
}

TEST_F(SaveStoreTest, EveryTypeSurvivesARestart) {
    SaveStore& s = SaveStore::Get();
    EXPECT_TRUE(s.Save("int", std::numeric_limits<std::int32_t>::max()));
    EXPECT_TRUE(s.Save("neg", -1));
    EXPECT_TRUE(s.Save("flag", true));
    EXPECT_TRUE(s.Save("off", false));
    EXPECT_TRUE(s.Save("name", "Sports Car \"GT\" ünïcode"));
    EXPECT_TRUE(s.Save("empty", ""));
    EXPECT_TRUE(s.Save("map", kMap));
    EXPECT_TRUE(s.Save("grid", kGrid));

    SaveStore& r = Reopen();
    // The defaults differ from the stored values, so a key lost in the restart cannot pass: "off"
    // was saved as false and is read with true as its default.
    EXPECT_EQ(r.Load("int", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(r.Load("neg", 0), -1);
    EXPECT_TRUE(r.Load("flag", false));
    EXPECT_FALSE(r.Load("off", true));
    EXPECT_TRUE(r.KeyExists("off"));
    EXPECT_EQ(r.Load("name", ""), "Sports Car \"GT\" ünïcode");
    EXPECT_EQ(r.Load("empty", "default"), "");
    EXPECT_EQ(r.Load("map", SaveStore::IntMap{}), kMap);
    EXPECT_EQ(r.Load("grid", SaveStore::IntGrid{}), kGrid);
    EXPECT_EQ(r.Load<std::int32_t>("neg"), -1);
}

TEST_F(SaveStoreTest, OverwriteKeepsOnlyTheLatestValue) {
    SaveStore& s = SaveStore::Get();
    s.Save("Cash", 10);
    s.Save("Cash", 20);
    s.Save("IsWonStunt3", true);
    s.Save("IsWonStunt3", true);
    SaveStore& r = Reopen();
    EXPECT_EQ(r.Load("Cash", 0), 20);
    EXPECT_TRUE(r.Load("IsWonStunt3", false));
}

// A key read under another type than it was stored with gives the default and a warning.
TEST_F(SaveStoreTest, ReadingAnotherTypeGivesTheDefault) {
    SaveStore& s = SaveStore::Get();
    s.Save("i", 5);
    s.Save("b", true);
    s.Save("s", "5");
    s.Save("m", kMap);
    s.Save("g", kGrid);
    struct Case {
        const char* key;
        std::function<bool()> readsDefault;
    };
    // The defaults are chosen to differ from what a conversion would give: the string "5" read as
    // a number must give 7 and not 5, and the true flag read as a number 7 and not 1. The lambdas
    // delay the reads until the loop below has cleared the log.
    const Case cases[] = {
        {"i", [&] { return s.Load("i", false) == false && s.Load("i", "d") == "d"; }},
        {"b", [&] { return s.Load("b", 7) == 7 && s.Load("b", SaveStore::IntMap{}).empty(); }},
        {"s", [&] { return s.Load("s", 7) == 7 && s.Load("s", false) == false; }},
        {"m", [&] { return s.Load("m", SaveStore::IntGrid{}).empty() && s.Load("m", 7) == 7; }},
        {"g", [&] { return s.Load("g", SaveStore::IntMap{}).empty() && s.Load("g", "d") == "d"; }},
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        EXPECT_TRUE(c.readsDefault()) << c.key;
        EXPECT_TRUE(Log::Contains(std::string("'") + c.key + "' holds a", LogLevel::Warning)) << c.key;
    }
    // The stored value itself is untouched by a mistyped read.
    EXPECT_EQ(s.Load("i", 0), 5);
}

TEST_F(SaveStoreTest, KeysAreDataNotSql) {
    SaveStore& s = SaveStore::Get();
    s.Save("Cash", 99);
    // Pasted into SQL text, the quote would end the literal and the rest would run as a DROP
    // statement. The key must come back whole, must not be cut to "x", and Cash must still be
    // there after a reopen.
    const std::string hostile = "x'); DROP TABLE kv; --";
    EXPECT_TRUE(s.Save(hostile, 1));
    EXPECT_EQ(s.Load(hostile, 0), 1);
    EXPECT_FALSE(s.KeyExists("x"));
    EXPECT_EQ(Reopen().Load("Cash", 0), 99);
}

TEST_F(SaveStoreTest, CorruptFileIsMovedAsideAndAnEmptyStoreStarts) {
    const std::string garbage = "this was never a database, but it is the player's file\n";
    {
        std::ofstream out(dir.File("save.db"), std::ios::binary);
        // One line is 55 bytes, so the file holds 200 * 55 = 11000 bytes. The stream's own block
        // closes it before the store opens the file, so the text has left the stream's buffer by
        // then.
        for (int i = 0; i < 200; ++i) out << garbage;
    }
    SaveStore& s = SaveStore::Get();
    const std::string aside = s.file().movedAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(Log::Contains("moved to", LogLevel::Error));
    // The old file is kept, byte for byte, next to the new one.
    std::ifstream in(aside, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str().substr(0, garbage.size()), garbage);
    EXPECT_EQ(ss.str().size(), garbage.size() * 200);
    EXPECT_EQ(std::filesystem::path(aside).parent_path(), std::filesystem::path(dir.path()));

    EXPECT_FALSE(s.KeyExists("Cash"));
    EXPECT_TRUE(s.Save("Cash", 12));
    Log::ClearCaptured();
    SaveStore& r = Reopen();
    EXPECT_TRUE(r.file().movedAsidePath().empty());
    EXPECT_EQ(r.Load("Cash", 0), 12);
    EXPECT_TRUE(std::filesystem::exists(aside));

    // A second damage on the same second gets its own name rather than replacing the first.
    SaveStore::CloseShared();
    {
        std::ofstream out(dir.File("save.db"), std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 200; ++i) out << "still garbage\n";
    }
    const std::string aside2 = SaveStore::Get().file().movedAsidePath();
    EXPECT_NE(aside2, aside);
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_TRUE(std::filesystem::exists(aside2));
}

TEST_F(SaveStoreTest, SavesAndPrefsAreTraced) {
    platform::Trace::CaptureInMemory(true);
    SaveStore::Get().Save("ClothesList", kMap);
    SaveStore::Get().Save("Cash", 150);
    Prefs::Get().SetInt("NpcDeathCount", 4);
    Prefs::Get().SetString("PickupItemName", "M82");
    const auto lines = platform::Trace::Captured();
    platform::Trace::CaptureInMemory(false);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "save");
    EXPECT_EQ(lines[0]["key"], "ClothesList");
    // A map is traced as an array of [key, value] pairs in key order, not as a JSON object.
    EXPECT_EQ(lines[0]["value"], nlohmann::json::parse("[[0,3],[2,-1],[7,39]]"));
    EXPECT_EQ(lines[1]["value"], 150);
    EXPECT_EQ(lines[2]["kind"], "prefs");
    EXPECT_EQ(lines[2]["key"], "NpcDeathCount");
    EXPECT_EQ(lines[3]["value"], "M82");
}

TEST_F(SaveStoreTest, PrefsKeepIntegersAndStringsApartFromTheSaveStore) {
    Prefs& p = Prefs::Get();
    EXPECT_EQ(p.GetInt("MissionCompletedCount"), 0);
    EXPECT_EQ(p.GetString("SaveDataM82"), "");
    p.SetInt("MissionCompletedCount", 3);
    p.SetString("SaveDataM82", "M82");
    // The same key goes into the save store as a bool; if the two shared storage, the reopened
    // Prefs would no longer read 3.
    SaveStore::Get().Save("MissionCompletedCount", true);

    Prefs::CloseShared();
    Prefs& r = Prefs::Get();
    EXPECT_EQ(r.GetInt("MissionCompletedCount"), 3);
    EXPECT_EQ(r.GetString("SaveDataM82"), "M82");
    EXPECT_TRUE(r.HasKey("SaveDataM82"));
    Log::ClearCaptured();
    EXPECT_EQ(r.GetInt("SaveDataM82", 0), 0);
    EXPECT_TRUE(Log::Contains("'SaveDataM82' holds a string", LogLevel::Warning));
    EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.db")));
}

}  // namespace

namespace {

// A second connection that keeps every other one out of the file, as another copy of the game writing in
// exclusive mode does.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    ~ExclusiveLock() {
        // In exclusive locking mode COMMIT ends the transaction but keeps the lock; closing the
        // connection is what lets the file go.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

// Another process holding the file is no damage: the file stays where it is with everything in it, the run
// goes on without saving and says so, and the next start finds the progress.
TEST_F(SaveStoreTest, ALockedFileIsLeftInPlaceAndTheRunSavesNothing) {
    ASSERT_TRUE(SaveStore::Get().Save("Cash", 500));
    // Without this close the next Get would return the store that is already open and would not
    // meet the lock.
    SaveStore::CloseShared();
    {
        ExclusiveLock other(dir.File("save.db"));
        Log::ClearCaptured();
        SaveStore& s = SaveStore::Get();
        EXPECT_EQ(s.file().fault(), platform::KeyValueFile::Fault::Locked);
        EXPECT_TRUE(s.file().movedAsidePath().empty());
        EXPECT_TRUE(Log::Contains("is locked by another process", LogLevel::Error));
        EXPECT_TRUE(Log::Contains("progress will not be kept", LogLevel::Error));
        EXPECT_FALSE(Log::Contains("moved", LogLevel::Error));
        EXPECT_TRUE(s.Save("Cash", 1));  // kept for this run only
        EXPECT_EQ(s.Load("Cash", 0), 1);
        SaveStore::CloseShared();
    }
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.path().filename() != "save.db";
    EXPECT_EQ(files, 0u) << "nothing was set aside";
    // 500 and not 1: the value saved during the locked run went no further than that run.
    EXPECT_EQ(Reopen().Load("Cash", 0), 500);
}

// A folder the game may not write to is reported as a permission problem, not as damage; what the file
// holds is still shown for the run. Checked as an unprivileged user: root may write anywhere.
TEST_F(SaveStoreTest, AReadOnlyFolderIsAPermissionProblemAndTheProgressIsStillRead) {
    const std::string sub = dir.File("locked");
    std::filesystem::create_directories(sub);
    const std::string path = sub + "/save.db";
    {
        SaveStore s(path);
        ASSERT_TRUE(s.Save("Cash", 42));
    }
    // 0555 stops new files, such as a SQLite journal, from being made in the folder. The parent at
    // 0755 and the file at 0644 stay open to reading, so the child can still get to the saved 42
    // after it has changed user.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(path.c_str(), 0644);
    // Giving up root with setuid cannot be undone here, so it happens in a child. The parent keeps
    // its rights and can open the folder again afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(10);
        Log::ClearCaptured();
        // Test failures recorded in the child would not reach the parent, so the checks are packed
        // as bits into the exit status: 20 would mean 4 + 16, no permission message and the
        // progress not read.
        int code = 0;
        {
            // The block destroys the store before _exit, which runs no destructors.
            SaveStore s(path);
            if (s.file().fault() != platform::KeyValueFile::Fault::Permission) code |= 1;
            if (!s.file().movedAsidePath().empty()) code |= 2;
            if (!Log::Contains("cannot be written: permission denied", LogLevel::Error)) code |= 4;
            if (Log::Contains("damaged", LogLevel::Error)) code |= 8;
            if (s.Load("Cash", 0) != 42) code |= 16;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(sub.c_str(), 0755);
    // The folder is writable again before this check, because a failing ASSERT leaves the test at
    // once.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 wrong fault, 2 moved aside, 4 no permission message, 8 called "
                                         "damaged, 16 progress not read, 10 could not drop privileges";
    EXPECT_EQ(SaveStore(path).Load("Cash", 0), 42);
}

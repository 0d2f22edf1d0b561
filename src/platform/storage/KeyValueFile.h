#pragma once
// A typed key-value table in one SQLite file, the ground under the save store and the preferences.
// Every write is its own committed transaction (autocommit), in WAL mode with synchronous=NORMAL: a
// killed process never loses a write that returned; a power cut can lose the writes made since the
// last WAL checkpoint, but never leaves a half-written value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Stored with every value so that a read under another type is noticed.
enum class StoredType : int { Int = 1, Bool = 2, String = 3, IntMap = 4, IntGrid = 5 };

const char* StoredTypeName(StoredType t);

class KeyValueFile {
public:
    enum class Sync { Normal, Full };

    // Why the file could not be used. Only a file SQLite itself reports as damaged is renamed aside (with a
    // time stamp) and replaced by an empty one; a locked file (after kLockWaitMs), a permission problem or
    // any other fault leaves the file untouched and the run keeps its values in memory, starting from a
    // read-only copy of the file when it can still be read.
    enum class Fault { None, Damaged, Locked, Permission, Other };
    static constexpr int kLockWaitMs = 2000;

    // Opens (or creates) the file; on a fault an error naming it is logged.
    explicit KeyValueFile(std::string path, Sync sync = Sync::Normal);
    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    const std::string& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    // None when writes reach the file; otherwise why this run's values are kept in memory only.
    Fault fault() const { return fault_; }
    // Where a damaged file was moved on open; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

    struct Row {
        StoredType type;
        std::int64_t integer = 0;  // Int and Bool
        std::string text;          // String, and the encoded IntMap and IntGrid
    };
    std::optional<Row> Read(std::string_view key);
    bool Exists(std::string_view key);
    // False (and logged) when the write did not commit.
    bool WriteInteger(std::string_view key, StoredType type, std::int64_t value);
    bool WriteText(std::string_view key, StoredType type, const std::string& value);

private:
    bool Open();
    Fault OpenAndCheck(std::string& why);
    bool PrepareStatements(std::string& why);
    void OpenInMemoryCopy();
    void Close();
    void MoveAside(const std::string& why);
    bool Step(sqlite3_stmt* stmt, std::string_view key, const char* what);

    std::string path_;
    Sync sync_;
    std::string movedAside_;
    Fault fault_ = Fault::None;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform

/*
 * Stores typed values under text keys through three prepared SQLite statements, and falls back to
 * memory when the file cannot be used. The constructor runs Open, which lets OpenAndCheck open and
 * verify the file. A damaged file is renamed and the opening tried once more; other faults, or a
 * failed second try, lead to OpenInMemoryCopy. Reads and writes then go through whatever database
 * db_ holds, while fault_ remembers whether that is the file. If even the memory database fails,
 * the statements stay null and each access returns its empty or false answer.
 */
#include "platform/storage/KeyValueFile.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

const char* StoredTypeName(StoredType t) {
    switch (t) {
        case StoredType::Int:
            return "integer";
        case StoredType::Bool:
            return "boolean";
        case StoredType::String:
            return "string";
        case StoredType::IntMap:
            return "integer map";
        case StoredType::IntGrid:
            return "integer grid";
    }
    return "unknown";
}

namespace {

// Local time as 15 characters, free of separators that would be awkward in a file name.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Runs a statement that needs no parameters; a PRAGMA's first result column goes to `result`.
bool Exec(sqlite3* db, const char* sql, std::string& why, std::string* result = nullptr) {
    // On a failed prepare SQLite leaves stmt null, so the early return has nothing to finalize.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        why = std::string(sql) + ": " + sqlite3_errmsg(db);
        return false;
    }
    int rc;
    bool first = true;
    // Steps through all rows even though just the first is kept, because success is known only
    // when SQLITE_DONE arrives. A quick_check that finds trouble can return several rows; the
    // first is enough to differ from "ok".
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (result && first && sqlite3_column_text(stmt, 0)) {
            *result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        first = false;
    }
    if (rc != SQLITE_DONE) why = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

KeyValueFile::KeyValueFile(std::string path, Sync sync) : path_(std::move(path)), sync_(sync) {
    Open();
}

KeyValueFile::~KeyValueFile() {
    Close();
}

namespace {

// What stopped a file from opening, from SQLite's own answer: only Damaged sets a file aside.
KeyValueFile::Fault Classify(sqlite3* db, int rc) {
    // The low byte of an extended result code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xff gives 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return KeyValueFile::Fault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return KeyValueFile::Fault::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return KeyValueFile::Fault::Permission;
        default:
            break;
    }
    // A general failure such as SQLITE_CANTOPEN does not tell the cause, so the operating system's
    // error decides whether it was a matter of permission.
    const int err = db ? sqlite3_system_errno(db) : 0;
    if (err == EACCES || err == EPERM || err == EROFS) return KeyValueFile::Fault::Permission;
    return KeyValueFile::Fault::Other;
}

}  // namespace

// Returns true only when the file itself (or a requested in-memory store) is in use; a run on the
// fallback copy gives false with fault_ set.
bool KeyValueFile::Open() {
    std::string why;
    fault_ = OpenAndCheck(why);
    if (fault_ == Fault::None) return true;
    // A failed open can still leave a connection or some prepared statements behind, and the next
    // attempt would overwrite those pointers.
    Close();
    if (path_ == ":memory:") {
        Log::Error("cannot open an in-memory store: {}", why);
        return false;
    }
    if (fault_ == Fault::Damaged && fs::exists(path_)) {
        MoveAside(why);
        // An empty movedAside_ means the rename failed; opening again would just meet the same
        // damaged file.
        if (!movedAside_.empty()) {
            fault_ = OpenAndCheck(why);
            if (fault_ == Fault::None) return true;
            Close();
        }
    }
    // Play goes on without the file rather than not at all; the file itself is left as it is.
    switch (fault_) {
        case Fault::Locked:
            Log::Error(
                "the store {} is locked by another process ({}); it was left untouched and this run's "
                "progress will not be kept",
                path_, why);
            break;
        case Fault::Permission:
            Log::Error(
                "the store {} cannot be written: permission denied ({}); this run's progress will not be "
                "kept",
                path_, why);
            break;
        default:
            Log::Error("cannot open the store {}: {}; this run's progress will not be kept", path_, why);
            break;
    }
    OpenInMemoryCopy();
    return false;
}

// Leaves fault_ alone, so callers can still learn why the file is not in use even when the memory
// database opens well.
void KeyValueFile::OpenInMemoryCopy() {
    const std::string wanted = path_;
    // OpenAndCheck takes its target from path_, so the name is swapped for the call and put back
    // at once; messages and the read-only source below need the real one.
    path_ = ":memory:";
    std::string why;
    const bool ok = OpenAndCheck(why) == Fault::None;
    path_ = wanted;
    if (!ok) {
        Close();
        return;
    }
    // What the file holds stays visible for this run when it can still be read (a lock that lets readers
    // in, a folder without write permission); nothing is ever written back to it.
    sqlite3* source = nullptr;
    // A folder without write permission cannot hold the journal's index, so the file is read as it lies
    // (it was closed cleanly, or the copy fails its check and the run starts empty).
    const std::string uri = "file:" + path_ + (fault_ == Fault::Permission ? "?immutable=1" : "?mode=ro");
    if (fs::exists(path_) &&
        sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        // A short wait, because a locked file has already cost up to kLockWaitMs in the first
        // attempt.
        sqlite3_busy_timeout(source, 200);
        std::string check;
        // The source is checked before copying, so that a file with broken pages does not replace
        // the sound empty database.
        if (Exec(source, "PRAGMA quick_check", why, &check) && check == "ok") {
            if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", source, "main")) {
                // A page count of -1 copies the whole database in a single step.
                sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
            }
        }
    }
    sqlite3_close_v2(source);
    // The copy may lack the table (an empty or unreadable file) or hold one of another shape.
    std::string ignored;
    // This must follow the backup, which replaces the entire memory database, including the kv
    // table OpenAndCheck had created there.
    Exec(db_,
         "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
         "NULL)",
         ignored);
    // OpenAndCheck prepared these before the copy. They are finalized here because
    // PrepareStatements overwrites the pointers without freeing them, and preparing anew tests the
    // copied table's columns.
    for (sqlite3_stmt** st : {&select_, &exists_, &upsert_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    // Failure here discards the copy and opens a second, empty memory database, again with path_
    // swapped for the call.
    if (!PrepareStatements(why)) {
        Log::Error("the store {} holds a table of another shape; this run starts empty", path_);
        Close();
        path_ = ":memory:";
        const bool reopened = OpenAndCheck(why) == Fault::None;
        path_ = wanted;
        if (!reopened) Close();
    }
}

// Leaves db_ and any prepared statements in place on failure; the caller must call Close. The
// order matters: access checks come before SQLite touches the file, and the integrity check before
// the table is created.
KeyValueFile::Fault KeyValueFile::OpenAndCheck(std::string& why) {
    if (path_ != ":memory:") {
        // SQLite would open a write-protected file read-only without a word, and its journal needs the
        // folder.
        const fs::path file(path_);
        // A bare name such as "prefs.db" has no parent path, so the current folder is tested. A
        // file that does not exist yet passes the first check and needs just a writable folder.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (fs::exists(file) && ::access(path_.c_str(), R_OK | W_OK) != 0) {
            why = "the file is not writable: " + std::string(std::strerror(errno));
            return Fault::Permission;
        }
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            why = "the folder " + folder.string() + " is not writable: " + std::string(std::strerror(errno));
            return Fault::Permission;
        }
    }
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite hands back a connection even for most failed opens, so the message can be read
        // from it; a null one means it could not be allocated.
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return Classify(db_, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process's transaction is waited for this long, then the file counts as locked.
    sqlite3_busy_timeout(db_, kLockWaitMs);
    // Reads the connection's latest error, so it has to be called before any other SQLite call on
    // db_.
    const auto failed = [&] { return Classify(db_, sqlite3_extended_errcode(db_)); };
    std::string mode;
    if (!Exec(db_, "PRAGMA journal_mode=WAL", why, &mode)) return failed();
    if (mode != "wal" && path_ != ":memory:") {
        why = "the journal cannot be switched to WAL (" + mode + ")";
        return Fault::Other;
    }
    if (!Exec(db_, sync_ == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", why)) {
        return failed();
    }
    std::string check;
    if (!Exec(db_, "PRAGMA quick_check", why, &check)) return failed();
    if (check != "ok") {
        why = "integrity check failed: " + check;
        return Fault::Damaged;
    }
    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value NOT NULL)",
              why)) {
        return failed();
    }
    // The file may be sound but not ours (a table of another shape): that is no damage, so it stays.
    return PrepareStatements(why) ? Fault::None : failed();
}

// Also serves as the test of the table's shape: SQLite resolves column names while preparing, so a
// kv table without key, type or value fails here and not at the first read.
bool KeyValueFile::PrepareStatements(std::string& why) {
    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
            return true;
        why = std::string(sql) + ": " + sqlite3_errmsg(db_);
        return false;
    };
    // Stops at the first failure, so why names that statement and the later pointers stay null.
    return prepare("SELECT type, value FROM kv WHERE key = ?1", &select_) &&
           prepare("SELECT 1 FROM kv WHERE key = ?1", &exists_) &&
           prepare(
               "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_);
}

// May be called repeatedly and on a half-opened store, since finalizing null does nothing. Nulling
// the statements matters too: Read, Exists and the writers test them to see whether a store is
// open.
void KeyValueFile::Close() {
    for (sqlite3_stmt** s : {&select_, &exists_, &upsert_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueFile::MoveAside(const std::string& why) {
    const std::string base = path_ + ".corrupt-" + TimeStamp();
    std::string target = base;
    // Two moves within one second share a time stamp; the names tried are base, then base-2,
    // base-3 and so on.
    for (int n = 2; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    // The error_code form reports failure without throwing, which keeps the constructor going to
    // the in-memory fallback.
    fs::rename(path_, target, ec);
    if (ec) {
        Log::Error("the store {} is damaged ({}) and cannot be moved aside: {}", path_, why, ec.message());
        return;
    }
    // The journal files belong to the damaged file; a new file must not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    movedAside_ = target;
    Log::Error("the store {} is damaged ({}); it was moved to {} and an empty store is used", path_, why,
               target);
}

// A missing key, a failed read and a closed store all give nullopt; just the failed read is
// logged.
std::optional<KeyValueFile::Row> KeyValueFile::Read(std::string_view key) {
    if (!select_) return std::nullopt;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Row> row;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        Row r;
        r.type = static_cast<StoredType>(sqlite3_column_int(select_, 0));
        // The value column has no declared type, so the stored kind decides which field of Row is
        // filled; the other keeps its default.
        if (sqlite3_column_type(select_, 1) == SQLITE_INTEGER) {
            r.integer = sqlite3_column_int64(select_, 1);
        } else if (const unsigned char* t = sqlite3_column_text(select_, 1)) {
            // The byte count is taken after sqlite3_column_text, which may convert the value, and
            // it preserves text containing zero bytes.
            r.text.assign(reinterpret_cast<const char*>(t),
                          static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
        }
        row = std::move(r);
    } else if (rc != SQLITE_DONE) {
        Log::Error("reading '{}' from {} failed: {}", key, path_, sqlite3_errmsg(db_));
    }
    // Without the reset the statement would keep its read transaction open and refuse new bindings
    // on the next call.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return row;
}

bool KeyValueFile::Exists(std::string_view key) {
    if (!exists_) return false;
    sqlite3_bind_text(exists_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(exists_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error("looking up '{}' in {} failed: {}", key, path_, sqlite3_errmsg(db_));
    }
    sqlite3_reset(exists_);
    sqlite3_clear_bindings(exists_);
    return rc == SQLITE_ROW;
}

// Finishes a write whose parameters are already bound. Outside an explicit transaction SQLITE_DONE
// means the row is committed. The error text is read before the reset, and the statement is left
// ready for the next write on either outcome.
bool KeyValueFile::Step(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) Log::Error("{} '{}' in {} failed: {}", what, key, path_, sqlite3_errmsg(db_));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

// Replaces both type and value of an existing key, so a key may change its type.
bool KeyValueFile::WriteInteger(std::string_view key, StoredType type, std::int64_t value) {
    if (!upsert_) {
        Log::Error("saving '{}' failed: no store is open", key);
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    sqlite3_bind_int64(upsert_, 3, value);
    return Step(upsert_, key, "saving");
}

bool KeyValueFile::WriteText(std::string_view key, StoredType type, const std::string& value) {
    if (!upsert_) {
        Log::Error("saving '{}' failed: no store is open", key);
        return false;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so neither view needs a terminating zero or
    // has to outlive the call.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return Step(upsert_, key, "saving");
}

}  // namespace platform

#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsSalvage.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;
using SteadyTime = std::chrono::steady_clock::time_point;

enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// While writes fail, what waits in memory is written again at most this often.
constexpr std::chrono::seconds kBacklogRetryInterval{1};

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    fs::path file;
    ValueMap values; // what the file holds, and what failed writes left in memory
    // Keys whose value in memory is not (yet) in the file, and whether a DeleteAll is still to be made.
    KeySet unsaved;
    bool unsavedClear = false;
    std::optional<PrefsProblem> problem;
    // When the waiting keys were last tried while writes failed.
    std::optional<SteadyTime> lastBacklogTry;

    // The open scope: its thread, its depth, the keys it changed (and whether it emptied the store),
    // and the writers to run before it commits.
    std::thread::id scopeOwner;
    int scopeDepth = 0;
    KeySet scoped;
    bool scopedClear = false;
    std::vector<std::pair<const void*, std::function<void()>>> deferred;

    std::uint64_t commits = 0;
    std::uint64_t killBefore = 0;
};

Store& State()
{
    static Store store;
    return store;
}

bool InScope(const Store& store) { return store.scopeDepth > 0 && store.scopeOwner == std::this_thread::get_id(); }

/// The primary result code says whether the file itself is broken (as opposed to the disk or the folder).
bool IsDamage(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string ErrorOf(sqlite3* db, int rc)
{
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        return sqlite3_errmsg(db);
    }
    return sqlite3_errstr(rc);
}

int Exec(sqlite3* db, const char* sql, std::string& error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc;
}

void CloseDb(sqlite3*& db)
{
    if (db != nullptr) {
        sqlite3_close(db);
        db = nullptr;
    }
}

// The file a chain of symbolic links ends at (the path itself when it is none).
fs::path Resolved(const fs::path& file)
{
    fs::path path = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) {
            break;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.lexically_normal();
}

// Opens a writable connection set up for the store; SQLITE_OK or the failing result code.
int ConnectWritable(const fs::path& file, sqlite3*& db, std::string& error)
{
    db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        CloseDb(db);
        return rc;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps each committed set in the log at once; NORMAL sync is enough for a killed process,
    // because committed pages are in the operating system's hands before the call returns.
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL;", error)) != SQLITE_OK ||
        (rc = Exec(db, "PRAGMA synchronous=NORMAL;", error)) != SQLITE_OK ||
        (rc =
             Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
                  error)) != SQLITE_OK) {
        CloseDb(db);
        return rc;
    }
    return SQLITE_OK;
}

// Opens a connection that only reads: plainly, or, when the log's shared memory cannot be made (a
// read-only folder), as an unchanging file.
int ConnectReadOnly(const fs::path& file, sqlite3*& db, std::string& error)
{
    db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && !IsDamage(rc)) {
        CloseDb(db);
        char* uri = sqlite3_mprintf("file:%q?immutable=1", file.c_str());
        rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_free(uri);
    }
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        CloseDb(db);
    }
    return rc;
}

// Reads every row it can into values; on a failure what was read stays there.
int LoadValues(sqlite3* db, ValueMap& values, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string key(keyText != nullptr ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (static_cast<ValueType>(sqlite3_column_int(statement, 1))) {
        case ValueType::Int: values[key] = static_cast<int>(sqlite3_column_int64(statement, 2)); break;
        case ValueType::Float: values[key] = static_cast<float>(sqlite3_column_double(statement, 2)); break;
        case ValueType::String: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            values[key] =
                std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
            break;
        }
        }
    }
    if (rc != SQLITE_DONE) {
        error = ErrorOf(db, rc);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's quick check of every page; SQLITE_CORRUPT (with its first finding) when a page is damaged.
int QuickCheck(sqlite3* db, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        return rc;
    }
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string finding = text != nullptr ? text : "";
        rc = finding == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        if (rc != SQLITE_OK) {
            error = "damaged: " + finding;
        }
    } else {
        error = ErrorOf(db, rc);
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// The old file and its log go aside under one suffix; returns the new name of the main file, or ""
// when it could not be moved.
fs::path MoveAside(const fs::path& link)
{
    const fs::path file = Resolved(link);
    const std::string suffix = ".corrupt-" + std::to_string(Clock::UnixSeconds());
    fs::path movedTo;
    for (const char* extra : {"", "-wal", "-shm"}) {
        fs::path from = file;
        from += extra;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) {
            continue;
        }
        fs::path to = file;
        to += suffix;
        to += extra;
        fs::rename(from, to, ec);
        if (ec) {
            fs::remove(from, ec);
        } else if (*extra == '\0') {
            movedTo = to;
        }
    }
    return movedTo;
}

// What stands at the store's path (or at its log's) and is neither a file nor a link to one, or to a
// file still to be made, goes aside under a ".corrupt-" suffix, so that a fresh store can be made. The
// problem to raise when something was moved.
std::optional<PrefsProblem> MoveNonFileAside(const fs::path& file)
{
    const std::string suffix = ".corrupt-" + std::to_string(Clock::UnixSeconds());
    std::optional<PrefsProblem> problem;
    for (const char* extra : {"", "-wal", "-shm"}) {
        fs::path at = file;
        at += extra;
        std::error_code ec;
        const fs::file_status status = fs::status(at, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) {
            continue;
        }
        // A link to a folder goes aside itself: the folder it names is not the store's to move.
        const std::string what = fs::is_directory(status) ? "a folder" : "no file";
        fs::path to = at;
        to += suffix;
        fs::rename(at, to, ec);
        if (ec) {
            Log::Error("PlayerPrefs: " + at.string() + " is " + what + ", not a store, and cannot be moved aside (" +
                       ec.message() + ")");
            continue;
        }
        Log::Warning("PlayerPrefs: " + at.string() + " is " + what + ", not a store; it is moved aside to " +
                     to.string() + " and a fresh store begins");
        if (!problem) {
            problem = PrefsProblem{};
            problem->kind = PrefsProblem::Kind::Damaged;
            problem->file = file;
            problem->reason = at.string() + " is " + what;
            problem->movedTo = to;
        }
    }
    return problem;
}

int BindAndStep(sqlite3* db, const char* sql, std::string_view key, const Value* value)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // An empty key is a key like any other: bind it, or the statement would compare with NULL.
    if (sqlite3_bind_parameter_count(statement) >= 1) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    if (value != nullptr) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Int));
            sqlite3_bind_int64(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Float));
            sqlite3_bind_double(statement, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::String));
            sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1;";

// Brings one key of the file in line with memory.
int StoreKey(Store& store, std::string_view key)
{
    const auto it = store.values.find(key);
    return it == store.values.end() ? BindAndStep(store.db, kDelete, key, nullptr)
                                    : BindAndStep(store.db, kUpsert, key, &it->second);
}

// One commit: the keys' values in memory, or, with clear, the whole table emptied and written from
// memory; all or nothing. Every commit of the process is counted here.
int WriteUnit(Store& store, bool clear, const KeySet& keys, std::string& error)
{
    if (store.killBefore != 0 && store.commits + 1 == store.killBefore) {
        ::kill(::getpid(), SIGKILL);
    }
    ++store.commits;
    if (!clear && keys.size() == 1) {
        const int rc = StoreKey(store, *keys.begin());
        if (rc != SQLITE_OK) {
            error = ErrorOf(store.db, rc);
        }
        return rc;
    }
    int rc = Exec(store.db, "BEGIN IMMEDIATE;", error);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (clear) {
        rc = BindAndStep(store.db, "DELETE FROM prefs;", {}, nullptr);
        for (auto it = store.values.begin(); rc == SQLITE_OK && it != store.values.end(); ++it) {
            rc = BindAndStep(store.db, kUpsert, it->first, &it->second);
        }
    } else {
        for (auto it = keys.begin(); rc == SQLITE_OK && it != keys.end(); ++it) {
            rc = StoreKey(store, *it);
        }
    }
    if (rc == SQLITE_OK) {
        rc = Exec(store.db, "COMMIT;", error);
    }
    if (rc != SQLITE_OK) {
        if (error.empty()) {
            error = ErrorOf(store.db, rc);
        }
        std::string ignored;
        Exec(store.db, "ROLLBACK;", ignored);
    }
    return rc;
}

void MarkUnsaved(Store& store, bool clear, const KeySet& keys)
{
    if (clear) {
        store.unsaved.clear();
        store.unsavedClear = true;
    } else {
        store.unsaved.insert(keys.begin(), keys.end());
    }
}

void BacklogWritten(Store& store)
{
    store.unsaved.clear();
    store.unsavedClear = false;
    store.lastBacklogTry.reset();
    if (store.problem && store.problem->kind == PrefsProblem::Kind::WriteFailed) {
        Log::Info("PlayerPrefs: writes to " + store.file.string() + " succeed again");
        store.problem.reset();
    }
}

// A fresh file holding every value in memory; SQLITE_OK when it is made and filled.
int WriteFreshFile(Store& store, std::string& error)
{
    int rc = ConnectWritable(store.file, store.db, error);
    if (rc != SQLITE_OK) {
        return rc;
    }
    store.unsaved.clear();
    store.unsavedClear = true;
    rc = WriteUnit(store, true, {}, error);
    if (rc == SQLITE_OK) {
        store.unsavedClear = false;
    }
    return rc;
}

// Every row of the damaged file that SQLite could not hand over, read page by page; how many were added.
std::size_t SalvageInto(Store& store)
{
    std::size_t added = 0;
    for (prefs_detail::SalvagedRow& row : prefs_detail::SalvageRows(Resolved(store.file))) {
        if (store.values.find(row.key) != store.values.end()) {
            continue; // SQLite's own reading of the row stands
        }
        switch (row.type) {
        case 0: store.values[row.key] = static_cast<int>(row.intValue); break;
        case 1: store.values[row.key] = static_cast<float>(row.floatValue); break;
        default: store.values[row.key] = std::move(row.text); break;
        }
        ++added;
    }
    return added;
}

// The file is damaged: it goes aside and a fresh one gets everything in memory (at open, first every row
// that still reads on its pages). The problem to raise.
std::optional<PrefsProblem> ReplaceDamagedFile(Store& store, const std::string& reason, bool salvage)
{
    if (salvage) {
        SalvageInto(store);
    }
    CloseDb(store.db);
    PrefsProblem problem;
    problem.kind = PrefsProblem::Kind::Damaged;
    problem.file = store.file;
    problem.reason = reason;
    problem.keysKept = store.values.size();
    problem.movedTo = MoveAside(store.file);
    std::error_code ec;
    const bool gone = !fs::exists(fs::symlink_status(Resolved(store.file), ec));
    std::string error;
    if (!gone || WriteFreshFile(store, error) != SQLITE_OK) {
        CloseDb(store.db);
        problem.reason += !gone ? "; it cannot be moved aside" : "; no fresh file: " + error;
        problem.reason += ", so values set live in memory only";
        Log::Error("PlayerPrefs: the store " + store.file.string() + " is damaged (" + problem.reason + ")");
    } else {
        const std::string where =
            problem.movedTo.empty() ? std::string("removed") : "moved aside to " + problem.movedTo.string();
        Log::Warning("PlayerPrefs: the store " + store.file.string() + " was damaged (" + reason + "); it is " + where +
                     " and " + std::to_string(problem.keysKept) + " keys that could still be read are kept");
    }
    store.problem = problem;
    return problem;
}

// Why a file that cannot be written is so, in words a player's log can use.
std::string WhyUnwritable(const fs::path& file, const std::string& sqliteError)
{
    std::error_code ec;
    if (fs::is_symlink(file, ec) && !fs::exists(file, ec)) {
        const fs::path target = Resolved(file);
        std::string reason = "it is a symbolic link to " + target.string() + ", which does not exist";
        if (!fs::is_directory(target.parent_path(), ec)) {
            reason += " in a folder that does not exist";
        }
        return reason;
    }
    const fs::path folder = Resolved(file).parent_path();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        return "the folder " + folder.string() + " is read-only";
    }
    return sqliteError;
}

// Writes one unit (the key of a set, or the keys of a scope) to the file and, while writes work,
// whatever failed before along with it, all or nothing; true when the unit is in the file. While writes
// fail, the unit is tried alone, so a set costs the same however much waits; once it goes through,
// what waited follows (at most once a second while that still fails). Runs under the lock and hands
// back a problem that starts here.
bool CommitUnit(Store& store, bool clear, const KeySet& keys, std::optional<PrefsProblem>& raise)
{
    if (store.db == nullptr) {
        if (!store.file.empty()) {
            MarkUnsaved(store, clear, keys);
        }
        return false;
    }
    const bool failing = store.problem && store.problem->kind == PrefsProblem::Kind::WriteFailed;
    const bool backlog = store.unsavedClear || !store.unsaved.empty();
    std::string error;
    int rc = SQLITE_OK;
    if (!failing || !backlog) {
        KeySet all = store.unsaved;
        all.insert(keys.begin(), keys.end());
        rc = WriteUnit(store, clear || store.unsavedClear, all, error);
        if (rc == SQLITE_OK) {
            BacklogWritten(store);
            return true;
        }
    } else {
        rc = WriteUnit(store, clear, keys, error);
        if (rc == SQLITE_OK) {
            const SteadyTime now = std::chrono::steady_clock::now();
            if (!store.lastBacklogTry || now - *store.lastBacklogTry >= kBacklogRetryInterval) {
                std::string backlogError;
                if (WriteUnit(store, store.unsavedClear, store.unsaved, backlogError) == SQLITE_OK) {
                    BacklogWritten(store);
                } else {
                    store.lastBacklogTry = now;
                }
            }
            return true;
        }
    }
    MarkUnsaved(store, clear, keys);
    if (failing) {
        return false; // the problem is known and reported; the page check ran when it started
    }
    if (!IsDamage(rc)) {
        std::string check;
        if (IsDamage(QuickCheck(store.db, check))) {
            rc = SQLITE_CORRUPT;
            error = check;
        }
    }
    if (IsDamage(rc)) {
        raise = ReplaceDamagedFile(store, error, false);
        if (store.db != nullptr) {
            return true;
        }
    }
    if (!store.problem || store.problem->kind != PrefsProblem::Kind::WriteFailed) {
        PrefsProblem problem;
        problem.kind = PrefsProblem::Kind::WriteFailed;
        problem.file = store.file;
        problem.reason = error;
        Log::Warning("PlayerPrefs: cannot write " + store.file.string() + " (" + error +
                     "); values are kept in memory and written once a set succeeds again");
        store.problem = problem;
        raise = problem;
    }
    return false;
}

// Applies a change of one key (or, with clearAll, of every key) made in memory: inside the caller's
// scope it waits for the scope's commit, else it is committed now.
bool Change(Store& store, std::string_view key, bool clearAll, std::optional<PrefsProblem>& raise)
{
    if (InScope(store)) {
        if (clearAll) {
            store.scoped.clear();
            store.scopedClear = true;
        } else {
            store.scoped.insert(std::string(key));
        }
        return store.db != nullptr;
    }
    KeySet keys;
    if (!clearAll) {
        keys.insert(std::string(key));
    }
    return CommitUnit(store, clearAll, keys, raise);
}

template <class Fn>
auto Locked(Fn&& fn)
{
    Store& store = State();
    std::optional<PrefsProblem> raise;
    auto result = [&] {
        const std::lock_guard lock(store.mutex);
        return fn(store, raise);
    }();
    if (raise) {
        PlayerPrefs::Problem().Invoke(*raise);
    }
    return result;
}

bool Set(std::string_view key, Value value)
{
    return Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        store.values[std::string(key)] = std::move(value);
        return Change(store, key, false, raise);
    });
}

} // namespace

Event<const PrefsProblem&>& PlayerPrefs::Problem()
{
    static Event<const PrefsProblem&> event;
    return event;
}

std::optional<PrefsProblem> PlayerPrefs::CurrentProblem()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.problem;
}

bool PlayerPrefs::Open(const std::filesystem::path& file)
{
    return Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        CloseDb(store.db);
        store.file = file;
        store.values.clear();
        store.unsaved.clear();
        store.unsavedClear = false;
        store.problem.reset();
        store.lastBacklogTry.reset();
        store.scoped.clear();
        store.scopedClear = false;
        std::error_code ec;
        if (file.has_parent_path()) {
            fs::create_directories(file.parent_path(), ec);
        }

        // A folder (or a pipe, or a link to one) where the file belongs goes aside like a damaged file.
        std::optional<PrefsProblem> notAFile = MoveNonFileAside(file);
        const fs::path target = Resolved(file);
        const bool existed = fs::exists(fs::symlink_status(target, ec));
        const bool empty = existed && fs::is_regular_file(target, ec) && fs::file_size(target, ec) == 0;

        std::string error;
        int rc = ConnectWritable(file, store.db, error);
        if (rc == SQLITE_OK) {
            rc = LoadValues(store.db, store.values, error);
        }
        if (rc == SQLITE_OK) {
            rc = QuickCheck(store.db, error);
        }
        if (rc == SQLITE_OK) {
            if (notAFile) {
                raise = notAFile;
                store.problem = notAFile;
            } else if (store.values.empty() && (!existed || empty)) {
                // Nothing to read: a first start, or a store that was deleted or cut to nothing.
                const std::string line = "PlayerPrefs: " + std::string(existed ? "the store " : "no store ") +
                                         file.string() + (existed ? " is empty (0 bytes)" : " exists") +
                                         "; a fresh profile begins";
                if (existed) {
                    Log::Warning(line);
                } else {
                    Log::Info(line);
                }
            }
            return true;
        }
        if (IsDamage(rc)) {
            raise = ReplaceDamagedFile(store, error, true);
            return store.db != nullptr;
        }

        // The file cannot be written here: read what it holds, and say why values will not stay.
        CloseDb(store.db);
        store.values.clear();
        const std::string why = WhyUnwritable(file, error);
        std::string readError;
        sqlite3* reader = nullptr;
        if (fs::exists(file, ec) && ConnectReadOnly(file, reader, readError) == SQLITE_OK) {
            LoadValues(reader, store.values, readError);
        }
        CloseDb(reader);
        PrefsProblem problem;
        problem.kind = PrefsProblem::Kind::ReadOnly;
        problem.file = file;
        problem.reason = why;
        Log::Error("PlayerPrefs: cannot write " + file.string() + " (" + why + "); " +
                   std::to_string(store.values.size()) + " keys were read and values set live for this run only");
        store.problem = problem;
        raise = problem;
        return false;
    });
}

void PlayerPrefs::Close()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    CloseDb(store.db);
    store.file.clear();
    store.values.clear();
    store.unsaved.clear();
    store.unsavedClear = false;
    store.problem.reset();
    store.lastBacklogTry.reset();
    store.scoped.clear();
    store.scopedClear = false;
}

bool PlayerPrefs::IsOpen()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.db != nullptr;
}

std::filesystem::path PlayerPrefs::File()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.db != nullptr ? store.file : fs::path();
}

bool PlayerPrefs::SetInt(std::string_view key, int value) { return Set(key, Value(value)); }

bool PlayerPrefs::SetFloat(std::string_view key, float value)
{
    if (std::isnan(value)) {
        // SQLite would store NULL, which reads back as 0 after a reopen: refuse it the same way in both.
        Log::Warning("PlayerPrefs: \"" + std::string(key) + "\" is not set to NaN; it keeps its value");
        return false;
    }
    return Set(key, Value(value));
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    return Set(key, Value(std::string(value)));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    const int* value = it == store.values.end() ? nullptr : std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    const float* value = it == store.values.end() ? nullptr : std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    const std::string* value = it == store.values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

bool PlayerPrefs::DeleteKey(std::string_view key)
{
    return Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        const auto it = store.values.find(key);
        if (it != store.values.end()) {
            store.values.erase(it);
        }
        return Change(store, key, false, raise);
    });
}

bool PlayerPrefs::DeleteAll()
{
    return Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        store.values.clear();
        return Change(store, {}, true, raise);
    });
}

void PlayerPrefs::Save()
{
    Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        if (store.db == nullptr) {
            return false;
        }
        if ((store.unsavedClear || !store.unsaved.empty()) && !InScope(store)) {
            const SteadyTime now = std::chrono::steady_clock::now();
            const bool failing = store.problem && store.problem->kind == PrefsProblem::Kind::WriteFailed;
            if (failing && store.lastBacklogTry && now - *store.lastBacklogTry < kBacklogRetryInterval) {
                return false;
            }
            std::string error;
            if (WriteUnit(store, store.unsavedClear, store.unsaved, error) != SQLITE_OK) {
                store.lastBacklogTry = now;
                if (!failing) {
                    // Met here first: the same report as a failed set.
                    return CommitUnit(store, false, {}, raise);
                }
                return false;
            }
            BacklogWritten(store);
        }
        sqlite3_wal_checkpoint_v2(store.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return true;
    });
}

std::optional<PlayerPrefsType> PlayerPrefs::TypeOf(std::string_view key)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) {
        return std::nullopt;
    }
    if (std::holds_alternative<int>(it->second)) {
        return PlayerPrefsType::Int;
    }
    return std::holds_alternative<float>(it->second) ? PlayerPrefsType::Float : PlayerPrefsType::String;
}

std::uint64_t PlayerPrefs::CommitCount()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.commits;
}

void PlayerPrefs::KillBeforeCommit(std::uint64_t n)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    store.killBefore = n;
}

// ----- PrefsTransaction -----

PrefsTransaction::PrefsTransaction()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    if (store.scopeDepth == 0) {
        store.scopeOwner = std::this_thread::get_id();
        store.scoped.clear();
        store.scopedClear = false;
    } else if (store.scopeOwner != std::this_thread::get_id()) {
        return;
    }
    ++store.scopeDepth;
    m_Joined = true;
}

PrefsTransaction::~PrefsTransaction()
{
    if (!m_Joined) {
        return;
    }
    Store& store = State();
    {
        const std::lock_guard lock(store.mutex);
        if (store.scopeDepth > 1) {
            --store.scopeDepth;
            return;
        }
    }
    // The outermost scope: the deferred writers set their keys (still inside it), then one commit.
    for (;;) {
        std::function<void()> writer;
        {
            const std::lock_guard lock(store.mutex);
            if (store.deferred.empty()) {
                break;
            }
            writer = std::move(store.deferred.front().second);
            store.deferred.erase(store.deferred.begin());
        }
        if (writer) {
            try {
                writer();
            } catch (const std::exception& e) {
                Log::Error(std::string("PlayerPrefs: a deferred write failed: ") + e.what());
            }
        }
    }
    Locked([&](Store& locked, std::optional<PrefsProblem>& raise) {
        locked.scopeDepth = 0;
        const bool clear = locked.scopedClear;
        const KeySet keys = std::move(locked.scoped);
        locked.scoped.clear();
        locked.scopedClear = false;
        if (!clear && keys.empty()) {
            return true;
        }
        return CommitUnit(locked, clear, keys, raise);
    });
}

bool PrefsTransaction::Active()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return InScope(store);
}

bool PrefsTransaction::Defer(const void* tag, std::function<void()> writer)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    if (!InScope(store)) {
        return false;
    }
    const auto same = [tag](const auto& entry) { return entry.first == tag; };
    if (std::none_of(store.deferred.begin(), store.deferred.end(), same)) {
        store.deferred.emplace_back(tag, std::move(writer));
    }
    return true;
}

} // namespace engine

namespace engine {

std::string_view EnumName(PlayerPrefsType type)
{
    switch (type) {
    case PlayerPrefsType::Int: return "int";
    case PlayerPrefsType::Float: return "float";
    case PlayerPrefsType::String: return "string";
    }
    return "int";
}

std::vector<PlayerPrefsEntry> PlayerPrefsEntries()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    std::vector<PlayerPrefsEntry> entries;
    entries.reserve(store.values.size());
    // The map is ordered by key already.
    for (const auto& [key, value] : store.values) {
        PlayerPrefsEntry entry;
        entry.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            entry.type = PlayerPrefsType::Int;
            entry.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry.type = PlayerPrefsType::Float;
            entry.floatValue = *f;
        } else {
            entry.type = PlayerPrefsType::String;
            entry.stringValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace engine

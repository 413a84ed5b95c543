/*
 * Carries changes already made in store.values to the SQLite file and keeps account of what has
 * not got there. Change either notes a key for the open scope or hands it to CommitUnit, which
 * decides how much to write and has WriteUnit do it as one commit. Values are looked up in memory
 * at write time, so the key sets hold names only, and a name without a value means a delete. What
 * fails waits in unsaved and unsavedClear; a damaged file gives way to one filled from memory.
 * Nothing here locks the mutex, so callers must hold it.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsSalvage.h"

#include <unistd.h>

#include <csignal>
#include <system_error>

namespace engine::prefs_detail {

namespace {

namespace fs = std::filesystem;

// Runs one statement to its end. A null value binds the key alone, as a delete needs; the clearing
// DELETE has no parameters at all, which the count below allows for.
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
    // SQLITE_DONE is success for a statement that returns no rows; it becomes SQLITE_OK so that
    // callers have one code to compare with.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The numbered parameters match the positions BindAndStep binds: key, type, value.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1;";

// Brings one key of the file in line with memory.
int StoreKey(Store& store, std::string_view key)
{
    // A key set and then deleted within one scope is simply absent here, so only its final state
    // reaches the file.
    const auto it = store.values.find(key);
    return it == store.values.end() ? BindAndStep(store.db, kDelete, key, nullptr)
                                    : BindAndStep(store.db, kUpsert, key, &it->second);
}

void MarkUnsaved(Store& store, bool clear, const KeySet& keys)
{
    if (clear) {
        // A pending clear rewrites the table from memory, which covers the keys noted so far, so
        // their names can go.
        store.unsaved.clear();
        store.unsavedClear = true;
    } else {
        store.unsaved.insert(keys.begin(), keys.end());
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
    // Set before the write, so that if it fails the whole of memory counts as still to be written.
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
        // Memory may also hold newer values than the damaged pages do, so a key that is present is
        // never overwritten.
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

} // namespace

Store& State()
{
    // Built on the first call, and later calls from any thread get the same object.
    static Store store;
    return store;
}

int WriteUnit(Store& store, bool clear, const KeySet& keys, std::string& error)
{
    // With killBefore at 3 the process ends itself after two counted commits, just before the
    // third; 0 turns this off.
    if (store.killBefore != 0 && store.commits + 1 == store.killBefore) {
        ::kill(::getpid(), SIGKILL);
    }
    // Counts attempts, so a commit that fails is included.
    ++store.commits;
    // A single statement is a transaction of its own in SQLite, so one key needs no BEGIN and
    // COMMIT around it.
    if (!clear && keys.size() == 1) {
        const int rc = StoreKey(store, *keys.begin());
        if (rc != SQLITE_OK) {
            error = ErrorOf(store.db, rc);
        }
        return rc;
    }
    // IMMEDIATE takes the write lock at the start, so a store locked by another writer fails here,
    // before any row is touched.
    int rc = Exec(store.db, "BEGIN IMMEDIATE;", error);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (clear) {
        rc = BindAndStep(store.db, "DELETE FROM prefs;", {}, nullptr);
        // The table is filled again from memory inside the same transaction, as values set since
        // the clear must survive it.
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
        // BindAndStep leaves no message, so it is fetched here, before the ROLLBACK below replaces
        // the connection's last result.
        if (error.empty()) {
            error = ErrorOf(store.db, rc);
        }
        std::string ignored;
        // Its outcome does not matter: SQLite may already have rolled back by itself, and rc has
        // to stay the first failure.
        Exec(store.db, "ROLLBACK;", ignored);
    }
    return rc;
}

void BacklogWritten(Store& store)
{
    store.unsaved.clear();
    store.unsavedClear = false;
    store.lastBacklogTry.reset();
    // Only a write failure ends here; a recorded problem of another kind stays.
    if (store.problem && store.problem->kind == PrefsProblem::Kind::WriteFailed) {
        Log::Info("PlayerPrefs: writes to " + store.file.string() + " succeed again");
        store.problem.reset();
    }
}

std::optional<PrefsProblem> ReplaceDamagedFile(Store& store, const std::string& reason, bool salvage)
{
    if (salvage) {
        // Has to come before the move, since it reads the file at its old place.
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
    // The path itself is looked at again, because an empty movedTo does not tell whether the old
    // file still stands there.
    const bool gone = !fs::exists(fs::symlink_status(Resolved(store.file), ec));
    std::string error;
    // The order matters: while the damaged file is still in place, no fresh store is opened on top
    // of it.
    if (!gone || WriteFreshFile(store, error) != SQLITE_OK) {
        // Leaves db null, which CommitUnit takes as the sign to keep changes in memory only.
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

bool CommitUnit(Store& store, bool clear, const KeySet& keys, std::optional<PrefsProblem>& raise)
{
    if (store.db == nullptr) {
        // With no file path there is nothing to catch up with later, so nothing is noted.
        if (!store.file.empty()) {
            MarkUnsaved(store, clear, keys);
        }
        return false;
    }
    const bool failing = store.problem && store.problem->kind == PrefsProblem::Kind::WriteFailed;
    const bool backlog = store.unsavedClear || !store.unsaved.empty();
    std::string error;
    int rc = SQLITE_OK;
    // In normal running, whatever waits joins the new unit in one commit, and a waiting clear
    // turns that commit into a full rewrite.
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
            // The time is noted only when a retry fails. After a failed retry at 0 s, a set at 0.4
            // s writes just its own key, and one at 1 s tries the backlog again.
            if (!store.lastBacklogTry || now - *store.lastBacklogTry >= kBacklogRetryInterval) {
                std::string backlogError;
                if (WriteUnit(store, store.unsavedClear, store.unsaved, backlogError) == SQLITE_OK) {
                    BacklogWritten(store);
                } else {
                    store.lastBacklogTry = now;
                }
            }
            // The unit itself is in the file, so the answer is true even when the backlog failed
            // again.
            return true;
        }
    }
    MarkUnsaved(store, clear, keys);
    if (failing) {
        return false; // the problem is known and reported; the page check ran when it started
    }
    // A write can fail with a code that does not name damage, so the pages are checked before it
    // is put down to the disk or the folder.
    if (!IsDamage(rc)) {
        std::string check;
        if (IsDamage(QuickCheck(store.db, check))) {
            rc = SQLITE_CORRUPT;
            error = check;
        }
    }
    if (IsDamage(rc)) {
        // No salvage is needed here, as memory already holds the values, this unit's included.
        raise = ReplaceDamagedFile(store, error, false);
        if (store.db != nullptr) {
            // The fresh file was filled from memory, so the unit that failed is now stored.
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

bool Change(Store& store, std::string_view key, bool clearAll, std::optional<PrefsProblem>& raise)
{
    // Changes from a thread other than the scope's owner do not wait for the scope; they go on to
    // CommitUnit at once.
    if (InScope(store)) {
        if (clearAll) {
            // Names noted before the clear are covered by the full rewrite; later ones are added
            // again beside the flag.
            store.scoped.clear();
            store.scopedClear = true;
        } else {
            store.scoped.insert(std::string(key));
        }
        // Says only that a file is open, since nothing is written until the scope commits.
        return store.db != nullptr;
    }
    KeySet keys;
    if (!clearAll) {
        keys.insert(std::string(key));
    }
    return CommitUnit(store, clearAll, keys, raise);
}

} // namespace engine::prefs_detail

/*
 * Keeps the preferences as a map in memory and mirrors changes into an SQLite file. The readers
 * look at the map alone, under the store's mutex; sets and deletes alter the map first and then
 * pass the key to Change, whose result says whether the file took it. Open has to come first for
 * anything to reach a file: it fills the map from the table, replaces a damaged file, or falls
 * back to values in memory. Save tries the unsaved keys again and then checkpoints the log.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using namespace prefs_detail;

namespace {

namespace fs = std::filesystem;

// The map takes the value before the file is tried, so the value can be read for this run even
// when the commit fails. The assignment also replaces a value of another type: after SetInt on a
// key that held a text, GetString on it gives the default.
bool Set(std::string_view key, Value value)
{
    return Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        store.values[std::string(key)] = std::move(value);
        return Change(store, key, false, raise);
    });
}

} // namespace

// The event is built on first use, so a listener can subscribe during static initialisation. The
// store's mutex is not taken here.
Event<const PrefsProblem&>& PlayerPrefs::Problem()
{
    static Event<const PrefsProblem&> event;
    return event;
}

// The problem is copied under the lock, so the caller can keep the copy while another thread's
// Open or Close resets the stored one.
std::optional<PrefsProblem> PlayerPrefs::CurrentProblem()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.problem;
}

bool PlayerPrefs::Open(const std::filesystem::path& file)
{
    return Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        // What an earlier Open left is dropped first, unsaved and scoped records included, so that
        // nothing meant for one file is written into the next.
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
        // The file is examined before ConnectWritable, which creates a missing one. Afterwards a
        // first start or a file of 0 bytes would look the same as a sound store that holds no
        // keys.
        const fs::path target = Resolved(file);
        const bool existed = fs::exists(fs::symlink_status(target, ec));
        const bool empty = existed && fs::is_regular_file(target, ec) && fs::file_size(target, ec) == 0;

        std::string error;
        int rc = ConnectWritable(file, store.db, error);
        // Each step runs only when the one before it gave SQLITE_OK, so rc and error describe the
        // first failure when the branches below choose what to do.
        if (rc == SQLITE_OK) {
            rc = LoadValues(store.db, store.values, error);
        }
        // The rows can load in full while another page of the file is broken, so the structure is
        // checked before the file is accepted.
        if (rc == SQLITE_OK) {
            rc = QuickCheck(store.db, error);
        }
        if (rc == SQLITE_OK) {
            // Something moved aside is raised even though the open succeeded, and it stays the
            // current problem while Open returns true.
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
        // Only damage leads to a replacement file. A failure such as a folder without write
        // permission would stop a fresh file as well, so it goes on to the read-only path below.
        if (IsDamage(rc)) {
            raise = ReplaceDamagedFile(store, error, true);
            return store.db != nullptr;
        }

        // The file cannot be written here: read what it holds, and say why values will not stay.
        CloseDb(store.db);
        // LoadValues may have added some rows before a later step failed, so the second reading
        // starts from an empty map.
        store.values.clear();
        const std::string why = WhyUnwritable(file, error);
        std::string readError;
        sqlite3* reader = nullptr;
        // The reader is a separate connection and store.db stays null, which is why IsOpen gives
        // false after this path. Rows read before a failure stay in the map, so the result of
        // LoadValues is not needed.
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

// Unsaved values are dropped here, not written; a caller who wants them tried again calls Save
// first. The commit count and the number set by KillBeforeCommit survive a Close.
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

// The connection decides, not the stored path: after a read-only Open store.file is set but
// store.db is null, so the result is an empty path.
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

// A missing key and a key of another type both end as a null pointer, and nothing is converted:
// with 3.0f stored, GetInt(key, 7) gives 7.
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

// The text is returned as a copy, because another thread may change or erase the map's string once
// the lock is released.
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

// An absent key still goes to Change, so the result tells about the file and not whether the key
// existed.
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
        // The flag that Set and DeleteKey pass as false is true here: the change clears the whole
        // store instead of touching one key.
        return Change(store, {}, true, raise);
    });
}

// Works in two steps, the backlog of failed writes and then the checkpoint. A backlog that cannot
// be written ends the call before the checkpoint.
void PlayerPrefs::Save()
{
    Locked([&](Store& store, std::optional<PrefsProblem>& raise) {
        if (store.db == nullptr) {
            return false;
        }
        // Inside a scope the backlog waits, but the checkpoint below still runs.
        if ((store.unsavedClear || !store.unsaved.empty()) && !InScope(store)) {
            const SteadyTime now = std::chrono::steady_clock::now();
            const bool failing = store.problem && store.problem->kind == PrefsProblem::Kind::WriteFailed;
            // While writes are known to fail, the whole backlog is tried at most once per
            // kBacklogRetryInterval, so frequent calls do not each pay for it. With no earlier try
            // recorded, it runs at once.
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
        // A passive checkpoint copies what it can without waiting for other connections. Its
        // result can be ignored: frames it leaves stay in the log for a later one.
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

std::string_view EnumName(PlayerPrefsType type)
{
    switch (type) {
    case PlayerPrefsType::Int: return "int";
    case PlayerPrefsType::Float: return "float";
    case PlayerPrefsType::String: return "string";
    }
    // Reached only by a number outside the enum, cast to it. Without a default label, a compiler
    // can warn when a new type has no case.
    return "int";
}

// The entries are copied under one lock, so the list shows a single moment and can be walked while
// other threads set keys.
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
            // A string is what remains here; std::get would throw if Value gained another type
            // without a branch above.
            entry.type = PlayerPrefsType::String;
            entry.stringValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace engine

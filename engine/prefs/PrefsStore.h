#pragma once
// The preference store in memory and how it reaches its file: one commit per set or per scope, what
// failed waiting in memory until writes work again, a damaged file replaced. Internal to engine/prefs;
// everything but Locked runs under the store's lock.

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsFile.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine::prefs_detail {

using KeySet = std::set<std::string, std::less<>>;
using SteadyTime = std::chrono::steady_clock::time_point;

// While writes fail, what waits in memory is written again at most this often.
constexpr std::chrono::seconds kBacklogRetryInterval{1};

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path file;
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

/// The one store of the process.
Store& State();

/// Whether the calling thread is inside the open scope.
inline bool InScope(const Store& store)
{
    return store.scopeDepth > 0 && store.scopeOwner == std::this_thread::get_id();
}

/// One commit: the keys' values in memory, or, with clear, the whole table emptied and written from
/// memory; all or nothing. Every commit of the process is counted here.
int WriteUnit(Store& store, bool clear, const KeySet& keys, std::string& error);
/// What waited in memory is in the file: nothing waits, and a write failure is over.
void BacklogWritten(Store& store);
/// The file is damaged: it goes aside and a fresh one gets everything in memory (at open, first every row
/// that still reads on its pages). The problem to raise.
std::optional<PrefsProblem> ReplaceDamagedFile(Store& store, const std::string& reason, bool salvage);
/// Writes one unit (the key of a set, or the keys of a scope) to the file and, while writes work,
/// whatever failed before along with it, all or nothing; true when the unit is in the file. While writes
/// fail, the unit is tried alone, so a set costs the same however much waits; once it goes through,
/// what waited follows (at most once a second while that still fails). Hands back a problem that
/// starts here.
bool CommitUnit(Store& store, bool clear, const KeySet& keys, std::optional<PrefsProblem>& raise);
/// Applies a change of one key (or, with clearAll, of every key) made in memory: inside the caller's
/// scope it waits for the scope's commit, else it is committed now.
bool Change(Store& store, std::string_view key, bool clearAll, std::optional<PrefsProblem>& raise);

/// Runs fn(store, raise) under the store's lock, then tells the listeners of a problem it raised,
/// outside the lock.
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

} // namespace engine::prefs_detail

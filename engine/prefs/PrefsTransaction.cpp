/*
 * Groups the preference writes of one thread into a single commit. The outermost transaction opens
 * a scope in the shared store, and nested ones on the same thread only raise its depth. When the
 * outermost one ends, it runs the deferred writers while the scope is still open and then commits
 * the keys gathered there.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

using namespace prefs_detail;

PrefsTransaction::PrefsTransaction()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    if (store.scopeDepth == 0) {
        store.scopeOwner = std::this_thread::get_id();
        store.scoped.clear();
        store.scopedClear = false;
    } else if (store.scopeOwner != std::this_thread::get_id()) {
        // Another thread owns the open scope, so this object stays out and must not touch the
        // depth when it ends.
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
            // Taken out of the list before it runs, and run without the lock, so a writer may call
            // Defer again, even with its own tag; the loop then picks up the new entry.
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
        // A recorded clear is committed even without keys; with neither there is nothing to
        // commit.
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

// Outside a scope it stores nothing and returns false. Inside one, the first writer of a tag is
// kept and later ones are dropped, so a writer that captured its values early misses later
// changes.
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

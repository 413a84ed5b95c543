/*
 * Collects sprite names drawn without a picture in one locked set, and holds a separate atomic
 * switch for labels that Reset leaves alone. Repeated draws of the same name and path leave a
 * single entry.
 */
#include "engine/render/RenderCounters.h"

#include "engine/core/GameObject.h"

#include <atomic>
#include <mutex>

namespace engine::RenderCounters {

namespace {

struct Record {
    std::mutex lock;
    std::set<std::pair<std::string, std::string>> missing;
};

Record& Shared()
{
    static Record record;
    return record;
}

std::atomic<bool> g_LabelsHidden{false};

} // namespace

void Reset()
{
    Record& record = Shared();
    const std::lock_guard<std::mutex> guard(record.lock);
    record.missing.clear();
}

std::set<std::pair<std::string, std::string>> MissingPictures()
{
    Record& record = Shared();
    const std::lock_guard<std::mutex> guard(record.lock);
    // The copy is made while the guard still holds the lock, so the caller can walk it while
    // drawing goes on.
    return record.missing;
}

void CountMissingPicture(std::string_view spriteName, const GameObject& object)
{
    // The path is built before locking, which keeps the lock held only for the insert.
    std::string path = object.Path();
    Record& record = Shared();
    const std::lock_guard<std::mutex> guard(record.lock);
    record.missing.emplace(std::string(spriteName), std::move(path));
}

void SetLabelsHidden(bool hidden) { g_LabelsHidden = hidden; }

bool LabelsHidden() { return g_LabelsHidden; }

} // namespace engine::RenderCounters

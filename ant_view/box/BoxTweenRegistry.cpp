/*
 * Keeps tween handles in one list per kind, with the kind's value as the index. Track adds a
 * handle, KillOf and ClearRefsOf drop those of one transform, and KillAll empties every list.
 * Handles of ended tweens may linger until one of these calls reaches their list, so readers must
 * test IsActive.
 */
#include "ant_view/box/BoxTweenRegistry.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace {

bool Targets(const engine::TweenHandle& handle, const engine::Transform* transform)
{
    const engine::Tween* tween = handle.Get();
    return tween != nullptr && tween->Target().Key() == static_cast<const void*>(transform);
}

} // namespace

void BoxTweenRegistry::Track(engine::TweenHandle tween, TweenKind kind)
{
    if (tween.Get() == nullptr) {
        return;
    }
    auto& list = ListOf(kind);
    std::erase_if(list, [](const engine::TweenHandle& handle) { return !handle.IsActive(); });
    list.push_back(std::move(tween));
}

void BoxTweenRegistry::KillOf(const engine::Transform* transform, TweenKind kind)
{
    if (transform == nullptr) {
        return;
    }
    auto& list = ListOf(kind);
    // Walking backwards keeps the indices still to be visited valid after an erase. The handle is
    // copied out and its entry erased before the kill, so the list no longer holds it when Kill
    // runs.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i].IsActive()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Targets(list[i], transform)) {
            const engine::TweenHandle handle = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            handle.Kill(false);
        }
    }
}

// Matching tweens keep running but are no longer tracked, so a later KillOf or KillAll will not
// stop them.
void BoxTweenRegistry::ClearRefsOf(const engine::Transform* transform, TweenKind kind)
{
    if (transform == nullptr) {
        return;
    }
    std::erase_if(ListOf(kind), [transform](const engine::TweenHandle& handle) {
        return !handle.IsActive() || Targets(handle, transform);
    });
}

void BoxTweenRegistry::KillAll()
{
    for (auto& list : _lists) {
        const std::vector<engine::TweenHandle> running = std::move(list);
        // A moved-from vector has no guaranteed content, so it is cleared explicitly before any
        // tween is killed.
        list.clear();
        for (const engine::TweenHandle& handle : running) {
            if (handle.IsActive()) {
                handle.Kill(false);
            }
        }
    }
}

std::size_t BoxTweenRegistry::ActiveCount(TweenKind kind) const
{
    const auto& list = _lists[static_cast<std::size_t>(kind)];
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const engine::TweenHandle& handle) { return handle.IsActive(); }));
}

#pragma once
// Named points of the reporting clients' store-and-send steps, for tests that stop a process exactly
// there (a child killed at each point). Nothing is hooked in the game, so a point costs one test.

#include <functional>
#include <string_view>

namespace ReportingCheckpoint {

/// Called with the point's name when set.
inline std::function<void(std::string_view)> Hook;

/// Passes a named point.
inline void Reach(std::string_view point)
{
    if (Hook) {
        Hook(point);
    }
}

inline constexpr std::string_view kIncomePendingStored = "income.pending_stored";
inline constexpr std::string_view kIncomeInflightStored = "income.inflight_stored";
inline constexpr std::string_view kIncomeReplyHandled = "income.reply_handled";
inline constexpr std::string_view kBusinessQueued = "business.queued";
inline constexpr std::string_view kBusinessInflightStored = "business.inflight_stored";
inline constexpr std::string_view kBusinessReplyHandled = "business.reply_handled";

} // namespace ReportingCheckpoint

#pragma once
// The reward text of a collect-task step ("id:count#id:count", from the remote "TopCollectTask") read
// leniently where the task screens list or sum it: one broken entry of a remote task must not stop the
// gain, so it is skipped with a warning instead of failing the whole text.

#include "services/UserData.h"

#include <string_view>

/// Lenient reading of a step's reward text.
class TaskStepRewards {
public:
    TaskStepRewards() = delete;

    /// The entries in text order; an entry without ":" or with a part that is not a number is skipped
    /// with a warning, and a repeated id sums into its first place. Empty for an empty text.
    static ItemCountMap Read(std::string_view reward);
    /// Adds the entries of reward into sum (same rules).
    static void AddTo(ItemCountMap& sum, std::string_view reward);
};

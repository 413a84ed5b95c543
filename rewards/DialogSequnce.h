#pragma once
// The home dialog queue's grouping. This header holds only what the boot calls; until the home dialog
// queue exists there is nothing to enter the three entries into.

class DialogSequnce {
public:
    DialogSequnce() = delete;

    /// Enters the task-progress, honour-pass and task-open entries and sorts the queue by priority.
    static void GroupDialogs() {}
};

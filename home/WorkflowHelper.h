#pragma once
// The home screen's side of the offer work-flows: the run events, and the check-and-show of one
// entry's offer. Run answers true only when a screen really opened; its close callback then sends
// the next event once. Tests may script which entries show.

#include <functional>

struct WorkInfo;

class WorkflowHelper {
public:
    WorkflowHelper() = delete;

    /// Sends EvtWorkflowHomeSeqBegin.
    static void HomeSeqBegin();
    /// Sends EvtWorkflowHomeSeqNext (an opened offer's close).
    static void HomeSeqNext();
    /// Sends EvtWorkflowFailSeqNext.
    static void FailSeqNext();
    /// Opens the entry's offer when it is due and answers true; false otherwise.
    static bool Run(const WorkInfo& info);

    /// Tests: decides in place of the offers (null: nothing is due).
    static inline std::function<bool(const WorkInfo&)> s_RunOverride;
};

#pragma once
// ActivityViewManager: the open views of the live events. This is its least form: no event view opens
// through it yet, so closing them all closes nothing.

/// The live events' open views.
class ActivityViewManager {
public:
    ActivityViewManager() = delete;

    /// Closes every open event view; none is open.
    static void CloseAll() {}
};

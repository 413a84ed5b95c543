#pragma once
// The developer command panel's option container, handed to the on-device debug options overlay,
// which lists its one action.

/// The options container (no fields).
class DebugSROptions {
public:
    /// Opens or closes the developer panel.
    void ToggleDebug();
};

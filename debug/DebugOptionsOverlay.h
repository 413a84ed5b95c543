#pragma once
// The game's side of the on-device debug options overlay: it starts the engine's overlay and lists
// each option container's action there.

#include "debug/DebugSROptions.h"

#include <memory>
#include <vector>

/// The overlay of developer options (one per process).
class DebugOptionsOverlay {
public:
    DebugOptionsOverlay() = delete;

    /// Starts the overlay; later calls do nothing more.
    static void Init();
    static bool IsStarted() { return s_IsStarted; }
    /// Adds a container: its action "ToggleDebug" is listed by the overlay (the newest container's
    /// action is the one a tap runs).
    static void AddOptionContainer(std::shared_ptr<DebugSROptions> container);
    static const std::vector<std::shared_ptr<DebugSROptions>>& OptionContainers() { return s_Containers; }
    /// Closes the overlay and forgets its containers and the panel (tests: one process runs many starts).
    static void Clear();

private:
    static inline bool s_IsStarted = false;
    static inline std::vector<std::shared_ptr<DebugSROptions>> s_Containers;
};

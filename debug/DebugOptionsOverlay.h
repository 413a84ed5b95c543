#pragma once
// The on-device debug options overlay: started once, it lists the option containers handed to it. It
// draws nothing yet; it keeps what it was given.

#include "debug/DebugSROptions.h"

#include <cstddef>
#include <memory>
#include <vector>

/// The overlay of developer options (one per process).
class DebugOptionsOverlay {
public:
    DebugOptionsOverlay() = delete;

    /// Starts the overlay; later calls do nothing.
    static void Init() { s_IsStarted = true; }
    static bool IsStarted() { return s_IsStarted; }
    /// Adds a container to the overlay's list.
    static void AddOptionContainer(std::shared_ptr<DebugSROptions> container)
    {
        s_Containers.push_back(std::move(container));
    }
    static const std::vector<std::shared_ptr<DebugSROptions>>& OptionContainers() { return s_Containers; }
    /// Closes the overlay and forgets its containers (tests: one process runs many starts).
    static void Clear()
    {
        s_IsStarted = false;
        s_Containers.clear();
    }

private:
    static inline bool s_IsStarted = false;
    static inline std::vector<std::shared_ptr<DebugSROptions>> s_Containers;
};

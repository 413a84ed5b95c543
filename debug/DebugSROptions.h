#pragma once
// The developer command panel's option container, handed to the on-device debug options overlay. Its
// one action opens and closes the developer panel once the panel exists; until then it counts.

#include <cstdint>

/// The options container (no fields).
class DebugSROptions {
public:
    /// Opens or closes the developer panel.
    void ToggleDebug() { ++m_ToggleCount; }
    /// How often ToggleDebug ran.
    std::int32_t ToggleCount() const { return m_ToggleCount; }

private:
    std::int32_t m_ToggleCount = 0;
};

#pragma once
// Values read back from the profile that lie outside what the game can have made (lives 99, a level
// of -5) are clamped into their range with a warning naming the saved key, never taken as they are.

#include "services/EncryptSet.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace SavedRange {

/// value within [low, high]; outside, the nearest bound, with a warning. changed tells which.
inline std::int32_t Clamp(std::string_view key, std::int32_t value, std::int32_t low, std::int32_t high,
                          bool* changed = nullptr)
{
    const std::int32_t kept = std::clamp(value, low, high);
    if (changed != nullptr) {
        *changed = kept != value;
    }
    if (kept != value) {
        engine::Log::Warning("The saved \"" + EncryptSet::GetKeyName(key) + "\" is " + std::to_string(value) +
                             ", outside " + std::to_string(low) + ".." + std::to_string(high) + "; " +
                             std::to_string(kept) + " is used");
    }
    return kept;
}

} // namespace SavedRange

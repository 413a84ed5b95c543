#pragma once
// What the game takes from the game server, by size and range, from the setting "App/ServerLimits":
// a whole reply, one remote configuration entry, the items of one data recovery, and a level number
// (a recovered level, and the passed level read back from the profile). A reply or an entry beyond
// them is refused and logged, and what was stored stays. A missing or unreadable setting logs once and
// gives the defaults below.

#include <cstddef>
#include <cstdint>

struct ServerLimitsSetting {
    std::size_t MaxReplyBytes = 4u * 1024u * 1024u;
    std::size_t MaxConfigEntryBytes = 1024u * 1024u;
    std::size_t MaxRecoveryItems = 50000;
    std::int32_t MaxLevel = 100000;
};

namespace ServerLimits {

inline constexpr const char* kSettingPath = "App/ServerLimits";

/// The setting, read on first use and kept.
const ServerLimitsSetting& Get();
/// Forgets the setting read; the next use reads it again (tests and tools).
void Reload();

} // namespace ServerLimits

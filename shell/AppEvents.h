#pragma once
// Event records of the application's event channel sent and heard by the profile: the global tick and
// the prop changes.

#include <cstdint>

/// The global tick: sent once at least 0.1 s of frame time has gathered, with the real seconds since
/// the previous tick.
struct EvtGlobalRealtimeUpdate {
    float DeltaTime = 0.0f;
};

/// A timed prop was granted: PropID gets Seconds more time.
struct EvtInfinitePropGet {
    std::int32_t PropID = 0;
    std::int32_t Seconds = 0;
};

/// The count of an in-level prop changed.
struct EvtPropChange {
    std::int32_t PropId = 0;
    std::int32_t Count = 0;
};

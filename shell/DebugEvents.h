#pragma once
// Event records of the application's event channel sent by the developer and recovery tools.

#include <cstdint>

/// The passed level was set from outside the level flow (a data recovery): Level is the level to play.
struct EvtDebugLevelUpdate {
    std::int32_t Level = 0;
};

// Developer records declared and used nowhere.
struct EvtDebugLevelSuccess {};
struct EvtDebugLevelFailTime {};
struct EvtDebugLevelFailSlot {};

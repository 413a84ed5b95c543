#pragma once
// The report record of the current level run and why a run stopped; owned by the level run, read by
// the level reports, the HUD and the lose panel.

#include <cstdint>
#include <vector>

/// The outcome of a run so far.
enum class GameResult : std::int32_t { None = 0, Win = 1, LoseTime = 2, LoseBomb = 3 };
/// Why a run stopped.
enum class FailType : std::int32_t { None = 0, StepOut = 1, BombOut = 2, GateNone = 3 };

/// One prop used in a run.
struct LevelPropInfo {
    std::int32_t PropId = 0;
    /// The count used.
    std::int32_t PropValue = 0;
    bool IsFree = false;
};

/// The current run as reported.
struct PlayLevelData {
    std::int32_t Level = 0;
    /// Seconds played, counted by the level clock.
    float GameTime = 0.0f;
    GameResult Result = GameResult::None;
    /// In order of use.
    std::vector<LevelPropInfo> UsedProps;
};

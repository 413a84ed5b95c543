#pragma once
// The car-level generator's parameters. The edit panel keeps one record for its whole life and changes
// it field by field, so each run starts from what the previous one left.

#include <cstdint>

/// Parameters of one generated level; negative counts mean "work it out".
struct LevelGeneratorConfig {
    /// Copied into the level record.
    std::int32_t levelId = 1;
    /// Columns and rows of the board (row 0 at the bottom; cars leave past the top row).
    std::int32_t width = 8;
    std::int32_t height = 8;
    /// Copied into the level record.
    std::int32_t gameTime = 180;
    std::int32_t step = 30;
    double scale = 1.0;
    /// Not read by the generator (the edit panel logs it).
    std::int32_t carCount = 0;
    /// Size of the colour palette.
    std::int32_t colorCount = 5;
    /// Storages and barriers; negative is automatic when autoGenerateStorageAndBarrier is on.
    std::int32_t storageCount = 3;
    std::int32_t barrierCount = 6;
    bool autoGenerateStorageAndBarrier = true;
    bool enableIce = true;
    bool enableQuestion = true;
    bool enableKeyLock = true;
    /// Per cent of the remaining cars that get automatic elements; 0 or less means a quarter.
    std::int32_t elementPercentage = 15;
    /// Exact element counts; negative means automatic.
    std::int32_t manualIceCount = -1;
    std::int32_t manualQuestionCount = -1;
    std::int32_t manualKeyLockPairCount = -1;
    /// 1 (easiest) to 6: the automatic barrier count and the passenger deal.
    std::int32_t difficultyLevel = 3;
    /// Number of passenger columns.
    std::int32_t trashColumnCount = 3;
    /// Carried for the edit panel; the generator does not prove levels solvable.
    bool ensureSolvable = true;
};

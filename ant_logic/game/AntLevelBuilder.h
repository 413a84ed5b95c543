#pragma once

#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// How a caller wants its level attempt built; the defaults are the headless runs'.
struct AntLevelBuildOptions {
    // World size of one picture cell; none keeps the tuning record's default.
    std::optional<float> CellSize;
    // Seeds the engine's random generator; none gives it the generator's default seed.
    std::optional<std::uint64_t> Seed;
    // The attempt plays a copy of the record of its own instead of borrowing the caller's.
    bool CopyRecord = false;
    // Told (row, column) of every big-block cell that a pixel or an earlier block already fills; the
    // block's colour wins either way.
    std::function<void(std::int32_t r, std::int32_t c)> OnBigBlockOverlap;
};

// The one way a level record becomes a rules engine, for the scene and the tools alike: the picture
// with its hidden cells and big blocks, the assembled columns, a slot bar, the tuning record and the
// engine with every mechanic list of the record, then the hidden cells handed to it. The scene geometry
// is the caller's to set.
namespace AntLevelBuilder {

// The record must be one that validates: an invalid one throws what queue assembly throws.
std::unique_ptr<AntLevelAttempt> Build(const AntLevelConfig& level, const AntLevelBuildOptions& options);

} // namespace AntLevelBuilder

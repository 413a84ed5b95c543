/*
 * Seeds the attempt's generator, sizes its grid and binds its queue to the arena.
 */
#include "ant_logic/simulation/HeadlessLevelRuntime.h"

HeadlessLevelRuntime::HeadlessLevelRuntime(std::int32_t pixelRows, std::int32_t pixelCols, std::int32_t boxColumns,
                                           std::uint32_t seed)
    : Random(seed), Grid(pixelRows, pixelCols), Queue(boxColumns, Arena)
{}

/*
 * Arena is declared before Queue, which takes it when built.
 */
#include "ant_view/game/AntLevelAttempt.h"

AntLevelAttempt::AntLevelAttempt(const AntLevelConfig& level)
    : Level(level), Grid(level.pixelRows, level.pixelCols), Queue(level.boxColumns, Arena)
{}

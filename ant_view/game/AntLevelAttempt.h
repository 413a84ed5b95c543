#pragma once

#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <memory>
#include <unordered_set>
#include <vector>

// One attempt at a level, owned together as the headless runner owns it: the record it was built from,
// the arena of boxes and ants, the picture, the box columns, the slot bar, the tuning record and the
// rules engine over them. The engine is declared last so that it goes first.
class AntLevelAttempt {
public:
    explicit AntLevelAttempt(const AntLevelConfig& level);
    AntLevelAttempt(const AntLevelAttempt&) = delete;
    AntLevelAttempt& operator=(const AntLevelAttempt&) = delete;

    AntLevelConfig Level;
    AntLevelArena Arena;
    PixelGrid Grid;
    BoxQueue Queue;
    SlotManager Slots;
    AntGameConfig Config;
    std::vector<GridPos> HiddenInRecordOrder;
    std::unordered_set<GridPos> HiddenCells;
    std::unordered_set<GridPos> BigBlockCells;
    std::unique_ptr<AntGameController> Controller;
};

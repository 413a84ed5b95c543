#pragma once

#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/QueueItemSpec.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

// One attempt at a level, owned together, as the scene and the headless runs play it: the record it
// plays, the arena of boxes and ants, the engine's random generator, the picture, the box columns, the
// slot bar, the tuning record, how the record was laid out (the views build from that), and the rules
// engine over them. The engine keeps references into the record's mechanic lists, so an attempt that
// borrows its record needs the record to outlive it. The engine is declared last so that it goes
// first. AntLevelBuilder fills it; an attempt serves one play of the level.
class AntLevelAttempt {
public:
    // A box of the record where it stands: its column, its model box and its record.
    struct PlacedBox {
        std::int32_t Col = 0;
        AntBox* Box = nullptr;
        const AntBoxConfig* Record = nullptr;
    };

    // With copyRecord the attempt plays a copy of its own, else the caller's record.
    AntLevelAttempt(const AntLevelConfig& level, bool copyRecord, std::uint64_t seed);
    AntLevelAttempt(const AntLevelAttempt&) = delete;
    AntLevelAttempt& operator=(const AntLevelAttempt&) = delete;

private:
    std::optional<AntLevelConfig> m_OwnRecord;

public:
    const AntLevelConfig& Level;
    AntLevelArena Arena;
    AntLogic::Random Random;
    PixelGrid Grid;
    BoxQueue Queue;
    SlotManager Slots;
    AntGameConfig Config;
    // Each column's items from the head, as queue assembly laid them out.
    std::vector<std::vector<QueueItemSpec>> Columns;
    // Every box, columns in order and each from the head.
    std::vector<PlacedBox> Boxes;
    // Hidden cells (X column, Y row) in record order, and the same as a set.
    std::vector<GridPos> HiddenInRecordOrder;
    std::unordered_set<GridPos> HiddenCells;
    std::unordered_set<GridPos> BigBlockCells;
    std::unique_ptr<AntGameController> Controller;
};

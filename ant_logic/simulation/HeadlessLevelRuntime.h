#pragma once

#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <cstdint>
#include <memory>

// Everything one headless run plays with, owned together: the arena of boxes and ants, the engine's
// random generator, the picture, the box columns, the slot bar, the tuning record and the rules engine
// built over them. The engine is declared last so that it goes first. A runtime serves exactly one run.
class HeadlessLevelRuntime {
public:
    HeadlessLevelRuntime(std::int32_t pixelRows, std::int32_t pixelCols, std::int32_t boxColumns, std::uint32_t seed);
    HeadlessLevelRuntime(const HeadlessLevelRuntime&) = delete;
    HeadlessLevelRuntime& operator=(const HeadlessLevelRuntime&) = delete;

    AntLevelArena Arena;
    AntLogic::Random Random;
    PixelGrid Grid;
    BoxQueue Queue;
    SlotManager Slots;
    AntGameConfig Config;
    std::unique_ptr<AntGameController> Controller;
};

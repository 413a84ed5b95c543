#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class AntBox;
class AntGameConfig;
class BeatScheduler;
class BigBlockState;
class RingScanner;
class RingSorter;
class SlotManager;

// The spawn pump: on each beat every ready slot box (earliest entry first) sends one ant towards the
// next free cell of its colour on the reachable ring; boxes that found none are marked stuck, and boxes
// whose last ant has walked away are handed back for removal.
class SpawnCoordinator {
public:
    // One ant to create: from the slot's box towards the cell, entering it from TargetSide.
    struct SpawnRequest {
        std::int32_t SlotIndex;
        AntBox* Box;
        GridPos TargetPixel;
        Side TargetSide;

        SpawnRequest(std::int32_t slotIndex, AntBox* box, GridPos targetPixel, Side targetSide)
            : SlotIndex(slotIndex), Box(box), TargetPixel(targetPixel), TargetSide(targetSide)
        {}
    };

    // Must create the ant and count it on its box before it returns.
    using SpawnCallback = std::function<void(const SpawnRequest&, std::vector<ViewCommand>&)>;
    // Must remove the box from the slot.
    using ExhaustedCallback = std::function<void(std::int32_t slotIndex, std::vector<ViewCommand>&)>;

    SpawnCoordinator(RingScanner& ringScanner, RingSorter& ringSorter, PixelGrid& grid, const AntGameConfig& config,
                     BeatScheduler& beatScheduler, BigBlockState* bigBlocks);

    // One frame of the pump: exhausted boxes first, then every beat that is due.
    void Tick(float clock, SlotManager& slots, std::vector<ViewCommand>& outQueue, const SpawnCallback& onSpawn,
              const ExhaustedCallback& onPumpExhausted);
    // Every box in a slot may try again.
    void OnRevive(const std::vector<std::int32_t>& eliminatedSlots, SlotManager& slots);

private:
    void RunBeat(float clock, SlotManager& slots, std::vector<ViewCommand>& outQueue, const SpawnCallback& onSpawn);

    RingScanner& _ringScanner;
    RingSorter& _ringSorter;
    PixelGrid& _grid;
    const AntGameConfig& _config;
    BeatScheduler& _beatScheduler;
    BigBlockState* _bigBlocks;

    // A beat's buffers, kept from beat to beat.
    struct Ring {
        std::vector<PixelGrid::CellPos> Cells;
        std::size_t Cursor = 0;
        bool Sorted = false;
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> m_Ready;
    std::vector<std::int32_t> m_Colors;
    std::vector<std::vector<PixelGrid::CellPos>> m_Scanned;
    std::vector<Ring> m_Rings;
};

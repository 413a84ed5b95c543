#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AntEntity;
class AntRoutePlanner;
class BigBlockState;
class CaveTracker;
class PixelGrid;

// Connects the caves to the ants' life cycle: a cave refills the cell of a finished pickup and the cells
// of a big block its killer has carried off, and the route planner re-reads the caves' cells after each.
class CaveOrchestrator {
public:
    // bigBlocks is null in a level without big blocks.
    CaveOrchestrator(CaveTracker& caves, PixelGrid& grid, BigBlockState* bigBlocks, AntRoutePlanner& planner);

    // After an ant picked up an ordinary pixel: a cave may take its cell over (the ant's CellTakenOver is
    // then set, so the cell is not marked Carried when the ant is done).
    void OnPickupCompleted(AntEntity& ant, std::vector<ViewCommand>& outQueue);
    // After the killer of a big block was settled: the caves refill the block's cells.
    void OnAntDone(AntEntity& ant, std::vector<ViewCommand>& outQueue);
    // After the colour was vacuumed off the board: the caves drop their stock of it, so no pixel of it
    // comes back with no box left to carry it. Whether any cave changed.
    bool OnColorVacuumed(std::int32_t color, std::vector<ViewCommand>& outQueue);
    // A revived box's share that the board no longer holds: up to amount pixels of its colour leave the
    // stocks. Returns how many.
    std::int32_t TakeForRevive(std::int32_t color, std::int32_t amount, std::vector<ViewCommand>& outQueue);
    // Where no push can come any more: every live cave whose head colour is gone from the board lets it
    // out. Whether any cave changed.
    bool ReleaseExtinctHeads(std::vector<ViewCommand>& outQueue);

private:
    // Every pixel the caves placed (the CavePush commands from `first` on) that landed in a cell of a dead
    // big block is an ordinary pixel from now on.
    void AdoptPlacedPixels(const std::vector<ViewCommand>& outQueue, std::size_t first);

    CaveTracker& m_Caves;
    PixelGrid& m_Grid;
    BigBlockState* m_BigBlocks;
    AntRoutePlanner& m_Planner;
};

#pragma once

#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <map>
#include <vector>

class AntBox;
class BoxQueue;

// The pipes of a level: each covers a run of boxes of one column, released one at a time as the box in
// front of the run (its guard) leaves; a pipe with nothing left to cover breaks.
class PipeOverlayState {
public:
    struct Pipe {
        std::int32_t Col = 0;
        AntBox* Guard = nullptr;
        std::vector<AntBox*> Covered;
    };

    // Registers every record whose guard and whole run are boxes of the queue; others are dropped.
    PipeOverlayState(const BoxQueue& queue, const RecordList<PipeConfig>& pipes);

    bool IsPipeCovered(const AntBox* box) const;
    // When the guard leaves, the first covered box comes out (PipeSpit) and guards the rest; an emptied
    // pipe breaks (PipeBreak).
    void OnBoxLeft(const AntBox* removed, std::vector<ViewCommand>& outQueue);
    // A covered box destroyed in place is absorbed (PipeAbsorb); an emptied pipe breaks.
    void OnCoveredBoxDestroyed(const AntBox* box, std::vector<ViewCommand>& outQueue);

    const std::map<std::int32_t, Pipe>& Pipes() const { return pipesByCol; }

private:
    void BreakIfEmpty(std::map<std::int32_t, Pipe>::iterator it, std::vector<ViewCommand>& outQueue);

    std::map<std::int32_t, Pipe> pipesByCol;
};

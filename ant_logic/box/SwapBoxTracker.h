#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <vector>

class AntBox;
class BoxQueue;

// Binds the swap pairs of one column at the start and lets them trade places on each qualifying event.
class SwapBoxTracker {
public:
    explicit SwapBoxTracker(BoxQueue& queue) : m_Queue(queue) {}

    // Links every swap box with the swap box its target names when that one points back from the same
    // column; reports SwapPairBound per pair. Unmatched swap boxes stay unbound and never move.
    void Bind(std::vector<ViewCommand>& outQueue);
    // Ends pairs whose partner left the column; with swapPositions the others exchange places.
    void SwapPairs(std::vector<ViewCommand>& outQueue, bool swapPositions);

private:
    BoxQueue& m_Queue;
    // The boxes as they stood when SwapPairs began (it reorders them); kept for its storage.
    std::vector<AntBox*> m_Boxes;
};

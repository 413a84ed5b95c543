#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <cstdint>
#include <vector>

class BoxQueue;

// Counts frozen boxes down as boxes are taken from the columns; a box at 0 is thawed for good.
class FrozenBoxTracker {
public:
    explicit FrozenBoxTracker(BoxQueue& queue) : m_Queue(queue) {}

    // Every queued frozen box counts pickedCount down (not below 0) and reports its new count.
    void Tick(std::int32_t pickedCount, std::vector<ViewCommand>& outQueue);

private:
    BoxQueue& m_Queue;
};

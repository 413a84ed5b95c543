#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <vector>

class BoxQueue;

// Flips the switch boxes of the columns on each qualifying queue event.
class SwitchBoxTracker {
public:
    explicit SwitchBoxTracker(BoxQueue& queue) : m_Queue(queue) {}

    // Every queued switch box that is not frozen flips and reports its new state.
    void Toggle(std::vector<ViewCommand>& outQueue);

private:
    BoxQueue& m_Queue;
};

#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <cstdint>
#include <vector>

class BoxQueue;

// A cursed box at a column head denies the plain heads of its neighbouring columns; the curse state is
// recomputed from scratch after every queue change.
class CursedBoxTracker {
public:
    explicit CursedBoxTracker(BoxQueue& queue) : m_Queue(queue) {}

    // Recomputes the curse fields of every head and resets those of boxes behind a head, reporting
    // every change (and always a cursed head's state).
    void Recompute(std::vector<ViewCommand>& outQueue);
    // The live column's head item is a box that is not cursed.
    bool CurseableHeadAt(std::int32_t col) const;
    // The live column's head item is a cursed box.
    bool CursedHeadAt(std::int32_t col) const;

private:
    BoxQueue& m_Queue;
};

#pragma once

#include "ant_logic/game/GridPos.h"

#include <vector>

// The A* open list: a binary min-heap of (node, priority) pairs in one list (children of i at 2i + 1 and
// 2i + 2), without decrease-key, so a node may be queued several times. Equal priorities never swap:
// with the search's neighbour order this decides which of several equally short paths comes out.
class PriorityQueue {
public:
    // Appends and sifts up while the parent's priority is strictly greater.
    void Enqueue(GridPos node, float priority);
    // Takes the root's node, moves the last pair to the root and sifts down towards a strictly smaller
    // child (left first, then right if strictly smaller still). Throws invalid-operation when empty.
    GridPos Dequeue();
    int Count() const { return static_cast<int>(m_Heap.size()); }
    // Empties the queue and keeps its storage for the next search.
    void Clear() { m_Heap.clear(); }

private:
    struct Entry {
        GridPos Node;
        float Priority = 0;
    };
    std::vector<Entry> m_Heap;
};

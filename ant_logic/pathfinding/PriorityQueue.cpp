/*
 * Keeps an entry with the lowest priority at index 0 by swapping along parent and child links:
 * Enqueue moves a new entry up, Dequeue moves the last entry down from the root.
 */
#include "ant_logic/pathfinding/PriorityQueue.h"

#include "ant_logic/game/ModelErrors.h"

#include <utility>

void PriorityQueue::Enqueue(GridPos node, float priority)
{
    m_Heap.push_back({node, priority});
    std::size_t i = m_Heap.size() - 1;
    while (i > 0) {
        const std::size_t parent = (i - 1) / 2;
        if (m_Heap[parent].Priority <= m_Heap[i].Priority) {
            break;
        }
        // Adding 2 to 3, 5, 4 swaps it with 5, then with 3, giving 2, 3, 4, 5.
        std::swap(m_Heap[parent], m_Heap[i]);
        i = parent;
    }
}

GridPos PriorityQueue::Dequeue()
{
    if (m_Heap.empty()) {
        throw AntLogic::InvalidOperationError("PriorityQueue.Dequeue on an empty queue");
    }
    const GridPos node = m_Heap.front().Node;
    m_Heap.front() = m_Heap.back();
    m_Heap.pop_back();
    // Read after pop_back, so the removed slot is no longer seen as a child.
    const std::size_t count = m_Heap.size();
    std::size_t i = 0;
    for (;;) {
        std::size_t smallest = i;
        const std::size_t left = 2 * i + 1;
        const std::size_t right = 2 * i + 2;
        if (left < count && m_Heap[left].Priority < m_Heap[smallest].Priority) {
            smallest = left;
        }
        if (right < count && m_Heap[right].Priority < m_Heap[smallest].Priority) {
            smallest = right;
        }
        if (smallest == i) {
            break;
        }
        std::swap(m_Heap[smallest], m_Heap[i]);
        i = smallest;
    }
    return node;
}

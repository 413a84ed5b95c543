#pragma once

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/QueueItem.h"

#include <cstdint>
#include <deque>
#include <vector>

class AntLevelArena;

// The box columns below the slot bar: one first-in-first-out line of queue items per column (head =
// the item nearest the slot bar) and the set of columns declared empty for good. Items and boxes belong
// to the level's arena; the queue only lists them. Every operation with a column argument throws an
// index-out-of-range error "BoxQueue column {0} out of range [0,{1})" for a column outside the queue.
class BoxQueue {
public:
    BoxQueue(std::int32_t columns, AntLevelArena& arena);
    BoxQueue(const BoxQueue&) = delete;
    BoxQueue& operator=(const BoxQueue&) = delete;

    // The arena that owns the level attempt's boxes, items and ants.
    AntLevelArena& Arena() const { return m_Arena; }

    std::int32_t ColumnCount() const { return static_cast<std::int32_t>(_columns.size()); }

    // Sets box.Col and appends a new box item at the tail.
    void Enqueue(std::int32_t col, AntBox* box);
    // Appends any item at the tail.
    void Enqueue(std::int32_t col, QueueItem* item);
    // Sets box.Col and puts a new box item in front of the head: how a refused connect pair goes back to
    // where it stood.
    void EnqueueAtHead(std::int32_t col, AntBox* box);

    // The column holds at least one item of any kind.
    bool HasBoxInColumn(std::int32_t col) const;
    // Number of items of any kind in the column.
    std::int32_t ColumnLength(std::int32_t col) const;
    // The head item, or null for an empty column.
    QueueItem* PeekItem(std::int32_t col) const;
    // The head's box when the head is a box item, else null.
    AntBox* Peek(std::int32_t col) const;
    // Removes and returns the head box; null and no change when the head is not a box.
    AntBox* TryPop(std::int32_t col);
    // Removes the head when it is an item of class T.
    template <class T>
    bool TryDequeue(std::int32_t col)
    {
        auto& column = Column(col);
        if (column.empty() || !column.front()->Is<T>()) {
            return false;
        }
        column.pop_front();
        return true;
    }

    // The box at position idx (0 = head, placeholders counted), or null for a placeholder or a position
    // outside the column.
    AntBox* PeekAt(std::int32_t col, std::int32_t idx) const;
    // The item of any kind at position idx, or null for a position outside the column.
    const QueueItem* ItemAt(std::int32_t col, std::int32_t idx) const;
    // As PeekAt, and null for a column outside the queue too (a partner place read from a level file).
    AntBox* FindAt(std::int32_t col, std::int32_t idx) const;
    // As PeekAt, and removes that item; the others keep their order.
    AntBox* TryPopAt(std::int32_t col, std::int32_t idx);
    // Exchanges the items of two different boxes of the column; false when either is absent or missing.
    bool SwapInColumn(std::int32_t col, const AntBox* a, const AntBox* b);
    bool ContainsInColumn(std::int32_t col, const AntBox* box) const;
    // The first column (in index order) that holds the box, or -1 when none does.
    std::int32_t ColumnOf(const AntBox* box) const;
    // Removes every item of the box from the first column (in index order) that holds it; col = that
    // column, or -1 when the box is in none.
    bool TryRemoveBox(const AntBox* box, std::int32_t& col);

    // Boxes of every column, columns in index order, each from head to tail.
    std::vector<AntBox*> GetAllBoxes() const;
    // visit(box) for each box of GetAllBoxes, in its order, without copying the list; visit may change
    // the boxes but not what the columns hold.
    template <class Visit>
    void ForEachBox(Visit&& visit) const
    {
        for (const auto& column : _columns) {
            for (const QueueItem* item : column) {
                if (const BoxItem* boxItem = item != nullptr ? item->As<BoxItem>() : nullptr) {
                    if (boxItem->Box != nullptr) {
                        visit(boxItem->Box);
                    }
                }
            }
        }
    }
    std::vector<AntBox*> GetBoxesOfColor(std::int32_t color) const;
    std::vector<AntBox*> GetConnectBoxes() const;

    // Some column holds at least one item of any kind.
    bool HasAnyBox() const;
    // Number of box items in all columns (placeholders not counted).
    std::int32_t TotalBoxCount() const;

    bool IsColumnDead(std::int32_t col) const;
    void MarkColumnDead(std::int32_t col);
    std::vector<std::int32_t> GetAliveColumns() const;
    std::int32_t AliveColumnCount() const;

    // (indexInAlive - (aliveCount - 1) * 0.5) * spacing: a live column's horizontal offset when the live
    // columns spread evenly about the centre.
    static float ComputeColumnX(std::int32_t indexInAlive, std::int32_t aliveCount, float spacing);

private:
    void EnsureCol(std::int32_t col) const;
    std::deque<QueueItem*>& Column(std::int32_t col);
    const std::deque<QueueItem*>& Column(std::int32_t col) const;

    AntLevelArena& m_Arena;
    std::vector<std::deque<QueueItem*>> _columns;
    std::vector<bool> _deadColumns;
    std::int32_t m_DeadCount = 0;
};

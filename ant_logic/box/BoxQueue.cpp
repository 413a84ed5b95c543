/*
 * Keeps one line of item pointers per column, front as head, and answers box questions by looking
 * through an item to its box. Operations on a given column go through Column, which checks the
 * index, while whole-queue scans walk the columns directly. Items for enqueued boxes come from the
 * arena, so a pop drops only the pointer. Dead marks are stored apart from the contents, so
 * marking a column leaves its items in place.
 */
#include "ant_logic/box/BoxQueue.h"

#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

#include <algorithm>
#include <utility>

namespace {

// A null item, an item of another class and a box item without a box all give null, so callers
// handle the three cases alike.
AntBox* BoxOf(const QueueItem* item)
{
    const auto* boxItem = item != nullptr ? item->As<BoxItem>() : nullptr;
    return boxItem != nullptr ? boxItem->Box : nullptr;
}

} // namespace

BoxQueue::BoxQueue(std::int32_t columns, AntLevelArena& arena)
    : m_Arena(arena),
      _columns(static_cast<std::size_t>(std::max(columns, 0))),
      _deadColumns(static_cast<std::size_t>(std::max(columns, 0)), false)
{}

void BoxQueue::EnsureCol(std::int32_t col) const
{
    // With 4 columns, 0 to 3 pass, and 4 throws with the range shown as [0,4).
    if (col < 0 || col >= ColumnCount()) {
        throw AntLogic::IndexOutOfRangeError(
            AntLogic::Format("BoxQueue column {0} out of range [0,{1})", col, ColumnCount()), "col");
    }
}

std::deque<QueueItem*>& BoxQueue::Column(std::int32_t col)
{
    EnsureCol(col);
    return _columns[static_cast<std::size_t>(col)];
}

const std::deque<QueueItem*>& BoxQueue::Column(std::int32_t col) const
{
    EnsureCol(col);
    return _columns[static_cast<std::size_t>(col)];
}

void BoxQueue::Enqueue(std::int32_t col, AntBox* box)
{
    // Looking up the column first means a bad index throws before the box's Col changes or an item
    // is created.
    auto& column = Column(col);
    if (box != nullptr) {
        box->Col = col;
    }
    column.push_back(m_Arena.NewBoxItem(box));
}

void BoxQueue::EnqueueAtHead(std::int32_t col, AntBox* box)
{
    auto& column = Column(col);
    if (box != nullptr) {
        box->Col = col;
    }
    column.push_front(m_Arena.NewBoxItem(box));
}

// Unlike the box overload, this one leaves the Col of a box inside the item untouched.
void BoxQueue::Enqueue(std::int32_t col, QueueItem* item) { Column(col).push_back(item); }

bool BoxQueue::HasBoxInColumn(std::int32_t col) const { return !Column(col).empty(); }

std::int32_t BoxQueue::ColumnLength(std::int32_t col) const { return static_cast<std::int32_t>(Column(col).size()); }

QueueItem* BoxQueue::PeekItem(std::int32_t col) const
{
    const auto& column = Column(col);
    return column.empty() ? nullptr : column.front();
}

AntBox* BoxQueue::Peek(std::int32_t col) const { return BoxOf(PeekItem(col)); }

AntBox* BoxQueue::TryPop(std::int32_t col)
{
    auto& column = Column(col);
    AntBox* box = column.empty() ? nullptr : BoxOf(column.front());
    // A placeholder at the head stays where it is and holds back the boxes behind it until
    // TryDequeue removes it.
    if (box != nullptr) {
        column.pop_front();
    }
    return box;
}

AntBox* BoxQueue::PeekAt(std::int32_t col, std::int32_t idx) const
{
    const auto& column = Column(col);
    if (idx < 0 || idx >= static_cast<std::int32_t>(column.size())) {
        return nullptr;
    }
    return BoxOf(column[static_cast<std::size_t>(idx)]);
}

const QueueItem* BoxQueue::ItemAt(std::int32_t col, std::int32_t idx) const
{
    const auto& column = Column(col);
    if (idx < 0 || idx >= static_cast<std::int32_t>(column.size())) {
        return nullptr;
    }
    return column[static_cast<std::size_t>(idx)];
}

AntBox* BoxQueue::FindAt(std::int32_t col, std::int32_t idx) const
{
    // This test comes first because PeekAt throws for a bad column instead of returning null.
    if (col < 0 || col >= ColumnCount()) {
        return nullptr;
    }
    return PeekAt(col, idx);
}

AntBox* BoxQueue::TryPopAt(std::int32_t col, std::int32_t idx)
{
    auto& column = Column(col);
    if (idx < 0 || idx >= static_cast<std::int32_t>(column.size())) {
        return nullptr;
    }
    AntBox* box = BoxOf(column[static_cast<std::size_t>(idx)]);
    if (box != nullptr) {
        // Later items move one place towards the head, so positions read earlier may be stale:
        // after removing position 1 from A, B, C, item C is at 1.
        column.erase(column.begin() + idx);
    }
    return box;
}

bool BoxQueue::SwapInColumn(std::int32_t col, const AntBox* a, const AntBox* b)
{
    auto& column = Column(col);
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    // Finds the item nearest the head that wraps the box; placeholders never match because the box
    // is not null here.
    const auto findBox = [&column](const AntBox* box) {
        return std::find_if(column.begin(), column.end(), [box](const QueueItem* item) { return BoxOf(item) == box; });
    };
    const auto ia = findBox(a);
    const auto ib = findBox(b);
    if (ia == column.end() || ib == column.end()) {
        return false;
    }
    // Only the two item pointers trade places, so each box keeps its own item and the rest of the
    // column does not move.
    std::iter_swap(ia, ib);
    return true;
}

bool BoxQueue::ContainsInColumn(std::int32_t col, const AntBox* box) const
{
    const auto& column = Column(col);
    if (box == nullptr) {
        return false;
    }
    return std::any_of(column.begin(), column.end(), [box](const QueueItem* item) { return BoxOf(item) == box; });
}

std::int32_t BoxQueue::ColumnOf(const AntBox* box) const
{
    if (box == nullptr) {
        return -1;
    }
    for (std::size_t c = 0; c < _columns.size(); ++c) {
        const auto& column = _columns[c];
        if (std::any_of(column.begin(), column.end(), [box](const QueueItem* item) { return BoxOf(item) == box; })) {
            return static_cast<std::int32_t>(c);
        }
    }
    return -1;
}

bool BoxQueue::TryRemoveBox(const AntBox* box, std::int32_t& col)
{
    // A null box also gives -1 here, so the caller's col is set on every path.
    col = ColumnOf(box);
    if (col < 0) {
        return false;
    }
    auto& column = _columns[static_cast<std::size_t>(col)];
    // Shifts the kept items forward in their order and then cuts off the rest, so several items of
    // the same box go in one pass.
    column.erase(
        std::remove_if(column.begin(), column.end(), [box](const QueueItem* item) { return BoxOf(item) == box; }),
        column.end());
    return true;
}

std::vector<AntBox*> BoxQueue::GetAllBoxes() const
{
    std::vector<AntBox*> boxes;
    for (const auto& column : _columns) {
        for (const QueueItem* item : column) {
            if (AntBox* box = BoxOf(item)) {
                boxes.push_back(box);
            }
        }
    }
    return boxes;
}

std::vector<AntBox*> BoxQueue::GetBoxesOfColor(std::int32_t color) const
{
    std::vector<AntBox*> boxes = GetAllBoxes();
    // Filters a fresh list, so the result keeps queue order and stays usable if the columns change
    // afterwards.
    std::erase_if(boxes, [color](const AntBox* box) { return box->Color != color; });
    return boxes;
}

std::vector<AntBox*> BoxQueue::GetConnectBoxes() const
{
    std::vector<AntBox*> boxes = GetAllBoxes();
    std::erase_if(boxes, [](const AntBox* box) { return !box->IsConnectBox(); });
    return boxes;
}

bool BoxQueue::HasAnyBox() const
{
    // Placeholders count here, so this can be true while TotalBoxCount is 0.
    return std::any_of(_columns.begin(), _columns.end(), [](const auto& column) { return !column.empty(); });
}

std::int32_t BoxQueue::TotalBoxCount() const
{
    std::int32_t count = 0;
    for (const auto& column : _columns) {
        for (const QueueItem* item : column) {
            // Tests the item's class only, so a box item with a null box is counted although
            // GetAllBoxes skips it.
            count += item->Is<BoxItem>() ? 1 : 0;
        }
    }
    return count;
}

bool BoxQueue::IsColumnDead(std::int32_t col) const
{
    EnsureCol(col);
    return _deadColumns[static_cast<std::size_t>(col)];
}

void BoxQueue::MarkColumnDead(std::int32_t col)
{
    EnsureCol(col);
    // Marking a column twice must count once; AliveColumnCount subtracts m_DeadCount and would
    // otherwise drift from the flags.
    if (!_deadColumns[static_cast<std::size_t>(col)]) {
        _deadColumns[static_cast<std::size_t>(col)] = true;
        ++m_DeadCount;
    }
}

std::vector<std::int32_t> BoxQueue::GetAliveColumns() const
{
    std::vector<std::int32_t> alive;
    for (std::int32_t c = 0; c < ColumnCount(); ++c) {
        if (!_deadColumns[static_cast<std::size_t>(c)]) {
            alive.push_back(c);
        }
    }
    return alive;
}

std::int32_t BoxQueue::AliveColumnCount() const { return ColumnCount() - m_DeadCount; }

float BoxQueue::ComputeColumnX(std::int32_t indexInAlive, std::int32_t aliveCount, float spacing)
{
    // Three live columns at spacing 2 land at -2, 0 and 2, and two land at -1 and 1. Halving in
    // floating point is what keeps the half step for even counts.
    return (static_cast<float>(indexInAlive) - static_cast<float>(aliveCount - 1) * 0.5f) * spacing;
}

/*
 * Holds each cave's stock as an ordered list with a head index and moves its pixels onto the grid.
 * A push finds a cave by its head colour, writes the pixel, counts it out in ConsumeAndEmit and
 * ends in MaintainAfterPush, which may release more pixels and then lets an empty cave die.
 * Draining takes stock away without placing anything. Changes to the stock are appended to
 * outQueue in the order they happen. Pushes and releases share m_LastCellOfColor, which gives a
 * release its first choice of cell.
 */
#include "ant_logic/pixel/CaveTracker.h"

#include "ant_logic/pixel/PixelGrid.h"

#include <algorithm>
#include <limits>

CaveTracker::CaveTracker(const RecordList<CaveConfig>& records, std::int32_t rows, std::int32_t cols)
    : m_Rows(std::max(rows, 0)), m_Cols(std::max(cols, 0))
{
    m_Owner.assign(static_cast<std::size_t>(m_Rows) * static_cast<std::size_t>(m_Cols), 0);
    if (!records) {
        return;
    }
    for (const std::optional<CaveConfig>& record : *records) {
        if (!record) {
            continue; // validation rejects null entries
        }
        Cave cave;
        cave.Id = record->id;
        if (record->cells) {
            cave.Cells = *record->cells;
        }
        // Summed in 64 bits so that the clamp below sees the real total.
        std::int64_t total = 0;
        if (record->items) {
            for (const std::optional<CaveItemConfig>& item : *record->items) {
                if (!item) {
                    continue;
                }
                cave.Items.push_back({item->color, item->amount});
                total += item->amount;
            }
        }
        // A sum beyond 32 bits only comes from a broken file; keep it in range rather than wrap.
        cave.ItemCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        const auto owner = static_cast<std::int32_t>(m_Caves.size()) + 1;
        for (const PixelRef& p : cave.Cells) {
            if (p.r >= 0 && p.r < m_Rows && p.c >= 0 && p.c < m_Cols) {
                // Where two caves list the same cell, the later record owns it, and IsOccupying
                // then depends on that cave alone.
                m_Owner[static_cast<std::size_t>(p.r) * static_cast<std::size_t>(m_Cols) +
                        static_cast<std::size_t>(p.c)] = owner;
            }
        }
        m_Caves.push_back(std::move(cave));
    }
}

std::int32_t CaveTracker::OwnerAt(std::int32_t r, std::int32_t c) const
{
    if (r < 0 || r >= m_Rows || c < 0 || c >= m_Cols) {
        return 0;
    }
    return m_Owner[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_Cols) + static_cast<std::size_t>(c)];
}

bool CaveTracker::IsOccupying(std::int32_t r, std::int32_t c) const
{
    const std::int32_t owner = OwnerAt(r, c);
    return owner > 0 && m_Caves[static_cast<std::size_t>(owner - 1)].Alive;
}

void CaveTracker::FillOccupiedCells(std::vector<PixelRef>& into) const
{
    for (const Cave& cave : m_Caves) {
        if (!cave.Alive) {
            continue;
        }
        // This goes by each cave's own list and not by m_Owner, so a cell listed by two live caves
        // is appended twice.
        for (const PixelRef& p : cave.Cells) {
            if (p.r >= 0 && p.r < m_Rows && p.c >= 0 && p.c < m_Cols) {
                into.push_back(p);
            }
        }
    }
}

std::int32_t CaveTracker::IndexOf(std::int32_t caveId) const
{
    for (std::size_t i = 0; i < m_Caves.size(); ++i) {
        if (m_Caves[i].Id == caveId) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t CaveTracker::HeadColorOf(std::int32_t caveId) const
{
    const std::int32_t index = IndexOf(caveId);
    if (index < 0) {
        return 0;
    }
    const Cave& cave = m_Caves[static_cast<std::size_t>(index)];
    // The exhausted test must come first, because Head then equals Items.size() and would index
    // past the end.
    return cave.IsExhausted() ? 0 : cave.Items[static_cast<std::size_t>(cave.Head)].Color;
}

std::int32_t CaveTracker::ItemCountOf(std::int32_t caveId) const
{
    const std::int32_t index = IndexOf(caveId);
    return index < 0 ? 0 : m_Caves[static_cast<std::size_t>(index)].ItemCount;
}

std::vector<PixelRef> CaveTracker::CellsOf(std::int32_t caveId) const
{
    const std::int32_t index = IndexOf(caveId);
    return index < 0 ? std::vector<PixelRef>{} : m_Caves[static_cast<std::size_t>(index)].Cells;
}

std::int32_t CaveTracker::StockOfColor(const Cave& cave, std::int32_t color)
{
    std::int64_t sum = 0;
    // Entries before Head are spent, so counting starts there. Entries further back count too:
    // with the head on the first of {1 x 2, 2 x 4, 1 x 1} (colour x amount), colour 1 has a stock
    // of 3.
    for (std::size_t i = static_cast<std::size_t>(std::max(cave.Head, 0)); i < cave.Items.size(); ++i) {
        if (cave.Items[i].Color == color) {
            sum += cave.Items[i].Amount;
        }
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t CaveTracker::FindMatchingCave(std::int32_t color) const
{
    std::int32_t best = -1;
    std::int32_t bestStock = 0;
    for (std::size_t i = 0; i < m_Caves.size(); ++i) {
        const Cave& cave = m_Caves[i];
        if (!cave.Alive || cave.IsExhausted() || cave.Items[static_cast<std::size_t>(cave.Head)].Color != color) {
            continue;
        }
        const std::int32_t stock = StockOfColor(cave, color);
        // The strict comparison keeps the lower index on a tie: stocks of 5, 3 and 3 pick index 1.
        if (best < 0 || stock < bestStock) {
            best = static_cast<std::int32_t>(i);
            bestStock = stock;
        }
    }
    return best;
}

bool CaveTracker::HasPixelInBoard(const PixelGrid& grid, std::int32_t color)
{
    for (std::int32_t r = 0; r < grid.Rows(); ++r) {
        for (std::int32_t c = 0; c < grid.Cols(); ++c) {
            const PixelGrid::Cell& cell = grid.GetCell(r, c);
            // Only Solid counts, so a colour whose last pixels are Pending is already treated as
            // gone from the board.
            if (cell.State == CellState::Solid && cell.Color == color) {
                return true;
            }
        }
    }
    return false;
}

void CaveTracker::PlacePixel(PixelGrid& grid, std::int32_t r, std::int32_t c, std::int32_t color)
{
    PixelGrid::Cell& cell = grid.GetCell(r, c);
    cell.Color = color;
    cell.State = CellState::Solid;
    cell.Exposed = false;
}

bool CaveTracker::PushIntoCell(PixelGrid& grid, std::int32_t r, std::int32_t c, std::vector<ViewCommand>& outQueue)
{
    if (!grid.InBounds(r, c)) {
        return false;
    }
    const std::int32_t color = grid.GetCell(r, c).Color;
    // The match is on the head colour, so the pixel pushed in has the same colour as the one the
    // cell held.
    const std::int32_t caveIndex = FindMatchingCave(color);
    if (caveIndex < 0) {
        return false;
    }
    m_LastCellOfColor[color] = PixelRef{r, c};
    TakeOverCell(grid, caveIndex, r, c, outQueue);
    MaintainAfterPush(grid, caveIndex, outQueue);
    return true;
}

void CaveTracker::TakeOverCell(PixelGrid& grid, std::int32_t caveIndex, std::int32_t r, std::int32_t c,
                               std::vector<ViewCommand>& outQueue)
{
    Cave& cave = m_Caves[static_cast<std::size_t>(caveIndex)];
    // Read before ConsumeAndEmit, which may move Head on to the next entry.
    const std::int32_t headColor = cave.Items[static_cast<std::size_t>(cave.Head)].Color;
    grid.TakeOverSolid(r, c, headColor);
    ConsumeAndEmit(cave, r, c, outQueue, headColor);
}

void CaveTracker::PushIntoClearedCells(PixelGrid& grid, std::int32_t blockColor, const std::vector<PixelRef>& cells,
                                       std::vector<ViewCommand>& outQueue)
{
    // ColorOfBlock answers 0 for an unknown id, so such a block refills nothing.
    if (blockColor <= 0) {
        return;
    }
    for (const PixelRef& p : cells) {
        if (!grid.InBounds(p.r, p.c)) {
            continue;
        }
        // Looked up again for each cell, because the previous push may have moved that cave's head
        // to another colour or ended the cave, and another cave may now serve the colour.
        const std::int32_t caveIndex = FindMatchingCave(blockColor);
        if (caveIndex < 0) {
            continue;
        }
        // A release during an earlier cell's refill may already have put a pixel here; writing over it
        // would lose a pixel the cave has already counted out.
        const CellState state = grid.GetCell(p.r, p.c).State;
        if (state == CellState::Solid || state == CellState::Pending) {
            continue;
        }
        m_LastCellOfColor[blockColor] = p;
        Cave& cave = m_Caves[static_cast<std::size_t>(caveIndex)];
        PlacePixel(grid, p.r, p.c, cave.Items[static_cast<std::size_t>(cave.Head)].Color);
        // Passing 0 makes ConsumeAndEmit report the entry's own colour, which is the one just
        // placed.
        ConsumeAndEmit(cave, p.r, p.c, outQueue, 0);
        MaintainAfterPush(grid, caveIndex, outQueue);
    }
}

void CaveTracker::ConsumeAndEmit(Cave& cave, std::int32_t r, std::int32_t c, std::vector<ViewCommand>& outQueue,
                                 std::int32_t headColor)
{
    Item& item = cave.Items[static_cast<std::size_t>(cave.Head)];
    if (headColor == 0) {
        headColor = item.Color;
    }
    item.Amount -= 1;
    cave.ItemCount -= 1;

    ViewCommand push = ViewCommand::Of(ViewCommand::Type::CavePush);
    push.Color = headColor;
    // GridPos takes the column first, so row 2, column 5 becomes GridPos(5, 2).
    push.PixelCell = GridPos(c, r);
    push.CaveId = cave.Id;
    outQueue.push_back(push);

    ViewCommand count = ViewCommand::Of(ViewCommand::Type::CaveCountChanged);
    count.CaveId = cave.Id;
    count.CaveCount = cave.ItemCount;
    outQueue.push_back(count);

    // With amounts {1, 0, 4}, the push empties the first entry, the second is skipped and the
    // third's colour is announced. If no entry follows, no colour command is sent; the callers'
    // later DieIfEmpty reports the end of the cave.
    if (item.Amount <= 0) {
        cave.Head += 1;
        SkipEmptyEntries(cave);
        if (!cave.IsExhausted()) {
            ViewCommand next = ViewCommand::Of(ViewCommand::Type::CaveColorChanged);
            next.Color = cave.Items[static_cast<std::size_t>(cave.Head)].Color;
            next.CaveId = cave.Id;
            outQueue.push_back(next);
        }
    }
}

void CaveTracker::MaintainAfterPush(PixelGrid& grid, std::int32_t caveIndex, std::vector<ViewCommand>& outQueue)
{
    // The release runs before the death check because it can use up the last pixels itself. An
    // exhausted cave has no head colour to release and goes straight to the check.
    if (!m_Caves[static_cast<std::size_t>(caveIndex)].IsExhausted()) {
        ReleaseIfHeadExtinct(grid, caveIndex, outQueue);
    }
    DieIfEmpty(m_Caves[static_cast<std::size_t>(caveIndex)], outQueue);
}

bool CaveTracker::DieIfEmpty(Cave& cave, std::vector<ViewCommand>& outQueue)
{
    // The Alive test keeps CaveDisappear to one per cave. Clearing the flag is what opens the
    // area, as IsOccupying and FillOccupiedCells both read it; m_Owner stays unchanged.
    if (cave.ItemCount > 0 || !cave.Alive) {
        return false;
    }
    cave.Alive = false;
    ViewCommand gone = ViewCommand::Of(ViewCommand::Type::CaveDisappear);
    gone.CaveId = cave.Id;
    outQueue.push_back(gone);
    return true;
}

void CaveTracker::SkipEmptyEntries(Cave& cave)
{
    while (!cave.IsExhausted() && cave.Items[static_cast<std::size_t>(cave.Head)].Amount <= 0) {
        cave.Head += 1;
    }
}

std::int32_t CaveTracker::DrainColor(Cave& cave, std::int32_t color, std::int32_t limit,
                                     std::vector<ViewCommand>& outQueue)
{
    std::int32_t drained = 0;
    // A limit of 0 or less takes nothing, and the function then returns 0 without sending a
    // command.
    for (std::size_t i = static_cast<std::size_t>(std::max(cave.Head, 0)); i < cave.Items.size() && drained < limit;
         ++i) {
        Item& item = cave.Items[i];
        if (item.Color != color || item.Amount <= 0) {
            continue;
        }
        // A limit of 5 over entries of 3 and 4 takes 3, then 2, and leaves 2 in the second.
        const std::int32_t taken = std::min(item.Amount, limit - drained);
        item.Amount -= taken;
        drained += taken;
    }
    if (drained == 0) {
        return 0;
    }
    cave.ItemCount -= drained;
    ViewCommand count = ViewCommand::Of(ViewCommand::Type::CaveCountChanged);
    count.CaveId = cave.Id;
    count.CaveCount = cave.ItemCount;
    outQueue.push_back(count);

    // Draining an entry behind the head leaves Head where it is; the empty entry stays in the list
    // and is skipped when the head reaches it. The colour command is therefore sent only when Head
    // really moved.
    const std::int32_t oldHead = cave.Head;
    SkipEmptyEntries(cave);
    if (cave.Head != oldHead && !cave.IsExhausted()) {
        ViewCommand next = ViewCommand::Of(ViewCommand::Type::CaveColorChanged);
        next.Color = cave.Items[static_cast<std::size_t>(cave.Head)].Color;
        next.CaveId = cave.Id;
        outQueue.push_back(next);
    }
    return drained;
}

bool CaveTracker::ClearStockOfColor(PixelGrid& grid, std::int32_t color, std::vector<ViewCommand>& outQueue)
{
    bool changed = false;
    for (std::size_t i = 0; i < m_Caves.size(); ++i) {
        Cave& cave = m_Caves[i];
        if (!cave.Alive || DrainColor(cave, color, std::numeric_limits<std::int32_t>::max(), outQueue) == 0) {
            continue;
        }
        changed = true;
        // Draining may have brought up a new head colour that is missing from the board, so the
        // cave is maintained as after a push. Caves run in order, and a pixel released by an
        // earlier one already counts as present for the next.
        MaintainAfterPush(grid, static_cast<std::int32_t>(i), outQueue);
    }
    return changed;
}

std::int32_t CaveTracker::TakeStockOfColor(std::int32_t color, std::int32_t amount, std::vector<ViewCommand>& outQueue)
{
    std::int32_t taken = 0;
    for (Cave& cave : m_Caves) {
        if (taken >= amount) {
            break;
        }
        if (!cave.Alive) {
            continue;
        }
        // Only the remainder is asked of each cave: for an amount of 5, a first cave giving 2
        // leaves 3 for the others.
        const std::int32_t drained = DrainColor(cave, color, amount - taken, outQueue);
        if (drained == 0) {
            continue;
        }
        taken += drained;
        // DieIfEmpty is called directly and not through MaintainAfterPush, so a new head colour
        // missing from the board is not let out here.
        DieIfEmpty(cave, outQueue);
    }
    return taken;
}

bool CaveTracker::ReleaseExtinctHeads(PixelGrid& grid, std::vector<ViewCommand>& outQueue)
{
    const std::size_t before = outQueue.size();
    for (std::size_t i = 0; i < m_Caves.size(); ++i) {
        // A cave listing no stock stays closed for the whole level.
        const Cave& cave = m_Caves[i];
        // Without the ItemCount test, MaintainAfterPush would let a cave with no stock die, since
        // its count is already at 0.
        if (cave.Alive && !cave.IsExhausted() && cave.ItemCount > 0) {
            MaintainAfterPush(grid, static_cast<std::int32_t>(i), outQueue);
        }
    }
    // Each release and each death appends at least one command, so a longer queue means that a
    // cave changed.
    return outQueue.size() != before;
}

void CaveTracker::ReleaseIfHeadExtinct(PixelGrid& grid, std::int32_t caveIndex, std::vector<ViewCommand>& outQueue)
{
    Cave& cave = m_Caves[static_cast<std::size_t>(caveIndex)];
    std::int32_t remembered = 0;
    // The board is checked only when a new head colour comes up. The first released pixel is
    // Solid, so checking again for the same colour would stop the release after one. With a head
    // entry of 3 pixels whose colour is gone, all three are placed if cells allow; then the next
    // entry's colour is checked, and the loop ends if the board still has it.
    for (;;) {
        if (!cave.Alive || cave.IsExhausted()) {
            return;
        }
        const std::int32_t color = cave.Items[static_cast<std::size_t>(cave.Head)].Color;
        if (color != remembered) {
            remembered = color;
            if (HasPixelInBoard(grid, color)) {
                return;
            }
        }
        PixelRef cell;
        // With no fitting cell left, the rest stays in the stock and the cave lives on; a later
        // call starts again with the board check.
        if (!TryFindReleaseCell(grid, color, cell)) {
            return;
        }
        PlacePixel(grid, cell.r, cell.c, color);
        // This cell is now Solid, so the next pixel of the colour fails here and falls back to the
        // scan of the grid.
        m_LastCellOfColor[color] = cell;
        ConsumeAndEmit(cave, cell.r, cell.c, outQueue, color);
    }
}

bool CaveTracker::TryFindReleaseCell(const PixelGrid& grid, std::int32_t color, PixelRef& cell) const
{
    const auto last = m_LastCellOfColor.find(color);
    // The remembered cell is tested again because it may have been filled, or have gained a
    // neighbour of another colour, since it was stored.
    if (last != m_LastCellOfColor.end() && IsCompliantReleaseCell(grid, last->second.r, last->second.c, color)) {
        cell = last->second;
        return true;
    }
    // The scan goes row by row from the top, so the fitting cell in the lowest row index wins,
    // then the lowest column.
    for (std::int32_t r = 0; r < grid.Rows(); ++r) {
        for (std::int32_t c = 0; c < grid.Cols(); ++c) {
            if (IsCompliantReleaseCell(grid, r, c, color)) {
                cell = PixelRef{r, c};
                return true;
            }
        }
    }
    // Cell (0, 0) is a real cell, so callers must go by the return value and not by this one.
    cell = PixelRef{0, 0};
    return false;
}

bool CaveTracker::CellFreeForRelease(const PixelGrid& grid, std::int32_t r, std::int32_t c) const
{
    // The area of a live cave is closed whatever the grid says about its cells, and that includes
    // the area of the cave doing the release.
    if (IsOccupying(r, c)) {
        return false;
    }
    const CellState state = grid.GetCell(r, c).State;
    // Pending is refused like Solid: such a cell is not free yet, and PlacePixel would overwrite
    // it.
    return state == CellState::Empty || state == CellState::Carried;
}

bool CaveTracker::IsCompliantReleaseCell(const PixelGrid& grid, std::int32_t r, std::int32_t c,
                                         std::int32_t color) const
{
    // InBounds has to come first, as CellFreeForRelease reads the grid cell without a check of its
    // own.
    return grid.InBounds(r, c) && CellFreeForRelease(grid, r, c) && !HasDifferentColorPixelAround(grid, r, c, color);
}

bool CaveTracker::HasDifferentColorPixelAround(const PixelGrid& grid, std::int32_t r, std::int32_t c,
                                               std::int32_t color)
{
    for (std::int32_t dr = -1; dr <= 1; ++dr) {
        for (std::int32_t dc = -1; dc <= 1; ++dc) {
            // Neighbours outside the grid are passed over, so a corner cell is judged by three
            // neighbours and an inner cell by eight, diagonals included.
            if ((dr == 0 && dc == 0) || !grid.InBounds(r + dr, c + dc)) {
                continue;
            }
            const PixelGrid::Cell& cell = grid.GetCell(r + dr, c + dc);
            // Only a Solid pixel of another colour rules the cell out. Neighbours of the same
            // colour are fine, which lets released pixels of one colour lie side by side.
            if (cell.State == CellState::Solid && cell.Color != color) {
                return true;
            }
        }
    }
    return false;
}

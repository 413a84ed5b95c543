#pragma once

#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <map>
#include <vector>

class PixelGrid;

// The caves of a level: areas of the picture that block the ants and hold a stock of pixels in a fixed
// order. A cave pushes a pixel of its head colour into a cell freed by a pickup of that colour, refills
// the cells of a destroyed big block of that colour, lets its pixels of a head colour out into free
// cells once that colour is gone from the board, and dies (opening its area) when its stock runs out.
class CaveTracker {
public:
    // One entry of a stock.
    struct Item {
        std::int32_t Color = 0;
        std::int32_t Amount = 0;
    };

    // One cave.
    struct Cave {
        std::int32_t Id = 0;
        std::vector<PixelRef> Cells;
        std::vector<Item> Items;
        // Index of the current entry; the stock is exhausted once it reaches Items.size().
        std::int32_t Head = 0;
        // Pixels left in the whole stock.
        std::int32_t ItemCount = 0;
        bool Alive = true;

        bool IsExhausted() const { return Head >= static_cast<std::int32_t>(Items.size()); }
    };

    CaveTracker(const RecordList<CaveConfig>& records, std::int32_t rows, std::int32_t cols);

    bool HasCaves() const { return !m_Caves.empty(); }
    // The caves in record order.
    const std::vector<Cave>& Caves() const { return m_Caves; }

    // Inside the picture, owned by a cave, and that cave is alive.
    bool IsOccupying(std::int32_t r, std::int32_t c) const;
    // Appends the cells inside the grid of every live cave, caves in order, cells in record order.
    void FillOccupiedCells(std::vector<PixelRef>& into) const;
    // Index of the first cave with the id, -1 when none.
    std::int32_t IndexOf(std::int32_t caveId) const;
    // Colour of the cave's current entry; 0 when not found or exhausted.
    std::int32_t HeadColorOf(std::int32_t caveId) const;
    // Pixels left in the cave; 0 when not found.
    std::int32_t ItemCountOf(std::int32_t caveId) const;
    // The cave's area; empty when not found.
    std::vector<PixelRef> CellsOf(std::int32_t caveId) const;

    // Pixels of the colour from the current entry to the end of the stock.
    static std::int32_t StockOfColor(const Cave& cave, std::int32_t color);
    // The live, unexhausted cave with that head colour and the smallest stock of it (lower index on a
    // tie); -1 when none.
    std::int32_t FindMatchingCave(std::int32_t color) const;
    // Some cell of the grid is a Solid pixel of the colour.
    static bool HasPixelInBoard(const PixelGrid& grid, std::int32_t color);

    // After a pickup: the cave serving the cell's colour takes the (Pending) cell over with a pixel of its
    // head colour. False when the cell is outside or no cave serves the colour.
    bool PushIntoCell(PixelGrid& grid, std::int32_t r, std::int32_t c, std::vector<ViewCommand>& outQueue);
    // After a big block of blockColor was destroyed: refills its cells one by one from the caves serving
    // that colour.
    void PushIntoClearedCells(PixelGrid& grid, std::int32_t blockColor, const std::vector<PixelRef>& cells,
                              std::vector<ViewCommand>& outQueue);

    // After the colour was vacuumed off the board: every live cave drops its stock of that colour, then
    // releases an extinct head colour and dies when empty, as after a push. Whether any cave changed.
    bool ClearStockOfColor(PixelGrid& grid, std::int32_t color, std::vector<ViewCommand>& outQueue);
    // For a revive whose box held more ants than the board has cells of its colour: takes up to amount
    // pixels of the colour from the stocks (caves in order, entries from the head on); a cave emptied
    // dies. Nothing is released here. Returns how many pixels were taken.
    std::int32_t TakeStockOfColor(std::int32_t color, std::int32_t amount, std::vector<ViewCommand>& outQueue);
    // Every live cave whose head colour has no Solid pixel left releases as after a push, then dies when
    // empty; for a board on which no push can come any more. Whether any cave changed.
    bool ReleaseExtinctHeads(PixelGrid& grid, std::vector<ViewCommand>& outQueue);

private:
    std::int32_t OwnerAt(std::int32_t r, std::int32_t c) const;
    // Writes a pixel straight into a free cell: colour, Solid, and not exposed, since the new pixel is
    // not open space whatever the cell was before.
    static void PlacePixel(PixelGrid& grid, std::int32_t r, std::int32_t c, std::int32_t color);
    void TakeOverCell(PixelGrid& grid, std::int32_t caveIndex, std::int32_t r, std::int32_t c,
                      std::vector<ViewCommand>& outQueue);
    // One pixel of the current entry leaves the stock: CavePush, CaveCountChanged and, when the entry
    // ran out and another follows, CaveColorChanged.
    void ConsumeAndEmit(Cave& cave, std::int32_t r, std::int32_t c, std::vector<ViewCommand>& outQueue,
                        std::int32_t headColor);
    void MaintainAfterPush(PixelGrid& grid, std::int32_t caveIndex, std::vector<ViewCommand>& outQueue);
    // Moves the head past entries with nothing left (a drained entry may stand anywhere in the stock).
    static void SkipEmptyEntries(Cave& cave);
    // Up to limit pixels of the colour leave the stock without a push: CaveCountChanged and, when the
    // head moved on to another entry, CaveColorChanged. Returns how many left.
    std::int32_t DrainColor(Cave& cave, std::int32_t color, std::int32_t limit, std::vector<ViewCommand>& outQueue);
    // A live cave whose stock ran out dies and opens its area; whether it died now.
    static bool DieIfEmpty(Cave& cave, std::vector<ViewCommand>& outQueue);
    void ReleaseIfHeadExtinct(PixelGrid& grid, std::int32_t caveIndex, std::vector<ViewCommand>& outQueue);
    bool TryFindReleaseCell(const PixelGrid& grid, std::int32_t color, PixelRef& cell) const;
    bool CellFreeForRelease(const PixelGrid& grid, std::int32_t r, std::int32_t c) const;
    bool IsCompliantReleaseCell(const PixelGrid& grid, std::int32_t r, std::int32_t c, std::int32_t color) const;
    static bool HasDifferentColorPixelAround(const PixelGrid& grid, std::int32_t r, std::int32_t c, std::int32_t color);

    std::vector<Cave> m_Caves;
    // Row-major; 0 = no cave, otherwise cave index + 1.
    std::vector<std::int32_t> m_Owner;
    std::int32_t m_Rows = 0;
    std::int32_t m_Cols = 0;
    // The cell that last received a pixel of each colour from any cave.
    std::map<std::int32_t, PixelRef> m_LastCellOfColor;
};

/*
 * Copies a level record while adding a border of empty cells around its picture. ExpandRing fills
 * a new record field by field: lists that hold picture coordinates go through helpers that add 1
 * to row and column, and the other lists it carries are assigned unchanged. The helpers keep
 * length, order and null entries, so an index into a list means the same entry in both records.
 */
#include "ant_logic/level/LevelExpandMath.h"

#include <cstdint>

namespace LevelExpandMath {

namespace {

// x + n with 32-bit wrapping, so that coordinates of an unchecked record never overflow.
std::int32_t Plus(std::int32_t x, std::uint32_t n)
{
    // Signed overflow would be undefined, whereas the unsigned sum wraps: 2147483647 + 1 becomes
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + n);
}

PixelRef Shifted(const PixelRef& cell) { return PixelRef{Plus(cell.r, 1), Plus(cell.c, 1)}; }

PixelEntry Shifted(const PixelEntry& pixel)
{
    return PixelEntry{Plus(pixel.r, 1), Plus(pixel.c, 1), pixel.color, pixel.IsHidden};
}

// Null entries stay null, an absent list stays absent, an empty one stays empty.
PixelRefList ShiftedCells(const PixelRefList& cells)
{
    if (!cells) {
        return std::nullopt;
    }
    std::vector<PixelRef> out;
    out.reserve(cells->size());
    for (const PixelRef& cell : *cells) {
        out.push_back(Shifted(cell));
    }
    return out;
}

RecordList<PixelEntry> ShiftedPixels(const RecordList<PixelEntry>& pixels)
{
    if (!pixels) {
        return std::nullopt;
    }
    std::vector<std::optional<PixelEntry>> out;
    out.reserve(pixels->size());
    for (const auto& pixel : *pixels) {
        out.push_back(pixel ? std::optional<PixelEntry>(Shifted(*pixel)) : std::nullopt);
    }
    return out;
}

// Applies shift to every present entry of a record list.
template <class T, class Shift>
RecordList<T> ShiftedRecords(const RecordList<T>& list, Shift shift)
{
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::optional<T>> out;
    out.reserve(list->size());
    for (const auto& entry : *list) {
        out.push_back(entry ? std::optional<T>(shift(*entry)) : std::nullopt);
    }
    return out;
}

} // namespace

AntLevelConfig ExpandRing(const AntLevelConfig& src)
{
    AntLevelConfig out;
    out.levelId = src.levelId;
    // Two, because the ring adds a row at both ends. A 10×8 picture becomes 12×10: the old cell
    // (0,0) lands on (1,1) and (9,7) on (10,8), which leaves rows 0 and 11 and columns 0 and 9
    // free.
    out.pixelRows = Plus(src.pixelRows, 2);
    out.pixelCols = Plus(src.pixelCols, 2);
    out.pixels = ShiftedPixels(src.pixels);
    out.palette = src.palette;
    out.boxColumns = src.boxColumns;
    out.boxes = src.boxes;
    // A cover names its pixels by coordinates, so its cells must move by the same step as the
    // pixels or it would lie over others.
    out.iceBlocks = ShiftedRecords(src.iceBlocks, [](const IceBlockConfig& ice) {
        return IceBlockConfig{ice.id, ice.hp, ShiftedCells(ice.coveredPixels)};
    });
    out.woodenBlocks = ShiftedRecords(src.woodenBlocks, [](const WoodenBlockConfig& wood) {
        return WoodenBlockConfig{wood.id, wood.hp, ShiftedCells(wood.coveredPixels)};
    });
    out.locks = src.locks;
    out.hammers = src.hammers;
    out.bigBlocks = ShiftedRecords(src.bigBlocks, [](const BigBlockConfig& block) {
        // Hidden pixels are kept outside the picture's own list but still carry picture
        // coordinates, so they are shifted too.
        return BigBlockConfig{block.id, block.hp, block.color, ShiftedCells(block.cells),
                              ShiftedPixels(block.hiddenPixels)};
    });
    out.pipes = src.pipes;
    out.keys = ShiftedRecords(src.keys, [](const KeyClusterConfig& key) {
        return KeyClusterConfig{key.color, key.id, ShiftedCells(key.cells), ShiftedPixels(key.hiddenPixels)};
    });
    out.unsupportedMechanics = src.unsupportedMechanics;
    return out;
}

} // namespace LevelExpandMath

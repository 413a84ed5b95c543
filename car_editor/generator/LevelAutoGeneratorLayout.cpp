// The layout stages: which piece stands on every cell (the full bottom rows, barriers, storages with
// the cars they face), the refill of the cells left, and the storages pointed at their cars.
#include "car_editor/generator/LevelAutoGeneratorExits.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace LevelAutoGenerator {

namespace {

// Builds the list of pieces for a board and later refills or adjusts it. GenerateCarConfigsSmart
// settles the counts, then grows one LayoutBoard in a fixed order: full bottom rows, barriers,
// storages, and last cars on the free cells. A barrier or storage is kept only when the exit test
// passes with it on the board, while the final fill is not tested. The piece list and the set of
// used cell keys must change together, since later steps look for free cells in the keys.
// EnsureAllCellsFilled and RandomizeStorageDirections work from a piece list alone.
BlockConfig MakeCar(int uniqId, int row, int col, BlockColor color)
{
    BlockConfig car;
    car.UniqId = uniqId;
    car.Row = row;
    car.Col = col;
    car.Color = color;
    car.BlockType = BlockType::Block;
    return car;
}

// The palette must hold at least one colour, since an empty one has no valid index. LayoutPalette
// sees to that for the layout; direct callers of FillRemainingPositions must do the same.
BlockColor RandomColorOf(const std::vector<BlockColor>& palette)
{
    return palette[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(palette.size())))];
}

int CountOfType(const std::vector<BlockConfig>& pieces, BlockType type)
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [type](const BlockConfig& piece) { return piece.BlockType == type; }));
}

/// The palette the layout colours from; never empty, so a direct call with no colours still lays out.
std::vector<BlockColor> LayoutPalette(int colorCount)
{
    std::vector<BlockColor> palette = GetRandomColors(colorCount);
    if (palette.empty()) {
        palette.push_back(BlockColor::Red);
    }
    return palette;
}

// minBarriers is the floor for later repairs: FindBestRemovalCandidate picks a random barrier only
// while more than that many stand, and otherwise turns to blocked cars.
struct SettledCounts {
    int barriers = 0;
    int storages = 0;
    int minBarriers = 0;
};

// With automatic generation off the configured counts hold, negatives becoming 0. With it on, a
// count of 0 or more is taken as it is and a negative one asks for a random count scaled to the
// board.
SettledCounts SettleCounts(const LevelGeneratorConfig& config, int cells)
{
    SettledCounts counts;
    if (!config.autoGenerateStorageAndBarrier) {
        counts.barriers = std::max(config.barrierCount, 0);
        counts.storages = std::max(config.storageCount, 0);
        counts.minBarriers = counts.barriers;
        return counts;
    }
    if (config.barrierCount >= 0) {
        counts.barriers = config.barrierCount;
        counts.minBarriers = config.barrierCount;
    } else {
        // Difficulty 1 gives t = 0 and a ratio of 0.06, difficulty 6 and above t = 1 and about
        // 0.18. On 100 cells at difficulty 1 the base is 6, so least is 4.2 rounded to 4 and most
        // is 7.8 rounded to 8.
        const float t = engine::Mathf::Clamp(static_cast<float>(config.difficultyLevel - 1) / 5.0f, 0.0f, 1.0f);
        const float ratio = t * 0.12f + 0.06f;
        const float base = ratio * static_cast<float>(cells);
        const int least = engine::Mathf::Clamp(CarRules::RoundHalfEven(base * 0.7f), 2, std::max(cells / 5, 2));
        const int most =
            engine::Mathf::Clamp(CarRules::RoundHalfEven(base * 1.3f), least + 1, std::max(least + 2, cells / 3));
        // Range leaves out its upper bound, hence most + 1. The floor for repairs is least, not
        // the number drawn, so barriers drawn beyond it may be removed again.
        counts.barriers = engine::Random::Range(least, most + 1);
        counts.minBarriers = least;
    }
    if (config.storageCount >= 0) {
        counts.storages = config.storageCount;
    } else {
        // On 100 cells the range is 5 to 8: 100 / 20 = 5, and 100 / 8 = 12 is cut to 8.
        const int least = std::max(cells / 20, 2);
        const int most = std::min(cells / 8, 8);
        counts.storages = engine::Random::Range(least, most + 1);
        engine::Log::Info(engine::Format("自动生成仓库数量：{0} (范围: {1}-{2})", counts.storages, least, most));
    }
    return counts;
}

// The pointer leads into the vector, so it is good only until a piece is added or removed. With
// several pieces on a cell the first in list order wins.
const BlockConfig* FirstPieceAt(const std::vector<BlockConfig>& pieces, int row, int col)
{
    for (const BlockConfig& piece : pieces) {
        if (piece.Row == row && piece.Col == col) {
            return &piece;
        }
    }
    return nullptr;
}

/// GenerateBarrierWithValidation over the layout's own record of used cells (kept beside the keys, so
/// that listing the free cells of every trial reads no key).
std::optional<BlockConfig> PlaceBarrier(int width, int height, KeySet& usedPositions, std::vector<char>& usedCells,
                                        const std::vector<BlockConfig>& existingCars, int uniqId)
{
    std::vector<std::pair<int, int>> cells;
    // The bottom row and the top row, where cars drive out, get no barrier, so a board of fewer
    // than three rows has no candidate cell and the result is empty.
    for (int row = 1; row <= height - 2; ++row) {
        for (int col = 0; col < width; ++col) {
            if (usedCells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(col)] == 0) {
                cells.emplace_back(row, col);
            }
        }
    }
    if (cells.empty()) {
        return std::nullopt;
    }
    ShuffleList(cells);
    // The existing pieces and the barrier on trial, without copying the pieces.
    BlockConfig barrier;
    // The last entry points at barrier itself, so giving barrier a new cell below changes the
    // trial in place. existingCars must not be resized while these pointers are in use.
    std::vector<const BlockConfig*> trial;
    trial.reserve(existingCars.size() + 1);
    for (const BlockConfig& piece : existingCars) {
        trial.push_back(&piece);
    }
    trial.push_back(&barrier);
    for (const auto& [row, col] : cells) {
        barrier = BlockConfig();
        barrier.UniqId = uniqId;
        barrier.Row = row;
        barrier.Col = col;
        barrier.OriginState = engine::Random::Range(0, 16);
        barrier.Color = BlockColor::Red;
        barrier.BlockType = BlockType::Barrier;
        // Cells still empty count as free in this test. The first cell in shuffled order that
        // passes is taken, and the key set and the cell marks are updated together so that the
        // next call sees it as used. Appending the barrier is left to the caller.
        if (ExitTest(trial, width, height, GetExitSearch())) {
            usedPositions.insert(CarRules::CellKey(row, col));
            usedCells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)] =
                1;
            return barrier;
        }
    }
    return std::nullopt;
}

/// The used cells of a key set, one mark per board cell.
std::vector<char> UsedCells(const KeySet& usedPositions, int width, int height)
{
    std::vector<char> cells(
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (usedPositions.count(CarRules::CellKey(row, col)) != 0) {
                cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)] =
                    1;
            }
        }
    }
    return cells;
}

/// A layout while it grows: the pieces so far, the cells they take and the next piece's id.
struct LayoutBoard {
    int width = 0;
    int height = 0;
    std::vector<BlockConfig> pieces;
    // Keys from CarRules::CellKey for the taken cells. A piece added without its key would let a
    // later step put a second piece on the same cell.
    KeySet used;
    int nextId = 1;
};

/// The bottom rows start full, coloured diagonally through the palette from Red at (0, 0).
void FillBaseRows(LayoutBoard& board, const std::vector<BlockColor>& palette)
{
    const int width = board.width;
    const int height = board.height;
    // A third of the height but at least two rows, leaving two rows free where the height allows:
    // height 9 gives 3, height 3 gives 1. The height - 1 bound in the loop keeps the top row free
    // as well, so height 1 fills nothing.
    const int baseRows = std::min(std::max(height / 3, 2), std::max(height - 2, 1));
    const int paletteSize = static_cast<int>(palette.size());
    for (int row = 0; row < std::min(baseRows, height - 1); ++row) {
        for (int col = 0; col < width; ++col) {
            const std::string key = CarRules::CellKey(row, col);
            if (board.used.count(key) == 0) {
                // The index runs on across rows, so with width 5 and 3 colours row 1 starts at 5 %
                // 3 = 2, while a width that is a multiple of the palette size repeats one colour
                // up each column.
                board.pieces.push_back(MakeCar(board.nextId++, row, col,
                                               palette[static_cast<std::size_t>((row * width + col) % paletteSize)]));
                board.used.insert(key);
            }
        }
    }
}

/// Up to count barriers, one after another while a place for the next is found; how many stand.
int PlaceBarriers(LayoutBoard& board, int count)
{
    int placed = 0;
    std::vector<char> usedCells = UsedCells(board.used, board.width, board.height);
    for (int i = 0; i < count; ++i) {
        std::optional<BlockConfig> barrier =
            PlaceBarrier(board.width, board.height, board.used, usedCells, board.pieces, board.nextId);
        if (!barrier) {
            // A failed call has tried every free cell between the bottom and top rows, so another
            // call on the same pieces would fail too.
            break;
        }
        board.pieces.push_back(*barrier);
        ++board.nextId;
        ++placed;
    }
    return placed;
}

/// A storage with id uniqId at (row, col) facing side, of a random colour of the palette, holding one
/// to three cars of its colours.
BlockConfig MakeStorage(int uniqId, int row, int col, TargetDirection side, const std::vector<BlockColor>& palette)
{
    BlockConfig storage;
    storage.UniqId = uniqId;
    storage.Row = row;
    storage.Col = col;
    storage.BlockType = BlockType::Storage;
    storage.Color = RandomColorOf(palette);
    storage.Direction = side;
    const int held = engine::Random::Range(1, 4);
    std::vector<BlockColor> heldColors = palette;
    if (heldColors.size() >= 2) {
        ShuffleList(heldColors);
    }
    for (int i = 0; i < held; ++i) {
        TrashConfig stored;
        // The modulo starts the colours over when the storage holds more cars than the palette has
        // colours: 3 cars from 2 colours get the first, the second and the first again.
        stored.Color = heldColors[static_cast<std::size_t>(i) % heldColors.size()];
        storage.Attachments.push_back(stored);
    }
    return storage;
}

/// A storage on the free cell (row, col), facing the first of its sides, in random order, that lies on
/// the board, is faced by no other storage and holds a car (or gets a new one), and where every car can
/// still leave; the faced cell goes into storageTargets. placed of target stand before it. True when
/// it stands.
bool PlaceStorageAt(LayoutBoard& board, int row, int col, const std::vector<BlockColor>& palette,
                    KeySet& storageTargets, int placed, int target)
{
    std::vector<TargetDirection> sides = {TargetDirection::Up, TargetDirection::Down, TargetDirection::Left,
                                          TargetDirection::Right};
    ShuffleList(sides);
    for (const TargetDirection side : sides) {
        const auto [targetRow, targetCol] = GetTargetPosition(row, col, side);
        const std::string targetKey = CarRules::CellKey(targetRow, targetCol);
        if (!IsOnBoard(targetRow, targetCol, board.width, board.height) || storageTargets.count(targetKey) != 0) {
            continue;
        }
        if (board.used.count(targetKey) != 0) {
            const BlockConfig* there = FirstPieceAt(board.pieces, targetRow, targetCol);
            // A taken cell can be faced only if a car stands there; a barrier or another storage
            // rules the side out.
            if (there == nullptr || there->BlockType != BlockType::Block) {
                continue;
            }
        } else {
            // The faced car stays even when this side is then turned down.
            board.pieces.push_back(MakeCar(board.nextId++, targetRow, targetCol, RandomColorOf(palette)));
            board.used.insert(targetKey);
        }

        // The storage joins the list before the test because it blocks cars just as a barrier
        // does. Its id is the current nextId, which moves on only after success, so a rejected
        // storage is popped and its id used again.
        board.pieces.push_back(MakeStorage(board.nextId, row, col, side, palette));
        const int held = static_cast<int>(board.pieces.back().Attachments.size());
        const bool passes = ValidateAllCarsCanExit(board.pieces, board.width, board.height);
        if (!passes) {
            board.pieces.pop_back();
            continue;
        }
        // The cell is marked only now, so one whose four sides all fail stays free for a later
        // storage's faced car or for the final fill.
        board.used.insert(CarRules::CellKey(row, col));
        storageTargets.insert(targetKey);
        ++board.nextId;
        engine::Log::Info(engine::Format("成功生成仓库 {0}/{1}：位置=({2},{3})，方向={4}，附件数={5}", placed + 1,
                                         target, row, col, TargetDirectionName(side), held));
        return true;
    }
    return false;
}

/// Up to target storages on the free cells, visited in random order; how many stand.
int PlaceStorages(LayoutBoard& board, const std::vector<BlockColor>& palette, int target)
{
    std::vector<std::pair<int, int>> freeCells;
    for (int row = 0; row < board.height; ++row) {
        for (int col = 0; col < board.width; ++col) {
            if (board.used.count(CarRules::CellKey(row, col)) == 0) {
                freeCells.emplace_back(row, col);
            }
        }
    }
    ShuffleList(freeCells);
    KeySet storageTargets;
    int storages = 0;
    for (const auto& [row, col] : freeCells) {
        if (storages >= target) {
            break;
        }
        // The list was made before any storage stood; a car added for an earlier storage to face
        // may have taken this cell since.
        if (board.used.count(CarRules::CellKey(row, col)) != 0) {
            continue;
        }
        if (PlaceStorageAt(board, row, col, palette, storageTargets, storages, target)) {
            ++storages;
        }
    }
    return storages;
}

} // namespace

// Rows count upwards to the exit row height - 1, so Up adds 1 to the row. The result can lie off
// the board, which the callers check with IsOnBoard, and a direction outside the four gives back
// the starting cell.
std::pair<int, int> GetTargetPosition(int row, int col, TargetDirection direction)
{
    switch (direction) {
    case TargetDirection::Up: return {row + 1, col};
    case TargetDirection::Down: return {row - 1, col};
    case TargetDirection::Left: return {row, col - 1};
    case TargetDirection::Right: return {row, col + 1};
    default: return {row, col};
    }
}

// On success the new cell is added to usedPositions, but the barrier is only returned: the caller
// must append it to its list and move its id on. When no cell passes, usedPositions is unchanged
// and the result is empty.
std::optional<BlockConfig> GenerateBarrierWithValidation(int width, int height, KeySet& usedPositions,
                                                         const std::vector<BlockConfig>& existingCars, int uniqId)
{
    std::vector<char> usedCells = UsedCells(usedPositions, width, height);
    return PlaceBarrier(width, height, usedPositions, usedCells, existingCars, uniqId);
}

// Puts randomly coloured cars on the free cells in random order, advancing uniqId through the
// reference. No exit test is run, so a cell that obstacles wall off gets a car like any other;
// FreeTrappedCars is the repair that opens such pockets.
void FillRemainingPositions(std::vector<BlockConfig>& carConfigs, KeySet& usedPositions,
                            const std::vector<BlockColor>& availableColors, int width, int height, int /*targetCount*/,
                            int& uniqId)
{
    const int cells = width * height;
    std::vector<std::pair<int, int>> free;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (usedPositions.count(CarRules::CellKey(row, col)) == 0) {
                free.emplace_back(row, col);
            }
        }
    }
    const int barriers = CountOfType(carConfigs, BlockType::Barrier);
    if (free.empty()) {
        return;
    }
    int put = 0;
    while (static_cast<int>(usedPositions.size()) < cells && !free.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(free.size()));
        const auto [row, col] = free[static_cast<std::size_t>(index)];
        free.erase(free.begin() + index);
        carConfigs.push_back(MakeCar(uniqId++, row, col, RandomColorOf(availableColors)));
        usedPositions.insert(CarRules::CellKey(row, col));
        ++put;
    }
    if (put > 0) {
        engine::Log::Info(engine::Format("强制填充了 {0} 个空位，当前已使用={1}/{2}，总格子数={3}，障碍物={4}", put,
                                         usedPositions.size(), cells, cells, barriers));
    }
    if (!free.empty()) {
        engine::Log::Warning(
            engine::Format("警告：仍有 {0} 个空位未填充！已使用={1}/{2}", free.size(), usedPositions.size(), cells));
    }
}

std::vector<BlockConfig> GenerateCarConfigsSmart(const LevelGeneratorConfig& config, int& minBarrierCount)
{
    const int cells = config.width * config.height;
    const std::vector<BlockColor> palette = LayoutPalette(config.colorCount);
    const SettledCounts counts = SettleCounts(config, cells);
    minBarrierCount = counts.minBarriers;

    LayoutBoard board;
    board.width = config.width;
    board.height = config.height;
    FillBaseRows(board, palette);
    if (counts.barriers >= 1) {
        // Fewer barriers may fit than were asked for, and the floor then drops to the number
        // standing: with a fixed count of 6 and 4 placed, the caller gets 4.
        minBarrierCount = std::min(minBarrierCount, PlaceBarriers(board, counts.barriers));
    }

    engine::Log::Info(engine::Format("开始生成仓库：目标数量={0}", counts.storages));
    const int storages = PlaceStorages(board, palette, counts.storages);
    if (storages < counts.storages) {
        engine::Log::Warning(engine::Format("仓库生成不完整：目标={0}，实际生成={1}", counts.storages, storages));
    }

    const std::vector<BlockConfig>& pieces = board.pieces;
    engine::Log::Info(engine::Format("准备填充空位：当前障碍物={0}，当前仓库={1}，目标可用格子={2}",
                                     CountOfType(pieces, BlockType::Barrier), CountOfType(pieces, BlockType::Storage),
                                     cells));
    FillRemainingPositions(board.pieces, board.used, palette, board.width, board.height, cells, board.nextId);
    engine::Log::Info(engine::Format("智能生成完成：总格子数={0}, 已使用={1}, 普通车辆={2}, 仓库={3}, 障碍物={4}",
                                     cells, board.used.size(), CountOfType(pieces, BlockType::Block),
                                     CountOfType(pieces, BlockType::Storage), CountOfType(pieces, BlockType::Barrier)));
    // A plain return does not move from a member of a local object, so without std::move the whole
    // list would be copied.
    return std::move(board.pieces);
}

// Works from the list alone: the used keys are rebuilt, so cells emptied by a removal count as
// free again, and two pieces on one cell count once.
void EnsureAllCellsFilled(std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& generatorConfig)
{
    const int width = generatorConfig.width;
    const int height = generatorConfig.height;
    const int cells = width * height;
    KeySet used;
    int nextId = 1;
    for (const BlockConfig& piece : carConfigs) {
        used.insert(CarRules::CellKey(piece.Row, piece.Col));
        // New ids start above the highest one present, so they cannot clash with a piece in the
        // list; gaps left by removed pieces are not refilled.
        nextId = std::max(nextId, piece.UniqId + 1);
    }
    const int barriers = CountOfType(carConfigs, BlockType::Barrier);
    const std::vector<BlockColor> palette = LayoutPalette(generatorConfig.colorCount);

    const auto freeCells = [&]() {
        std::vector<std::pair<int, int>> free;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                if (used.count(CarRules::CellKey(row, col)) == 0) {
                    free.emplace_back(row, col);
                }
            }
        }
        return free;
    };
    int put = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [row, col] : freeCells()) {
            if (static_cast<int>(used.size()) >= cells) {
                break;
            }
            carConfigs.push_back(MakeCar(nextId++, row, col, RandomColorOf(palette)));
            used.insert(CarRules::CellKey(row, col));
            ++put;
        }
    }
    if (put > 0) {
        engine::Log::Info(
            engine::Format("EnsureAllCellsFilled: 填充了 {0} 个空位，当前已使用={1}/{2}，总格子数={3}，障碍物={4}", put,
                           used.size(), cells, cells, barriers));
    }
    if (static_cast<int>(used.size()) < cells) {
        engine::Log::Error(
            engine::Format("错误：仍有空位未填充！已使用={0}/{1}，总格子数={2}，障碍物={3}，空位数量={4}", used.size(),
                           cells, cells, barriers, cells - static_cast<int>(used.size())));
        for (const auto& [row, col] : freeCells()) {
            carConfigs.push_back(MakeCar(nextId++, row, col, RandomColorOf(palette)));
            used.insert(CarRules::CellKey(row, col));
            ++put;
        }
        engine::Log::Info(engine::Format("强制填充完成：最终已使用={0}/{1}，本次填充={2}", used.size(), cells, put));
    } else {
        engine::Log::Info(
            engine::Format("EnsureAllCellsFilled: 验证通过！已使用={0}/{1}，总格子数={2}", used.size(), cells, cells));
    }
}

// Points each storage at a random neighbouring car. It belongs after the last removal, since
// taking a car away later could leave a storage facing an empty cell. The exit test reads only
// positions and types, so a new direction cannot shut a car in. Two storages may end up facing the
// same car, as only the presence of a car is checked.
void RandomizeStorageDirections(std::vector<BlockConfig>& carConfigs, int width, int height)
{
    constexpr std::array<TargetDirection, 4> kSides = {TargetDirection::Up, TargetDirection::Down,
                                                       TargetDirection::Left, TargetDirection::Right};
    for (BlockConfig& storage : carConfigs) {
        if (storage.BlockType != BlockType::Storage) {
            continue;
        }
        std::vector<TargetDirection> options;
        for (const TargetDirection side : kSides) {
            const auto target = GetTargetPosition(storage.Row, storage.Col, side);
            const int row = target.first;
            const int col = target.second;
            if (!IsOnBoard(row, col, width, height)) {
                continue;
            }
            const bool car = std::any_of(carConfigs.begin(), carConfigs.end(), [&](const BlockConfig& piece) {
                return piece.Row == row && piece.Col == col && piece.BlockType == BlockType::Block;
            });
            if (car) {
                options.push_back(side);
            }
        }
        if (options.empty()) {
            // With no car beside it the storage faces nothing; GetTargetPosition turns None into
            // the storage's own cell.
            storage.Direction = TargetDirection::None;
            engine::Log::Warning(
                engine::Format("仓库({0},{1}) 周围没有普通车辆，无法设置方向", storage.Row, storage.Col));
            continue;
        }
        storage.Direction =
            options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
        engine::Log::Info(engine::Format("仓库({0},{1})设置方向为 {2}，可选方向数={3}", storage.Row, storage.Col,
                                         TargetDirectionName(storage.Direction), options.size()));
    }
}

} // namespace LevelAutoGenerator

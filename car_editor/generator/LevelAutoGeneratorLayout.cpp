// The layout stages: which piece stands on every cell, the exit test, its repair and the refill.
#include "car_editor/generator/LevelAutoGenerator.h"

#include "car_playtest/rules/BoardPaths.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace LevelAutoGenerator {

namespace {

constexpr int kMaxExitPasses = 1024;
constexpr int kMaxRepairs = 30;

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

BlockColor RandomColorOf(const std::vector<BlockColor>& palette)
{
    return palette[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(palette.size())))];
}

int CountOfType(const std::vector<BlockConfig>& pieces, BlockType type)
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [type](const BlockConfig& piece) { return piece.BlockType == type; }));
}

bool IsOnBoard(int row, int col, int width, int height) { return row >= 0 && col >= 0 && row < height && col < width; }

/// The palette the layout colours from; never empty, so a direct call with no colours still lays out.
std::vector<BlockColor> LayoutPalette(int colorCount)
{
    std::vector<BlockColor> palette = GetRandomColors(colorCount);
    if (palette.empty()) {
        palette.push_back(BlockColor::Red);
    }
    return palette;
}

struct SettledCounts {
    int barriers = 0;
    int storages = 0;
    int minBarriers = 0;
};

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
        const float t = engine::Mathf::Clamp(static_cast<float>(config.difficultyLevel - 1) / 5.0f, 0.0f, 1.0f);
        const float ratio = t * 0.12f + 0.06f;
        const float base = ratio * static_cast<float>(cells);
        const int least = engine::Mathf::Clamp(CarRules::RoundHalfEven(base * 0.7f), 2, std::max(cells / 5, 2));
        const int most =
            engine::Mathf::Clamp(CarRules::RoundHalfEven(base * 1.3f), least + 1, std::max(least + 2, cells / 3));
        counts.barriers = engine::Random::Range(least, most + 1);
        counts.minBarriers = least;
    }
    if (config.storageCount >= 0) {
        counts.storages = config.storageCount;
    } else {
        const int least = std::max(cells / 20, 2);
        const int most = std::min(cells / 8, 8);
        counts.storages = engine::Random::Range(least, most + 1);
        engine::Log::Info(engine::Format("自动生成仓库数量：{0} (范围: {1}-{2})", counts.storages, least, most));
    }
    return counts;
}

const BlockConfig* FirstPieceAt(const std::vector<BlockConfig>& pieces, int row, int col)
{
    for (const BlockConfig& piece : pieces) {
        if (piece.Row == row && piece.Col == col) {
            return &piece;
        }
    }
    return nullptr;
}

/// How many pieces that block stand on each board cell (pieces off the board can block nothing).
class Occupancy {
public:
    Occupancy(int width, int height)
        : m_Width(width),
          m_Height(height),
          m_Counts(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0)
    {}
    void Add(const BlockConfig& piece, int delta)
    {
        if (IsOnBoard(piece.Row, piece.Col, m_Width, m_Height)) {
            m_Counts[Index(piece.Row, piece.Col)] += delta;
        }
    }
    bool CanReachTop(int row, int col) const
    {
        // The search never examines its start cell, so the start's own piece needs no exception.
        return CarRules::CanReachTopCells(row, col, m_Height, m_Width,
                                          [this](int r, int c) { return m_Counts[Index(r, c)] > 0; });
    }

private:
    std::size_t Index(int row, int col) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(col);
    }
    int m_Width;
    int m_Height;
    std::vector<int> m_Counts;
};

bool Blocks(const BlockConfig& piece)
{
    return piece.BlockType == BlockType::Block || piece.BlockType == BlockType::Barrier ||
           piece.BlockType == BlockType::Storage;
}

bool IsObstacle(const BlockConfig& piece)
{
    return piece.BlockType == BlockType::Barrier || piece.BlockType == BlockType::Storage;
}

constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, -1}, {0, 1}}};

/// The free cells a car can drive out through: every free board cell joined through free cells to a
/// free cell of the top row. Cars only ever leave, so the region only grows, and each cell joins it at
/// most once over a whole exit test. A car can leave exactly when a free neighbour lies in it (or it
/// stands in the top row), which is what the search from each car finds.
class ExitRegion {
public:
    ExitRegion(int width, int height, const std::vector<const BlockConfig*>& pieces)
        : m_Width(width),
          m_Height(height),
          m_Counts(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0),
          m_InRegion(m_Counts.size(), 0)
    {
        for (const BlockConfig* piece : pieces) {
            if (Blocks(*piece) && IsOnBoard(piece->Row, piece->Col, m_Width, m_Height)) {
                ++m_Counts[Index(piece->Row, piece->Col)];
            }
        }
        for (int col = 0; col < m_Width && m_Height > 0; ++col) {
            Grow(m_Height - 1, col);
        }
    }

    bool CanLeave(const BlockConfig& car) const
    {
        if (car.Row + 1 == m_Height) {
            return true;
        }
        if (m_Width <= 0 || m_Height <= 0) {
            return false;
        }
        if (!IsOnBoard(car.Row, car.Col, m_Width, m_Height)) {
            // A car off the board (no generated level has one) takes the plain search.
            return CarRules::CanReachTopCells(car.Row, car.Col, m_Height, m_Width,
                                              [this](int r, int c) { return m_Counts[Index(r, c)] > 0; });
        }
        for (const auto& [dr, dc] : kSteps) {
            const int row = car.Row + dr;
            const int col = car.Col + dc;
            if (IsOnBoard(row, col, m_Width, m_Height) && m_InRegion[Index(row, col)] != 0) {
                return true;
            }
        }
        return false;
    }

    void Leave(const BlockConfig& car)
    {
        if (!IsOnBoard(car.Row, car.Col, m_Width, m_Height) || --m_Counts[Index(car.Row, car.Col)] > 0) {
            return;
        }
        bool joins = car.Row == m_Height - 1;
        for (const auto& [dr, dc] : kSteps) {
            const int row = car.Row + dr;
            const int col = car.Col + dc;
            joins = joins || (IsOnBoard(row, col, m_Width, m_Height) && m_InRegion[Index(row, col)] != 0);
        }
        if (joins) {
            Grow(car.Row, car.Col);
        }
    }

private:
    /// Adds the free cell and every free cell joined to it.
    void Grow(int row, int col)
    {
        const std::size_t start = Index(row, col);
        if (m_Counts[start] > 0 || m_InRegion[start] != 0) {
            return;
        }
        m_InRegion[start] = 1;
        m_Open.assign(1, {row, col});
        while (!m_Open.empty()) {
            const auto [r, c] = m_Open.back();
            m_Open.pop_back();
            for (const auto& [dr, dc] : kSteps) {
                const int nr = r + dr;
                const int nc = c + dc;
                if (!IsOnBoard(nr, nc, m_Width, m_Height)) {
                    continue;
                }
                const std::size_t at = Index(nr, nc);
                if (m_Counts[at] == 0 && m_InRegion[at] == 0) {
                    m_InRegion[at] = 1;
                    m_Open.emplace_back(nr, nc);
                }
            }
        }
    }
    std::size_t Index(int row, int col) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(col);
    }

    int m_Width;
    int m_Height;
    std::vector<int> m_Counts;
    std::vector<char> m_InRegion;
    std::vector<std::pair<int, int>> m_Open;
};

ExitSearch g_ExitSearch = ExitSearch::FloodFromExits;

/// One pass of the exit test: every car still standing, from the last to the first, leaves when it
/// can (a car that leaves stops blocking those tested after it); true when any left.
template <class CanLeave, class Leave>
bool ExitPass(std::vector<const BlockConfig*>& cars, const CanLeave& canLeave, const Leave& leave)
{
    bool removed = false;
    std::vector<char> left(cars.size(), 0);
    for (std::size_t i = cars.size(); i-- > 0;) {
        if (canLeave(*cars[i])) {
            leave(*cars[i]);
            left[i] = 1;
            removed = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (left[i] == 0) {
            cars[kept++] = cars[i];
        }
    }
    cars.resize(kept);
    return removed;
}

/// Whether every car leaves, in whatever order: a car able to leave stays able as others leave, so the
/// cars that ever leave do not depend on the order. One flood from the exits, grown from each cell its
/// cars leave; a car off the board (no generated level has one) is asked once the board has emptied as
/// far as it can, since it never frees a cell.
bool EveryCarLeaves(const std::vector<const BlockConfig*>& pieces, int width, int height)
{
    const std::size_t cells =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    const auto index = [width](int row, int col) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
    };
    std::vector<int> counts(cells, 0);
    std::vector<int> carsAt(cells, 0);
    std::vector<const BlockConfig*> offBoard;
    for (const BlockConfig* piece : pieces) {
        const bool on = IsOnBoard(piece->Row, piece->Col, width, height);
        if (on && Blocks(*piece)) {
            ++counts[index(piece->Row, piece->Col)];
        }
        if (piece->BlockType == BlockType::Block) {
            if (on) {
                ++carsAt[index(piece->Row, piece->Col)];
            } else {
                offBoard.push_back(piece);
            }
        }
    }
    std::vector<char> inRegion(cells, 0);
    // Cells whose cars may be able to leave now.
    std::vector<std::pair<int, int>> check;
    std::vector<std::pair<int, int>> open;
    const auto grow = [&](int row, int col) {
        inRegion[index(row, col)] = 1;
        open.assign(1, {row, col});
        while (!open.empty()) {
            const auto [r, c] = open.back();
            open.pop_back();
            for (const auto& [dr, dc] : kSteps) {
                const int nr = r + dr;
                const int nc = c + dc;
                if (!IsOnBoard(nr, nc, width, height)) {
                    continue;
                }
                const std::size_t at = index(nr, nc);
                if (carsAt[at] > 0) {
                    check.emplace_back(nr, nc);
                }
                if (counts[at] == 0 && inRegion[at] == 0) {
                    inRegion[at] = 1;
                    open.emplace_back(nr, nc);
                }
            }
        }
    };
    for (int col = 0; col < width && height > 0; ++col) {
        const std::size_t at = index(height - 1, col);
        if (carsAt[at] > 0) {
            check.emplace_back(height - 1, col);
        } else if (counts[at] == 0 && inRegion[at] == 0) {
            grow(height - 1, col);
        }
    }
    while (!check.empty()) {
        const auto [row, col] = check.back();
        check.pop_back();
        const std::size_t at = index(row, col);
        if (carsAt[at] == 0) {
            continue;
        }
        bool canLeave = row == height - 1;
        for (const auto& [dr, dc] : kSteps) {
            const int nr = row + dr;
            const int nc = col + dc;
            canLeave = canLeave || (IsOnBoard(nr, nc, width, height) && inRegion[index(nr, nc)] != 0);
        }
        if (!canLeave) {
            continue;
        }
        // Every car stacked on the cell leaves; the cell opens unless an obstacle stands there too.
        counts[at] -= carsAt[at];
        carsAt[at] = 0;
        if (counts[at] == 0) {
            grow(row, col);
        }
    }
    if (std::any_of(carsAt.begin(), carsAt.end(), [](int n) { return n > 0; })) {
        return false;
    }
    return std::all_of(offBoard.begin(), offBoard.end(), [&](const BlockConfig* car) {
        return CarRules::CanReachTopCells(car->Row, car->Col, height, width,
                                          [&](int r, int c) { return counts[index(r, c)] > 0; });
    });
}

/// The exit test over the pieces in list order (the trials of the layout append one piece without
/// copying the list).
bool ExitTest(const std::vector<const BlockConfig*>& pieces, int width, int height, ExitSearch search)
{
    std::vector<const BlockConfig*> cars;
    for (const BlockConfig* piece : pieces) {
        if (piece->BlockType == BlockType::Block) {
            cars.push_back(piece);
        }
    }
    // Each pass that does not stall lets at least one car out, so with fewer cars than the pass limit
    // the limit is never reached and only which cars ever leave counts.
    if (search == ExitSearch::FloodFromExits && static_cast<int>(cars.size()) < kMaxExitPasses) {
        if (EveryCarLeaves(pieces, width, height)) {
            return true;
        }
        engine::Log::Warning("验证失败：存在无法依次驶出的车辆");
        return false;
    }
    // Obstacles and the cars still on the board, for the search from each car.
    Occupancy standing(width, height);
    std::optional<ExitRegion> region;
    if (search == ExitSearch::SearchPerCar) {
        for (const BlockConfig* piece : pieces) {
            if (Blocks(*piece)) {
                standing.Add(*piece, 1);
            }
        }
    } else {
        region.emplace(width, height, pieces);
    }
    const auto canLeave = [&](const BlockConfig& car) {
        return region ? region->CanLeave(car) : standing.CanReachTop(car.Row, car.Col);
    };
    const auto leave = [&](const BlockConfig& car) {
        if (region) {
            region->Leave(car);
        } else {
            standing.Add(car, -1);
        }
    };

    int passes = 0;
    while (!cars.empty() && passes < kMaxExitPasses) {
        ++passes;
        if (!ExitPass(cars, canLeave, leave)) {
            engine::Log::Warning("验证失败：存在无法依次驶出的车辆");
            return false;
        }
    }
    if (passes >= kMaxExitPasses) {
        engine::Log::Warning("验证失败：达到最大迭代次数，可能存在循环阻塞");
        return false;
    }
    return true;
}

/// GenerateBarrierWithValidation over the layout's own record of used cells (kept beside the keys, so
/// that listing the free cells of every trial reads no key).
std::optional<BlockConfig> PlaceBarrier(int width, int height, KeySet& usedPositions, std::vector<char>& usedCells,
                                        const std::vector<BlockConfig>& existingCars, int uniqId)
{
    std::vector<std::pair<int, int>> cells;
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
        if (ExitTest(trial, width, height, g_ExitSearch)) {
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

} // namespace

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

bool CanReachTopWithObstacles(int startRow, int startCol, int mapHeight, int mapWidth, const KeySet* blockedPositions)
{
    const std::string startKey = CarRules::CellKey(startRow, startCol);
    return CarRules::CanReachTop(startRow, startCol, mapHeight, mapWidth, [&](const std::string& key) {
        return blockedPositions != nullptr && key != startKey && blockedPositions->count(key) != 0;
    });
}

ExitSearch GetExitSearch() { return g_ExitSearch; }

void SetExitSearch(ExitSearch search) { g_ExitSearch = search; }

bool ValidateAllCarsCanExit(const std::vector<BlockConfig>& carConfigs, int width, int height)
{
    return ValidateAllCarsCanExit(carConfigs, width, height, g_ExitSearch);
}

bool ValidateAllCarsCanExit(const std::vector<BlockConfig>& carConfigs, int width, int height, ExitSearch search)
{
    std::vector<const BlockConfig*> pieces;
    pieces.reserve(carConfigs.size());
    for (const BlockConfig& piece : carConfigs) {
        pieces.push_back(&piece);
    }
    return ExitTest(pieces, width, height, search);
}

std::optional<BlockConfig> GenerateBarrierWithValidation(int width, int height, KeySet& usedPositions,
                                                         const std::vector<BlockConfig>& existingCars, int uniqId)
{
    std::vector<char> usedCells = UsedCells(usedPositions, width, height);
    return PlaceBarrier(width, height, usedPositions, usedCells, existingCars, uniqId);
}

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
    const int width = config.width;
    const int height = config.height;
    const int cells = width * height;
    const std::vector<BlockColor> palette = LayoutPalette(config.colorCount);
    const SettledCounts counts = SettleCounts(config, cells);
    minBarrierCount = counts.minBarriers;

    std::vector<BlockConfig> pieces;
    KeySet used;
    int nextId = 1;

    // The bottom rows start full, coloured diagonally through the palette from Red at (0, 0).
    const int baseRows = std::min(std::max(height / 3, 2), std::max(height - 2, 1));
    const int paletteSize = static_cast<int>(palette.size());
    for (int row = 0; row < std::min(baseRows, height - 1); ++row) {
        for (int col = 0; col < width; ++col) {
            const std::string key = CarRules::CellKey(row, col);
            if (used.count(key) == 0) {
                pieces.push_back(
                    MakeCar(nextId++, row, col, palette[static_cast<std::size_t>((row * width + col) % paletteSize)]));
                used.insert(key);
            }
        }
    }

    if (counts.barriers >= 1) {
        int placed = 0;
        std::vector<char> usedCells = UsedCells(used, width, height);
        for (int i = 0; i < counts.barriers; ++i) {
            std::optional<BlockConfig> barrier = PlaceBarrier(width, height, used, usedCells, pieces, nextId);
            if (!barrier) {
                break;
            }
            pieces.push_back(*barrier);
            ++nextId;
            ++placed;
        }
        minBarrierCount = std::min(minBarrierCount, placed);
    }

    engine::Log::Info(engine::Format("开始生成仓库：目标数量={0}", counts.storages));
    std::vector<std::pair<int, int>> freeCells;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (used.count(CarRules::CellKey(row, col)) == 0) {
                freeCells.emplace_back(row, col);
            }
        }
    }
    ShuffleList(freeCells);
    KeySet storageTargets;
    int storages = 0;
    for (const auto& [row, col] : freeCells) {
        if (storages >= counts.storages) {
            break;
        }
        if (used.count(CarRules::CellKey(row, col)) != 0) {
            continue;
        }
        std::vector<TargetDirection> sides = {TargetDirection::Up, TargetDirection::Down, TargetDirection::Left,
                                              TargetDirection::Right};
        ShuffleList(sides);
        for (const TargetDirection side : sides) {
            const auto [targetRow, targetCol] = GetTargetPosition(row, col, side);
            const std::string targetKey = CarRules::CellKey(targetRow, targetCol);
            if (!IsOnBoard(targetRow, targetCol, width, height) || storageTargets.count(targetKey) != 0) {
                continue;
            }
            if (used.count(targetKey) != 0) {
                const BlockConfig* there = FirstPieceAt(pieces, targetRow, targetCol);
                if (there == nullptr || there->BlockType != BlockType::Block) {
                    continue;
                }
            } else {
                // The faced car stays even when this side is then turned down.
                pieces.push_back(MakeCar(nextId++, targetRow, targetCol, RandomColorOf(palette)));
                used.insert(targetKey);
            }

            BlockConfig storage;
            storage.UniqId = nextId;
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
                stored.Color = heldColors[static_cast<std::size_t>(i) % heldColors.size()];
                storage.Attachments.push_back(stored);
            }

            pieces.push_back(storage);
            const bool passes = ValidateAllCarsCanExit(pieces, width, height);
            if (!passes) {
                pieces.pop_back();
                continue;
            }
            used.insert(CarRules::CellKey(row, col));
            storageTargets.insert(targetKey);
            ++nextId;
            ++storages;
            engine::Log::Info(engine::Format("成功生成仓库 {0}/{1}：位置=({2},{3})，方向={4}，附件数={5}", storages,
                                             counts.storages, row, col, TargetDirectionName(side), held));
            break;
        }
    }
    if (storages < counts.storages) {
        engine::Log::Warning(engine::Format("仓库生成不完整：目标={0}，实际生成={1}", counts.storages, storages));
    }

    engine::Log::Info(engine::Format("准备填充空位：当前障碍物={0}，当前仓库={1}，目标可用格子={2}",
                                     CountOfType(pieces, BlockType::Barrier), CountOfType(pieces, BlockType::Storage),
                                     cells));
    FillRemainingPositions(pieces, used, palette, width, height, cells, nextId);
    engine::Log::Info(engine::Format("智能生成完成：总格子数={0}, 已使用={1}, 普通车辆={2}, 仓库={3}, 障碍物={4}",
                                     cells, used.size(), CountOfType(pieces, BlockType::Block),
                                     CountOfType(pieces, BlockType::Storage), CountOfType(pieces, BlockType::Barrier)));
    return pieces;
}

const BlockConfig* FindBestRemovalCandidate(const std::vector<BlockConfig>& carConfigs, int width, int height,
                                            int minBarrierCount)
{
    std::vector<const BlockConfig*> barriers;
    for (const BlockConfig& piece : carConfigs) {
        if (piece.BlockType == BlockType::Barrier) {
            barriers.push_back(&piece);
        }
    }
    if (static_cast<int>(barriers.size()) > minBarrierCount) {
        return barriers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(barriers.size())))];
    }

    // Every other piece stays in place; a car's own cell never blocks it.
    Occupancy everything(width, height);
    for (const BlockConfig& piece : carConfigs) {
        if (Blocks(piece)) {
            everything.Add(piece, 1);
        }
    }
    const BlockConfig* best = nullptr;
    int bestRank = 0;
    for (const BlockConfig& car : carConfigs) {
        if (car.BlockType != BlockType::Block) {
            continue;
        }
        if (everything.CanReachTop(car.Row, car.Col)) {
            continue;
        }
        int rank = 1;
        const bool keyed = std::any_of(car.Elements.begin(), car.Elements.end(), [](const BlockElementInfo& element) {
            return element.ElementType == BlockElementType::Key || element.ElementType == BlockElementType::Lock;
        });
        if (keyed) {
            rank = 3;
        } else if (std::any_of(car.Elements.begin(), car.Elements.end(),
                               [](const BlockElementInfo& element) { return element.Active; })) {
            rank = 2;
        }
        if (best == nullptr || rank < bestRank) {
            best = &car;
            bestRank = rank;
        }
    }
    return best;
}

void FixCarsToMakeAllExit(std::vector<BlockConfig>& carConfigs, int width, int height,
                          const LevelGeneratorConfig& /*config*/, int minBarrierCount)
{
    if (ValidateAllCarsCanExit(carConfigs, width, height)) {
        return;
    }
    int attempt = 0;
    for (;; ++attempt) {
        const BlockConfig* candidate = FindBestRemovalCandidate(carConfigs, width, height, minBarrierCount);
        if (candidate == nullptr) {
            engine::Log::Warning("修复失败：没有可移除的候选车辆，关卡可能仍不可解");
            break;
        }
        const BlockConfig removed = *candidate;
        carConfigs.erase(carConfigs.begin() + (candidate - carConfigs.data()));
        engine::Log::Info(engine::Format("移除阻挡车辆：UniqId={0}, BlockType={1}, 位置=({2},{3}), 元素数={4}",
                                         removed.UniqId, BlockTypeName(removed.BlockType), removed.Row, removed.Col,
                                         removed.Elements.size()));
        if (ValidateAllCarsCanExit(carConfigs, width, height) || attempt == kMaxRepairs - 1) {
            break;
        }
    }
    if (attempt == kMaxRepairs - 1) {
        engine::Log::Warning("修复达到最大尝试次数，关卡可能仍存在不可开出的车辆");
    } else {
        engine::Log::Info(engine::Format("修复完成：尝试次数={0}", attempt + 1));
    }
}

void FreeTrappedCars(std::vector<BlockConfig>& carConfigs, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    const auto index = [width](int row, int col) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
    };
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Every cell that is not an obstacle holds a car once the board is filled; a car can leave exactly
    // when its cell is joined to the top row through such cells.
    for (;;) {
        std::vector<char> walled(cells, 0);
        for (const BlockConfig& piece : carConfigs) {
            if (IsObstacle(piece) && IsOnBoard(piece.Row, piece.Col, width, height)) {
                walled[index(piece.Row, piece.Col)] = 1;
            }
        }
        // 1: joined to the top row; 2: in the pocket found below.
        std::vector<char> mark(cells, 0);
        const auto flood = [&](int row, int col, char value) {
            std::vector<std::pair<int, int>> open{{row, col}};
            mark[index(row, col)] = value;
            while (!open.empty()) {
                const auto [r, c] = open.back();
                open.pop_back();
                for (const auto& [dr, dc] : kSteps) {
                    const int nr = r + dr;
                    const int nc = c + dc;
                    if (IsOnBoard(nr, nc, width, height) && walled[index(nr, nc)] == 0 && mark[index(nr, nc)] == 0) {
                        mark[index(nr, nc)] = value;
                        open.emplace_back(nr, nc);
                    }
                }
            }
        };
        for (int col = 0; col < width; ++col) {
            if (walled[index(height - 1, col)] == 0 && mark[index(height - 1, col)] == 0) {
                flood(height - 1, col, 1);
            }
        }
        std::optional<std::pair<int, int>> trapped;
        for (int row = 0; row < height && !trapped; ++row) {
            for (int col = 0; col < width && !trapped; ++col) {
                if (walled[index(row, col)] == 0 && mark[index(row, col)] == 0) {
                    trapped.emplace(row, col);
                }
            }
        }
        if (!trapped) {
            return;
        }
        flood(trapped->first, trapped->second, 2);

        // The obstacle to take away: one beside the pocket, preferably also beside the open board (then
        // its cell joins the two), a barrier before a storage, in list order.
        const auto borders = [&](const BlockConfig& piece, char value) {
            for (const auto& [dr, dc] : kSteps) {
                const int r = piece.Row + dr;
                const int c = piece.Col + dc;
                if (IsOnBoard(r, c, width, height) && walled[index(r, c)] == 0 && mark[index(r, c)] == value) {
                    return true;
                }
            }
            return false;
        };
        std::optional<std::size_t> chosen;
        int best = 0;
        for (std::size_t i = 0; i < carConfigs.size(); ++i) {
            const BlockConfig& piece = carConfigs[i];
            if (!IsObstacle(piece) || !IsOnBoard(piece.Row, piece.Col, width, height) || !borders(piece, 2)) {
                continue;
            }
            const int rank = (borders(piece, 1) ? 0 : 2) + (piece.BlockType == BlockType::Barrier ? 0 : 1);
            if (!chosen || rank < best) {
                chosen = i;
                best = rank;
            }
        }
        if (!chosen) {
            // A pocket that no obstacle borders would reach the top row; nothing more can be done.
            engine::Log::Warning("修复失败：被围住的车辆旁没有可移除的障碍物");
            return;
        }
        const BlockConfig removed = carConfigs[*chosen];
        carConfigs.erase(carConfigs.begin() + static_cast<std::ptrdiff_t>(*chosen));
        engine::Log::Info(engine::Format(
            "移除围住车辆的障碍：UniqId={0}, BlockType={1}, 位置=({2},{3})，被围格子=({4},{5})", removed.UniqId,
            BlockTypeName(removed.BlockType), removed.Row, removed.Col, trapped->first, trapped->second));
    }
}

void EnsureAllCellsFilled(std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& generatorConfig)
{
    const int width = generatorConfig.width;
    const int height = generatorConfig.height;
    const int cells = width * height;
    KeySet used;
    int nextId = 1;
    for (const BlockConfig& piece : carConfigs) {
        used.insert(CarRules::CellKey(piece.Row, piece.Col));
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

// The exit test (whether the cars can leave one after another) and the repairs that make a layout
// pass it: taking away the pieces that block, and freeing the cells obstacles wall off.
#include "car_editor/generator/LevelAutoGeneratorExits.h"

#include "car_playtest/rules/BoardPaths.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace LevelAutoGenerator {

namespace {

constexpr int kMaxExitPasses = 1024;
constexpr int kMaxRepairs = 30;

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

} // namespace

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

} // namespace LevelAutoGenerator

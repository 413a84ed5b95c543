// The layout stages: which piece stands on every cell, the exit test, its repair and the refill.
#include "car_editor/generator/LevelAutoGenerator.h"

#include "car_playtest/rules/BoardPaths.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <array>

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

bool ValidateAllCarsCanExit(const std::vector<BlockConfig>& carConfigs, int width, int height)
{
    std::vector<const BlockConfig*> cars;
    // Obstacles and the cars still on the board: a car that leaves stops blocking those tested after it
    // in the same pass.
    Occupancy standing(width, height);
    for (const BlockConfig& piece : carConfigs) {
        if (piece.BlockType == BlockType::Block) {
            cars.push_back(&piece);
        }
        if (Blocks(piece)) {
            standing.Add(piece, 1);
        }
    }

    int passes = 0;
    while (!cars.empty() && passes < kMaxExitPasses) {
        ++passes;
        bool removed = false;
        for (int i = static_cast<int>(cars.size()) - 1; i >= 0; --i) {
            const BlockConfig& car = *cars[static_cast<std::size_t>(i)];
            if (standing.CanReachTop(car.Row, car.Col)) {
                cars.erase(cars.begin() + i);
                standing.Add(car, -1);
                removed = true;
            }
        }
        if (!removed) {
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

std::optional<BlockConfig> GenerateBarrierWithValidation(int width, int height, KeySet& usedPositions,
                                                         const std::vector<BlockConfig>& existingCars, int uniqId)
{
    std::vector<std::pair<int, int>> cells;
    for (int row = 1; row <= height - 2; ++row) {
        for (int col = 0; col < width; ++col) {
            if (usedPositions.count(CarRules::CellKey(row, col)) == 0) {
                cells.emplace_back(row, col);
            }
        }
    }
    if (cells.empty()) {
        return std::nullopt;
    }
    ShuffleList(cells);
    std::vector<BlockConfig> trial = existingCars;
    for (const auto& [row, col] : cells) {
        BlockConfig barrier;
        barrier.UniqId = uniqId;
        barrier.Row = row;
        barrier.Col = col;
        barrier.OriginState = engine::Random::Range(0, 16);
        barrier.Color = BlockColor::Red;
        barrier.BlockType = BlockType::Barrier;
        trial.push_back(barrier);
        const bool passes = ValidateAllCarsCanExit(trial, width, height);
        trial.pop_back();
        if (passes) {
            usedPositions.insert(CarRules::CellKey(row, col));
            return barrier;
        }
    }
    return std::nullopt;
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
        for (int i = 0; i < counts.barriers; ++i) {
            std::optional<BlockConfig> barrier = GenerateBarrierWithValidation(width, height, used, pieces, nextId);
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

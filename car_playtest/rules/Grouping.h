#pragma once
// The editor's small list tools: a random split into groups and a grid from a cell-keyed map.

#include "car_playtest/rules/CarVocabulary.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace CarRules {

/// Shuffles a copy of data (Fisher-Yates with a generator seeded by seed: for n from the count down to
/// 2, j uniform in [0, n) swaps with n - 1), then cuts it in order into exactly groupCount groups, the
/// first count % groupCount of them one longer. An absent or empty list, or groupCount <= 0, gives no
/// groups.
template <class T>
std::vector<std::vector<T>> FisherYatesRandomGrouping(const std::vector<T>* data, int groupCount, std::uint32_t seed)
{
    std::vector<std::vector<T>> groups;
    if (data == nullptr || data->empty() || groupCount <= 0) {
        return groups;
    }
    std::vector<T> shuffled = *data;
    std::mt19937 generator(seed);
    for (std::size_t n = shuffled.size(); n >= 2; --n) {
        std::uniform_int_distribution<std::size_t> pick(0, n - 1);
        std::swap(shuffled[pick(generator)], shuffled[n - 1]);
    }
    const std::size_t count = shuffled.size();
    const std::size_t quotient = count / static_cast<std::size_t>(groupCount);
    const std::size_t remainder = count % static_cast<std::size_t>(groupCount);
    std::size_t next = 0;
    for (int i = 0; i < groupCount; ++i) {
        const std::size_t size = quotient + (static_cast<std::size_t>(i) < remainder ? 1 : 0);
        groups.emplace_back(shuffled.begin() + static_cast<std::ptrdiff_t>(next),
                            shuffled.begin() + static_cast<std::ptrdiff_t>(next + size));
        next += size;
    }
    return groups;
}

/// A grid of (largest row + 1) rows of (largest column + 1) entries, defaultValue everywhere, then every
/// usable key's value at [row][col]. A key is usable when it splits on "_" into two integers, neither
/// negative (a negative one would lie outside the grid). An absent or empty map gives no rows.
template <class Map, class V>
std::vector<std::vector<V>> DictionaryToList2D(const Map* dictionary, const V& defaultValue)
{
    std::vector<std::vector<V>> grid;
    if (dictionary == nullptr || dictionary->empty()) {
        return grid;
    }
    std::vector<std::pair<Cell, const V*>> usable;
    int maxRow = 0;
    int maxCol = 0;
    for (const auto& [key, value] : *dictionary) {
        const std::optional<Cell> cell = ParseCellKey(key);
        if (!cell || cell->row < 0 || cell->col < 0) {
            continue;
        }
        maxRow = std::max(maxRow, cell->row);
        maxCol = std::max(maxCol, cell->col);
        usable.emplace_back(*cell, &value);
    }
    grid.assign(static_cast<std::size_t>(maxRow) + 1,
                std::vector<V>(static_cast<std::size_t>(maxCol) + 1, defaultValue));
    for (const auto& [cell, value] : usable) {
        grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] = *value;
    }
    return grid;
}

} // namespace CarRules

/*
 * Puts cells into one fixed order with a single comparison sort: group first, then row, then
 * distance from the centre column. Sort copies its input and hands the copy to SortInPlace.
 * SortByRowThenCenter and SortSingleRowByCenter build the row and column part of that order step
 * by step, for a group the caller has already picked. They all read the same centre, which is set
 * once at construction.
 */
#include "ant_logic/pixel/RingSorter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

// The centre falls between two columns when the count is even: 10 columns give 4.5, 9 give 4.0.
RingSorter::RingSorter(std::int32_t cols) : m_Cols(cols), m_Center((cols - 1) * 0.5) {}

std::vector<PixelGrid::CellPos> RingSorter::Sort(const std::vector<PixelGrid::CellPos>& visible) const
{
    std::vector<PixelGrid::CellPos> sorted = visible;
    SortInPlace(sorted);
    return sorted;
}

void RingSorter::SortInPlace(std::vector<PixelGrid::CellPos>& cells) const
{
    // The groups, rows and centre distances as one order: a ring holds each cell once, so no two cells
    // compare equal and one sort gives what sorting group by group and row by row gives.
    const auto group = [](Side side) { return side == Side::Bottom ? 0 : side == Side::Top ? 2 : 1; };
    std::sort(cells.begin(), cells.end(), [&](const PixelGrid::CellPos& a, const PixelGrid::CellPos& b) {
        const int ga = group(a.Side);
        const int gb = group(b.Side);
        if (ga != gb) {
            return ga < gb;
        }
        if (a.R != b.R) {
            return ga == 2 ? a.R > b.R : a.R < b.R;
        }
        const double da = std::fabs(a.C - m_Center);
        const double db = std::fabs(b.C - m_Center);
        // Exact comparison of doubles works here, since the distances are multiples of 0.5 and
        // carry no rounding error.
        if (da != db) {
            return da < db;
        }
        // With the centre at 4.5, columns 4 and 5 are both 0.5 away, and 5 goes first.
        return a.C > b.C;
    });
}

std::vector<PixelGrid::CellPos> RingSorter::SortByRowThenCenter(const std::vector<PixelGrid::CellPos>& group,
                                                                bool ascendingRow) const
{
    std::vector<PixelGrid::CellPos> sorted;
    if (group.empty()) {
        return sorted;
    }
    // The direction is known only at run time, so the comparator's type is a std::function;
    // walking the map then yields the rows already in order.
    std::map<std::int32_t, std::vector<PixelGrid::CellPos>, std::function<bool(std::int32_t, std::int32_t)>> rows(
        [ascendingRow](std::int32_t a, std::int32_t b) { return ascendingRow ? a < b : a > b; });
    for (const PixelGrid::CellPos& cell : group) {
        rows[cell.R].push_back(cell);
    }
    for (auto& [r, row] : rows) {
        const std::vector<PixelGrid::CellPos> ordered = SortSingleRowByCenter(std::move(row));
        sorted.insert(sorted.end(), ordered.begin(), ordered.end());
    }
    return sorted;
}

std::vector<PixelGrid::CellPos> RingSorter::SortSingleRowByCenter(std::vector<PixelGrid::CellPos> row) const
{
    std::stable_sort(row.begin(), row.end(), [this](const PixelGrid::CellPos& a, const PixelGrid::CellPos& b) {
        const double da = std::fabs(a.C - m_Center);
        const double db = std::fabs(b.C - m_Center);
        if (da != db) {
            return da < db;
        }
        return a.C > b.C;
    });
    return row;
}

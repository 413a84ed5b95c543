#include "ant_logic/pixel/RingSorter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

RingSorter::RingSorter(std::int32_t cols) : m_Cols(cols), m_Center((cols - 1) * 0.5) {}

std::vector<PixelGrid::CellPos> RingSorter::Sort(const std::vector<PixelGrid::CellPos>& visible) const
{
    std::vector<PixelGrid::CellPos> bottom;
    std::vector<PixelGrid::CellPos> sides;
    std::vector<PixelGrid::CellPos> top;
    for (const PixelGrid::CellPos& cell : visible) {
        if (cell.Side == Side::Bottom)
            bottom.push_back(cell);
        else if (cell.Side == Side::Left || cell.Side == Side::Right)
            sides.push_back(cell);
        else if (cell.Side == Side::Top)
            top.push_back(cell);
    }
    std::vector<PixelGrid::CellPos> sorted = SortByRowThenCenter(bottom, true);
    for (const std::vector<PixelGrid::CellPos>& rest :
         {SortByRowThenCenter(sides, true), SortByRowThenCenter(top, false)})
        sorted.insert(sorted.end(), rest.begin(), rest.end());
    return sorted;
}

std::vector<PixelGrid::CellPos> RingSorter::SortByRowThenCenter(const std::vector<PixelGrid::CellPos>& group,
                                                                bool ascendingRow) const
{
    std::vector<PixelGrid::CellPos> sorted;
    if (group.empty())
        return sorted;
    std::map<std::int32_t, std::vector<PixelGrid::CellPos>, std::function<bool(std::int32_t, std::int32_t)>> rows(
        [ascendingRow](std::int32_t a, std::int32_t b) { return ascendingRow ? a < b : a > b; });
    for (const PixelGrid::CellPos& cell : group)
        rows[cell.R].push_back(cell);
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
        if (da != db)
            return da < db;
        return a.C > b.C;
    });
    return row;
}

#pragma once

#include "ant_logic/pixel/PixelGrid.h"

#include <cstdint>
#include <vector>

// The order in which the spawn beat hands a ring's cells out: bottom-open cells first, then side-open,
// then top-open; within each group row by row (the top group from the top row down), and within a row
// from the picture's centre column outwards.
class RingSorter {
public:
    explicit RingSorter(std::int32_t cols);

    // A new list: the bottom group, the side group, then the top group, each ordered as above. The
    // cells must be distinct, as a ring's are.
    std::vector<PixelGrid::CellPos> Sort(const std::vector<PixelGrid::CellPos>& visible) const;
    // The same order, in place.
    void SortInPlace(std::vector<PixelGrid::CellPos>& cells) const;
    // Rows in ascending (or descending) order, each row sorted by distance from the centre.
    std::vector<PixelGrid::CellPos> SortByRowThenCenter(const std::vector<PixelGrid::CellPos>& group,
                                                        bool ascendingRow) const;
    // Nearest the centre first; of two mirror images the larger column first.
    std::vector<PixelGrid::CellPos> SortSingleRowByCenter(std::vector<PixelGrid::CellPos> row) const;

private:
    [[maybe_unused]] std::int32_t m_Cols; // kept with the centre it was made from
    double m_Center;
};

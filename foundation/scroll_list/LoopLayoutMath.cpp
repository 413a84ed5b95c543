/*
 * Computes sizes and positions for linear and grid layouts and finds which entries a view shows,
 * touching cells only through the callbacks it is given. A linear axis is first measured into
 * totals, and those totals then decide how stacked entries share the content's length. A grid
 * needs no cell measurements: its counts follow from the settings, ComputeGridFrame fixes them for
 * a pass, and GridEntryOffset turns an index into a position. Both kinds align their contents
 * through StartOffset. The visibility walk relies on rectangles already stored in the models.
 */
#include "foundation/scroll_list/LoopLayoutMath.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace LoopLayoutMath {

namespace {

// Cells that fit on an axis of a flexible grid: at least one; the largest count when the cell and
// spacing take no room.
int FlexibleCellCount(float contentSize, float paddingSum, float cell, float spacing)
{
    // Keeps the division below away from a zero or negative step.
    if (cell + spacing <= 0.0f) {
        return INT_MAX;
    }
    // One spacing is added because n cells have only n - 1 gaps. With content 320, no padding,
    // cell 100 and spacing 10, 330.001 / 110 gives 3 cells, where 320 / 110 would give 2. The
    // 0.001 keeps an exact fit from being rounded down.
    return std::max(1, engine::Mathf::FloorToInt((contentSize - paddingSum + spacing + 0.001f) / (cell + spacing)));
}

} // namespace

float StartOffset(const AxisSettings& axis, float contentSize, float required)
{
    // Hands the alignment fraction of the spare room to the start side. Content 400, required 100,
    // paddings 10 and 10 and alignment 0.5 give 10 + 280 * 0.5 = 150. When the content is too
    // short the spare room is negative, so a centred or end-aligned extent starts before the
    // padding.
    return axis.paddingStart + (contentSize - required - axis.paddingSum) * axis.alignment;
}

AxisTotals MeasureLinearAxis(std::size_t count, bool stacking, const AxisSettings& axis, const MeasureEntry& measure)
{
    // Starting from the padding means an axis without cells still reports its padding as its size.
    AxisTotals totals{axis.paddingSum, axis.paddingSum, 0.0f};
    bool measuredAny = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<MeasuredCell> cell = measure(i);
        if (!cell) {
            continue;
        }
        measuredAny = true;
        const AxisTotals& sizes = cell->sizes;
        if (stacking) {
            // Each cell brings one spacing along, and the surplus one is taken off after the loop.
            // Three cells of 50 with spacing 10 and padding 20 give 20 + 180 - 10 = 190.
            totals.min += sizes.min + axis.spacing;
            totals.preferred += sizes.preferred + axis.spacing;
            totals.flexible += sizes.flexible;
        } else {
            // Across the stack the largest cell decides, with the padding added to each candidate
            // so that it compares with the starting value.
            totals.min = std::max(totals.min, sizes.min + axis.paddingSum);
            totals.preferred = std::max(totals.preferred, sizes.preferred + axis.paddingSum);
            totals.flexible = std::max(totals.flexible, sizes.flexible);
        }
    }
    // With no measured cell no spacing was added, so none may be removed.
    if (stacking && measuredAny) {
        totals.min -= axis.spacing;
        totals.preferred -= axis.spacing;
    }
    totals.preferred = std::max(totals.min, totals.preferred);
    return totals;
}

void PlaceLinearAcross(std::size_t count, const AxisSettings& axis, float contentSize, const MeasureEntry& measure,
                       const RecordEntry& record)
{
    const float inner = contentSize - axis.paddingSum;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<MeasuredCell> cell = measure(i);
        if (!cell) {
            continue;
        }
        const AxisTotals& sizes = cell->sizes;
        // A flexible cell may grow to the padded inner length, another one only to its preferred
        // size. With content 300, padding 20 and preferred 200 that is 280 against 200. The
        // minimum wins when the inner length is smaller, so such a cell overflows.
        const float upper = sizes.flexible > 0.0f ? contentSize : sizes.preferred;
        const float required = engine::Mathf::Clamp(inner, sizes.min, upper);
        const float offset = StartOffset(axis, contentSize, required);
        if (axis.controlSize) {
            record(i, offset, required);
        } else {
            // A cell that keeps its own size is aligned inside its slot: slot 200, own size 120
            // and alignment 0.5 shift it by 40.
            record(i, offset + axis.alignment * (required - cell->ownSize), cell->ownSize);
        }
    }
}

void PlaceLinearStacking(std::size_t count, const AxisSettings& axis, const AxisTotals& totals, float contentSize,
                         const MeasureEntry& measure, const RecordEntry& record)
{
    float pos = axis.paddingStart;
    float multiplier = 0.0f;
    if (contentSize > totals.preferred) {
        if (totals.flexible == 0.0f) {
            // Without flexible cells the whole block is aligned in the spare room. The padding is
            // taken out of the preferred total because StartOffset subtracts it itself.
            pos = StartOffset(axis, contentSize, totals.preferred - axis.paddingSum);
        } else if (totals.flexible > 0.0f) {
            // Spare length per unit of flexible size: content 400, preferred 190 and flexible
            // total 3 give 70, so a cell with flexible 2 grows by 140.
            multiplier = (contentSize - totals.preferred) / totals.flexible;
        }
    }
    float t = 0.0f;
    // Blends from minimum to preferred size. Totals of 100 and 200 in a content of 150 give t =
    // 0.5, which puts each cell halfway between its two sizes. Equal totals would divide by zero,
    // so t then stays 0.
    if (totals.min != totals.preferred) {
        t = engine::Mathf::Clamp((contentSize - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<MeasuredCell> cell = measure(i);
        if (!cell) {
            continue;
        }
        const AxisTotals& sizes = cell->sizes;
        const float size = sizes.min + (sizes.preferred - sizes.min) * t + sizes.flexible * multiplier;
        if (axis.controlSize) {
            record(i, pos, size);
        } else {
            record(i, pos + axis.alignment * (size - cell->ownSize), cell->ownSize);
        }
        // Advances by the slot, not by the cell's own size, so the slots still match the measured
        // totals when cells keep their sizes.
        pos += size + axis.spacing;
    }
}

AxisTotals MeasureGridX(std::size_t count, const GridSettings& grid)
{
    const float n = static_cast<float>(count);
    int minColumns = 0;
    int preferredColumns = 0;
    switch (grid.constraint) {
    case Constraint::FixedColumnCount: minColumns = preferredColumns = grid.constraintCount; break;
    case Constraint::FixedRowCount:
        // Seven entries in 3 rows need 3 columns. The small subtraction keeps a whole quotient
        // from being rounded up to an extra column.
        minColumns = preferredColumns = engine::Mathf::CeilToInt(n / static_cast<float>(grid.constraintCount) - 0.001f);
        break;
    case Constraint::Flexible:
        minColumns = 1;
        // Prefers a roughly square grid: 10 entries give 4 columns, the root 3.16 rounded up.
        preferredColumns = engine::Mathf::CeilToInt(std::sqrt(n));
        break;
    }
    const float padding = grid.paddingLeft + grid.paddingRight;
    const float step = grid.cellSize.x + grid.spacing.x;
    // The last column has no gap after it, so one spacing comes off: padding 20 and 3 columns of
    // 100 + 10 give 20 + 330 - 10 = 340.
    return {padding + step * static_cast<float>(minColumns) - grid.spacing.x,
            padding + step * static_cast<float>(preferredColumns) - grid.spacing.x, -1.0f};
}

AxisTotals MeasureGridY(std::size_t count, const GridSettings& grid, float contentWidth)
{
    const float n = static_cast<float>(count);
    int rows = 0;
    switch (grid.constraint) {
    case Constraint::FixedColumnCount:
        rows = engine::Mathf::CeilToInt(n / static_cast<float>(grid.constraintCount) - 0.001f);
        break;
    case Constraint::FixedRowCount: rows = grid.constraintCount; break;
    case Constraint::Flexible: {
        // The row count depends on the width, so the content's width has to be settled before y is
        // measured. The column count is at least 1, which keeps the division below valid.
        const int columns =
            FlexibleCellCount(contentWidth, grid.paddingLeft + grid.paddingRight, grid.cellSize.x, grid.spacing.x);
        rows = engine::Mathf::CeilToInt(n / static_cast<float>(columns));
        break;
    }
    }
    const float extent = grid.paddingTop + grid.paddingBottom +
                         (grid.cellSize.y + grid.spacing.y) * static_cast<float>(rows) - grid.spacing.y;
    return {extent, extent, -1.0f};
}

GridFrame ComputeGridFrame(std::size_t count, const GridSettings& grid, const engine::Vector2& contentSize)
{
    const int n = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    int columns = 1;
    int rows = 1;
    switch (grid.constraint) {
    case Constraint::FixedColumnCount:
        columns = grid.constraintCount;
        // Entries that fit one line, or an empty list, keep the single row set above.
        if (n > columns) {
            rows = engine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(columns));
        }
        break;
    case Constraint::FixedRowCount:
        rows = grid.constraintCount;
        if (n > rows) {
            columns = engine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(rows));
        }
        break;
    case Constraint::Flexible:
        columns =
            FlexibleCellCount(contentSize.x, grid.paddingLeft + grid.paddingRight, grid.cellSize.x, grid.spacing.x);
        rows = FlexibleCellCount(contentSize.y, grid.paddingTop + grid.paddingBottom, grid.cellSize.y, grid.spacing.y);
        break;
    }

    GridFrame frame;
    if (grid.startAxis == Axis::Horizontal) {
        // perLine stays unclamped because it decides where indices wrap, while the actual counts
        // describe the block to align. Two entries in a grid of 5 columns give perLine 5 but
        // actualColumns 2, so the alignment centres two cells, not five.
        frame.perLine = columns;
        frame.actualColumns = engine::Mathf::Clamp(columns, 1, n);
        frame.actualRows = engine::Mathf::Clamp(
            rows, 1, engine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(frame.perLine)));
    } else {
        frame.perLine = rows;
        frame.actualRows = engine::Mathf::Clamp(rows, 1, n);
        frame.actualColumns = engine::Mathf::Clamp(
            columns, 1, engine::Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(frame.perLine)));
    }

    const float requiredX = static_cast<float>(frame.actualColumns) * grid.cellSize.x +
                            static_cast<float>(frame.actualColumns - 1) * grid.spacing.x;
    const float requiredY = static_cast<float>(frame.actualRows) * grid.cellSize.y +
                            static_cast<float>(frame.actualRows - 1) * grid.spacing.y;
    // StartOffset reads only the paddings and the alignment, so the spacing and control values
    // here have no effect.
    const AxisSettings x{grid.paddingLeft, grid.paddingLeft + grid.paddingRight, grid.alignment.x, 0.0f, true};
    const AxisSettings y{grid.paddingTop, grid.paddingTop + grid.paddingBottom, grid.alignment.y, 0.0f, true};
    frame.start = {StartOffset(x, contentSize.x, requiredX), StartOffset(y, contentSize.y, requiredY)};
    return frame;
}

engine::Vector2 GridEntryOffset(const GridFrame& frame, const GridSettings& grid, std::size_t entry)
{
    const int i = static_cast<int>(std::min<std::size_t>(entry, INT_MAX));
    const int perLine = std::max(frame.perLine, 1);
    int column = 0;
    int row = 0;
    if (grid.startAxis == Axis::Horizontal) {
        // With 3 cells per line, entry 7 lands in column 1 of row 2; a vertical start axis swaps
        // the two.
        column = i % perLine;
        row = i / perLine;
    } else {
        column = i / perLine;
        row = i % perLine;
    }
    // Relies on the numeric values of Corner: odd values are the right corners, and 2 and 3 the
    // lower ones. Mirroring uses the actual counts, so with 3 columns column 0 becomes 2 and the
    // block stays where the frame aligned it.
    const int corner = static_cast<int>(grid.startCorner);
    if (corner % 2 == 1) {
        column = frame.actualColumns - 1 - column;
    }
    if (corner / 2 == 1) {
        row = frame.actualRows - 1 - row;
    }
    return {frame.start.x + (grid.cellSize.x + grid.spacing.x) * static_cast<float>(column),
            frame.start.y + (grid.cellSize.y + grid.spacing.y) * static_cast<float>(row)};
}

engine::Rect ViewRectInContent(const engine::Vector2& normalizedPosition, const engine::Vector2& contentSize,
                               const engine::Vector2& viewSize)
{
    // The y position is flipped because 1 means the top, while offsets here grow downwards.
    // Content height 1000, view height 200 and position 0.25 give 0.75 * 800 = 600.
    return {normalizedPosition.x * (contentSize.x - viewSize.x),
            (1.0f - normalizedPosition.y) * (contentSize.y - viewSize.y), viewSize.x, viewSize.y};
}

bool IsCellVisible(const engine::Rect& cell, const engine::Rect& view)
{
    // The comparisons are strict: a cell covering 0 to 100 is hidden from a view that starts at
    // 100.
    return cell.x < view.x + view.width && cell.x + cell.width > view.x && cell.y < view.y + view.height &&
           cell.y + cell.height > view.y;
}

std::vector<int> GetVisibleIndexes(const LoopModelList& models, const engine::Rect& view)
{
    std::vector<int> visible;
    for (std::size_t i = 0; i < models.size(); ++i) {
        // Null entries are passed over but still count towards the index, so the results index the
        // model list directly.
        if (models[i] && IsCellVisible(models[i]->GetCellRect(), view)) {
            visible.push_back(static_cast<int>(i));
        }
    }
    return visible;
}

} // namespace LoopLayoutMath

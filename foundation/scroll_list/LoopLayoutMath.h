#pragma once
// The arithmetic of the recycling list's layouts, apart from the scene objects they run on: start
// offsets and alignment, the linear layout's measuring and placing passes, the grid's cell counts and
// entry positions, and the visibility test. The layout components feed it the content's sizes and the
// cells' measurements and store what it records.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "foundation/scroll_list/BaseLoopModel.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace LoopLayoutMath {

/// The corner a grid starts filling from.
enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
/// Which way a grid fills first: rows (Horizontal) or columns (Vertical).
enum class Axis { Horizontal = 0, Vertical = 1 };
/// What a grid's constraint count fixes.
enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

/// Min, preferred and flexible extent of one axis.
struct AxisTotals {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

/// One cell measured for a step: what its layout reports on the axis and its current size there.
struct MeasuredCell {
    AxisTotals sizes;
    float ownSize = 0.0f;
};

/// The settings of a layout along one axis.
struct AxisSettings {
    /// Padding at the start of the axis (left, or top).
    float paddingStart = 0.0f;
    /// Both paddings of the axis together.
    float paddingSum = 0.0f;
    /// 0, 0.5 or 1: the alignment column (x) or row (y) of the child alignment.
    float alignment = 0.0f;
    /// Gap between stacked entries.
    float spacing = 0.0f;
    /// Whether the layout sets the cells' sizes (else the cells keep their own).
    bool controlSize = false;
};

/// Takes, prepares and measures entry i's cell for a step; nothing when the entry has no cell.
using MeasureEntry = std::function<std::optional<MeasuredCell>(std::size_t entry)>;
/// Records an entry's offset and size on the axis being placed.
using RecordEntry = std::function<void(std::size_t entry, float offset, float size)>;

/// Where an extent of `required` starts on an axis of a content `contentSize` long.
float StartOffset(const AxisSettings& axis, float contentSize, float required);

/// The linear layout's measuring pass over `count` entries, along the stacking axis or across it.
AxisTotals MeasureLinearAxis(std::size_t count, bool stacking, const AxisSettings& axis, const MeasureEntry& measure);
/// Places every entry on the across axis of a content `contentSize` long.
void PlaceLinearAcross(std::size_t count, const AxisSettings& axis, float contentSize, const MeasureEntry& measure,
                       const RecordEntry& record);
/// Places every entry along the stacking axis, from the totals of that axis's measuring pass.
void PlaceLinearStacking(std::size_t count, const AxisSettings& axis, const AxisTotals& totals, float contentSize,
                         const MeasureEntry& measure, const RecordEntry& record);

/// The settings of a grid layout.
struct GridSettings {
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    engine::Vector2 cellSize{100.0f, 100.0f};
    engine::Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    /// Left, right, top and bottom padding.
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    /// Alignment fractions of the child alignment's column (x) and row (y).
    engine::Vector2 alignment;
};

/// Measuring x: totals from the column counts of the constraint.
AxisTotals MeasureGridX(std::size_t count, const GridSettings& grid);
/// Measuring y: totals from the row count, which for a flexible grid follows the content's width.
AxisTotals MeasureGridY(std::size_t count, const GridSettings& grid, float contentWidth);

/// Where a grid's cells go, fixed once per placing pass.
struct GridFrame {
    int perLine = 1;
    int actualColumns = 1;
    int actualRows = 1;
    engine::Vector2 start;
};

/// The cell counts, main axis and start corner for `count` entries on a content of that size.
GridFrame ComputeGridFrame(std::size_t count, const GridSettings& grid, const engine::Vector2& contentSize);
/// Entry i's start offsets in content space.
engine::Vector2 GridEntryOffset(const GridFrame& frame, const GridSettings& grid, std::size_t entry);

/// The view's rectangle in content space for a normalised scroll position (y = 1 at the top).
engine::Rect ViewRectInContent(const engine::Vector2& normalizedPosition, const engine::Vector2& contentSize,
                               const engine::Vector2& viewSize);
/// True when the cell and the view overlap with a positive area (touching edges do not count).
bool IsCellVisible(const engine::Rect& cell, const engine::Rect& view);
/// Indices of the entries whose cells the view shows, ascending (a linear walk over the entries).
std::vector<int> GetVisibleIndexes(const LoopModelList& models, const engine::Rect& view);

} // namespace LoopLayoutMath

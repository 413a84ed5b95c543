/*
 * Reports how much room a grid of equal cells needs, then sizes and places the children in it. The
 * passes depend on each other: the height of a flexible grid follows from the width its rectangle
 * already has, so the horizontal layout must be settled before the vertical input is calculated.
 * The horizontal layout pass only sizes the children, and the vertical one sets their positions on
 * both axes. Column and row counts are worked out anew in each pass from the constraint, the child
 * count and the rectangle.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/math/Mathf.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

// Rounds up, so a partly filled line counts as a whole one: 7 children in lines of 3 need (7 + 3 -
// 1) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

int GridLayoutGroup::CellsThatFit(int axis, float size) const
{
    const float step = m_Fields.cellSize[axis] + m_Fields.spacing[axis];
    if (step <= 0.0f) {
        return INT_MAX;
    }
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    // A row of n cells has only n - 1 gaps, so one spacing is added before dividing by the step.
    // With cells of 100, spacing 10 and no padding, a width of 320 gives 330 / 110 = 3 cells. The
    // 0.001 keeps a rounding error from losing a cell that fits exactly.
    return std::max(1, Mathf::FloorToInt((size - padding + m_Fields.spacing[axis] + 0.001f) / step));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (m_Fields.constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_Fields.constraintCount;
    } else if (m_Fields.constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, m_Fields.constraintCount);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    const float padding = static_cast<float>(Padding().Horizontal());
    const float step = m_Fields.cellSize.x + m_Fields.spacing.x;
    // The step counts a gap after every column, so the last one is taken off: 3 columns of 100
    // with spacing 10 and padding 20 need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Fields.spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_Fields.spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (m_Fields.constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, m_Fields.constraintCount);
    } else if (m_Fields.constraint == Constraint::FixedRowCount) {
        minRows = m_Fields.constraintCount;
    } else {
        const RectTransform* own = OwnRect();
        // This is the width the group has now, so a stale one would give the wrong number of rows.
        const float width = own != nullptr ? own->GetRect().width : 0.0f;
        minRows = CeilDiv(count, CellsThatFit(0, width));
    }
    const float padding = static_cast<float>(Padding().Vertical());
    const float height =
        padding + (m_Fields.cellSize.y + m_Fields.spacing.y) * static_cast<float>(minRows) - m_Fields.spacing.y;
    // Minimum and preferred height are the same, since the number of rows is already decided.
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Cells take their size here; their places follow in the vertical pass, when both counts are known.
        for (RectTransform* child : children) {
            child->SetAnchorMin({0.0f, 1.0f});
            child->SetAnchorMax({0.0f, 1.0f});
            child->SetSizeDelta(m_Fields.cellSize);
        }
        return;
    }
    const RectTransform* own = OwnRect();
    // An empty group has to leave here, because the clamps below use the child count as their
    // upper bound and need it to be at least 1.
    if (own == nullptr || count == 0) {
        return;
    }
    const Vector2 size = own->GetRect().Size();
    int columns = 1;
    int rows = 1;
    if (m_Fields.constraint == Constraint::FixedColumnCount) {
        columns = m_Fields.constraintCount;
        rows = count > columns ? CeilDiv(count, columns) : 1;
    } else if (m_Fields.constraint == Constraint::FixedRowCount) {
        rows = m_Fields.constraintCount;
        columns = count > rows ? CeilDiv(count, rows) : 1;
    } else {
        columns = CellsThatFit(0, size.x);
        rows = CellsThatFit(1, size.y);
    }
    // The split relies on the order of the Corner enumerators: the remainder tells right from left
    // and the quotient lower from upper. LowerRight is 3, which gives 1 and 1.
    const int cornerX = static_cast<int>(m_Fields.startCorner) % 2;
    const int cornerY = static_cast<int>(m_Fields.startCorner) / 2;
    int perMainAxis = 0;
    int shownColumns = 0;
    int shownRows = 0;
    if (m_Fields.startAxis == Axis::Horizontal) {
        perMainAxis = columns;
        // Only occupied columns and rows count towards the block being aligned. With room for 5
        // columns but just 2 children, the block is 2 columns wide and is aligned as such.
        shownColumns = std::clamp(columns, 1, count);
        shownRows = std::clamp(rows, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = rows;
        shownRows = std::clamp(rows, 1, count);
        shownColumns = std::clamp(columns, 1, CeilDiv(count, perMainAxis));
    }
    const Vector2 required{static_cast<float>(shownColumns) * m_Fields.cellSize.x +
                               static_cast<float>(shownColumns - 1) * m_Fields.spacing.x,
                           static_cast<float>(shownRows) * m_Fields.cellSize.y +
                               static_cast<float>(shownRows - 1) * m_Fields.spacing.y};
    // The required size covers cells and gaps without the padding.
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // With 3 cells per row, child 4 lands at x = 1, y = 1; a vertical start axis swaps the
        // quotient and the remainder.
        int x = m_Fields.startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = m_Fields.startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) {
            // Mirroring within the shown columns makes filling start at the right: of 3 columns, x
            // = 0 becomes 2. An incomplete last row therefore hugs the right side.
            x = shownColumns - 1 - x;
        }
        if (cornerY == 1) {
            y = shownRows - 1 - y;
        }
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_Fields.cellSize.x + m_Fields.spacing.x) * static_cast<float>(x),
                          m_Fields.cellSize.x, 1.0f);
        SetChildAlongAxis(child, 1, start.y + (m_Fields.cellSize.y + m_Fields.spacing.y) * static_cast<float>(y),
                          m_Fields.cellSize.y, 1.0f);
    }
}

void GridLayoutGroup::ReadTemplate(TemplateReader& reader, GridLayoutGroup& group)
{
    LayoutGroup::ReadTemplate(reader, group);
    reader("cellSize", group.m_Fields.cellSize)("spacing", group.m_Fields.spacing)("constraintCount",
                                                                                   group.m_Fields.constraintCount);
    // The count becomes a divisor when the cells are placed, so a template gets the same lower
    // limit of 1 as SetConstraintCount.
    group.m_Fields.constraintCount = std::max(1, group.m_Fields.constraintCount);
    ReadEnumField<Corner>(reader, "startCorner", group.m_Fields.startCorner,
                          {{"UpperLeft", Corner::UpperLeft},
                           {"UpperRight", Corner::UpperRight},
                           {"LowerLeft", Corner::LowerLeft},
                           {"LowerRight", Corner::LowerRight}});
    ReadEnumField<Axis>(reader, "startAxis", group.m_Fields.startAxis,
                        {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    ReadEnumField<Constraint>(reader, "constraint", group.m_Fields.constraint,
                              {{"Flexible", Constraint::Flexible},
                               {"FixedColumnCount", Constraint::FixedColumnCount},
                               {"FixedRowCount", Constraint::FixedRowCount}});
}

} // namespace engine

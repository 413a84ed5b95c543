#pragma once
// GridLayoutGroup: children in cells of one size, filled row by row (or column by column) from a
// start corner; the number of columns (or rows) is fixed by a constraint or follows the width.

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

/// Children in a grid of equal cells.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other) = default;

    const Vector2& CellSize() const { return m_CellSize; }
    void SetCellSize(const Vector2& size) { LayoutRebuilder::SetLayoutInput(*this, m_CellSize, size); }
    const Vector2& Spacing() const { return m_Spacing; }
    void SetSpacing(const Vector2& spacing) { LayoutRebuilder::SetLayoutInput(*this, m_Spacing, spacing); }
    Corner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner corner) { LayoutRebuilder::SetLayoutInput(*this, m_StartCorner, corner); }
    Axis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis axis) { LayoutRebuilder::SetLayoutInput(*this, m_StartAxis, axis); }
    Constraint GetConstraint() const { return m_Constraint; }
    void SetConstraint(Constraint constraint) { LayoutRebuilder::SetLayoutInput(*this, m_Constraint, constraint); }
    int ConstraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int count)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_ConstraintCount, count < 1 ? 1 : count);
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    /// Template fields: cellSize, spacing, startCorner (UpperLeft, UpperRight, LowerLeft, LowerRight),
    /// startAxis (Horizontal, Vertical), constraint (Flexible, FixedColumnCount, FixedRowCount),
    /// constraintCount, and the group fields.
    static void ReadTemplate(TemplateReader& reader, GridLayoutGroup& group);

private:
    void SetCellsAlongAxis(int axis);
    /// Cells that fit along an axis of the given size (at least 1).
    int CellsThatFit(int axis, float size) const;

    Vector2 m_CellSize{100.0f, 100.0f};
    Vector2 m_Spacing;
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

} // namespace engine

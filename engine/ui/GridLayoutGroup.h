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

    const Vector2& CellSize() const { return m_Fields.cellSize; }
    void SetCellSize(const Vector2& size) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.cellSize, size); }
    const Vector2& Spacing() const { return m_Fields.spacing; }
    void SetSpacing(const Vector2& spacing) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.spacing, spacing); }
    Corner StartCorner() const { return m_Fields.startCorner; }
    void SetStartCorner(Corner corner) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.startCorner, corner); }
    Axis StartAxis() const { return m_Fields.startAxis; }
    void SetStartAxis(Axis axis) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.startAxis, axis); }
    Constraint GetConstraint() const { return m_Fields.constraint; }
    void SetConstraint(Constraint constraint)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.constraint, constraint);
    }
    int ConstraintCount() const { return m_Fields.constraintCount; }
    void SetConstraintCount(int count)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.constraintCount, count < 1 ? 1 : count);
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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Vector2 cellSize{100.0f, 100.0f};
        Vector2 spacing;
        Corner startCorner = Corner::UpperLeft;
        Axis startAxis = Axis::Horizontal;
        Constraint constraint = Constraint::Flexible;
        int constraintCount = 2;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine

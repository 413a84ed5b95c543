#pragma once
// The recycling list's grid layout: entries in cells of one size, filled by rows or columns from a
// start corner, with a fixed column count, a fixed row count, or as many as the content fits. Like the
// linear layout it stays disabled, and writing the entry list runs one complete layout pass.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/scroll_list/ILoopLayout.h"
#include "foundation/scroll_list/LoopLayoutMath.h"

namespace engine {
class ContentSizeFitter;
}

/// A grid of entries.
class LoopGridLayout final : public engine::LayoutGroup, public ILoopLayout {
public:
    using Corner = LoopLayoutMath::Corner;
    using Axis = LoopLayoutMath::Axis;
    using Constraint = LoopLayoutMath::Constraint;

    LoopGridLayout() = default;
    LoopGridLayout(const LoopGridLayout& other);

    Corner startCorner() const { return m_StartCorner; }
    void startCorner(Corner corner) { m_StartCorner = corner; }
    Axis startAxis() const { return m_StartAxis; }
    void startAxis(Axis axis) { m_StartAxis = axis; }
    const engine::Vector2& cellSize() const { return m_CellSize; }
    void cellSize(const engine::Vector2& size) { m_CellSize = size; }
    const engine::Vector2& spacing() const { return m_Spacing; }
    void spacing(const engine::Vector2& spacing) { m_Spacing = spacing; }
    Constraint constraint() const { return m_Constraint; }
    void constraint(Constraint constraint) { m_Constraint = constraint; }
    int constraintCount() const { return m_ConstraintCount; }
    /// Stores at least 1.
    void constraintCount(int count);

    void ObjectPool(LoopObjectPool* pool) override { m_ObjectPool = pool; }
    void LoopModels(const LoopModelList* models) override;
    void AddCalculateCompleteEvent(std::function<void()> action) override;
    void SetChildAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis) override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    /// Template fields: startCorner (UpperLeft, UpperRight, LowerLeft, LowerRight), startAxis
    /// (Horizontal, Vertical), cellSize, spacing, constraint (Flexible, FixedColumnCount, FixedRowCount),
    /// constraintCount, and the group fields.
    static void ReadTemplate(engine::TemplateReader& reader, LoopGridLayout& layout);

protected:
    void Awake() override;

private:
    engine::ContentSizeFitter* ContentSizeFitter();
    LoopLayoutMath::GridSettings Settings() const;

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    engine::Vector2 m_CellSize{100.0f, 100.0f};
    engine::Vector2 m_Spacing{0.0f, 0.0f};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
    const LoopModelList* _loopModels = nullptr;
    LoopObjectPool* m_ObjectPool = nullptr;
    std::function<void()> _onLayoutCalculateCompleteEvent;
    engine::Ref<engine::ContentSizeFitter> _contentSizeFitter;
};

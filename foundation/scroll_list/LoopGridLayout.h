#pragma once
// The recycling list's grid layout: entries in cells of one size, filled by rows or columns from a
// start corner, with a fixed column count, a fixed row count, or as many as the content fits. Like the
// linear layout it stays disabled, and writing the entry list runs one complete layout pass.

#include "engine/core/ComponentFields.h"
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
    LoopGridLayout(const LoopGridLayout& other) = default;

    Corner startCorner() const { return m_Fields.startCorner; }
    void startCorner(Corner corner) { m_Fields.startCorner = corner; }
    Axis startAxis() const { return m_Fields.startAxis; }
    void startAxis(Axis axis) { m_Fields.startAxis = axis; }
    const engine::Vector2& cellSize() const { return m_Fields.cellSize; }
    void cellSize(const engine::Vector2& size) { m_Fields.cellSize = size; }
    const engine::Vector2& spacing() const { return m_Fields.spacing; }
    void spacing(const engine::Vector2& spacing) { m_Fields.spacing = spacing; }
    Constraint constraint() const { return m_Fields.constraint; }
    void constraint(Constraint constraint) { m_Fields.constraint = constraint; }
    int constraintCount() const { return m_Fields.constraintCount; }
    /// Stores at least 1.
    void constraintCount(int count);

    void ObjectPool(LoopObjectPool* pool) override { m_Runtime.objectPool = pool; }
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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Corner startCorner = Corner::UpperLeft;
        Axis startAxis = Axis::Horizontal;
        engine::Vector2 cellSize{100.0f, 100.0f};
        engine::Vector2 spacing{0.0f, 0.0f};
        Constraint constraint = Constraint::Flexible;
        int constraintCount = 2;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // The entries, pool and listener the list hands over, and the fitter found on first use; a copy
    // starts without them.
    struct Runtime {
        const LoopModelList* loopModels = nullptr;
        LoopObjectPool* objectPool = nullptr;
        std::function<void()> onCalculateComplete;
        engine::Ref<engine::ContentSizeFitter> contentSizeFitter;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};

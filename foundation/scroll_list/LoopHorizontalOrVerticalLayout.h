#pragma once
// The recycling list's linear layout: measures every entry with a pooled cell and stacks the entries'
// rectangles along x or y, with the padding, spacing, alignment and child-control settings of the row
// and column groups. It stays disabled, so the toolkit never lays the content out by itself; writing
// the entry list runs one complete layout pass of the content.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "foundation/scroll_list/ILoopLayout.h"
#include "foundation/scroll_list/LoopLayoutMath.h"

namespace engine {
class ContentSizeFitter;
}

/// Base of the horizontal and vertical recycling layouts.
class LoopHorizontalOrVerticalLayout : public engine::HorizontalOrVerticalLayoutGroup, public ILoopLayout {
public:
    LoopHorizontalOrVerticalLayout(const LoopHorizontalOrVerticalLayout& other) = default;

    void ObjectPool(LoopObjectPool* pool) override { m_Runtime.objectPool = pool; }
    void LoopModels(const LoopModelList* models) override;
    void AddCalculateCompleteEvent(std::function<void()> action) override;
    void SetChildAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis) override;

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    /// isVertical: entries follow each other along y (else along x).
    explicit LoopHorizontalOrVerticalLayout(bool isVertical);

    void Awake() override;

private:
    /// The size fitter on the same object, found on first use.
    engine::ContentSizeFitter* ContentSizeFitter();
    LoopLayoutMath::AxisSettings SettingsOf(int axis) const;
    LoopLayoutMath::MeasureEntry MeasurerOf(int axis) const;
    bool IsStacking(int axis) const { return (axis == 1) == m_IsVertical; }
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    // The entries, pool and listener the list hands over, and the fitter found on first use; a copy
    // starts without them.
    struct Runtime {
        const LoopModelList* loopModels = nullptr;
        LoopObjectPool* objectPool = nullptr;
        std::function<void()> onCalculateComplete;
        engine::Ref<engine::ContentSizeFitter> contentSizeFitter;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
    // Fixed by the subclass; a copy keeps it.
    bool m_IsVertical = false;
};

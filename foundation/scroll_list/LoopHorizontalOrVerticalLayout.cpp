#include "foundation/scroll_list/LoopHorizontalOrVerticalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll_list/LoopCalUtil.h"

LoopHorizontalOrVerticalLayout::LoopHorizontalOrVerticalLayout(bool isVertical) : m_IsVertical(isVertical) {}

LoopHorizontalOrVerticalLayout::LoopHorizontalOrVerticalLayout(const LoopHorizontalOrVerticalLayout& other)
    : engine::HorizontalOrVerticalLayoutGroup(other), m_IsVertical(other.m_IsVertical)
{}

void LoopHorizontalOrVerticalLayout::Awake()
{
    // Laid out only on demand (LoopModels); the toolkit's own passes skip disabled layouts.
    SetEnabled(false);
    if (engine::ContentSizeFitter* fitter = ContentSizeFitter()) {
        fitter->SetEnabled(false);
    }
}

engine::ContentSizeFitter* LoopHorizontalOrVerticalLayout::ContentSizeFitter()
{
    if (!_contentSizeFitter) {
        _contentSizeFitter = GetComponent<engine::ContentSizeFitter>();
    }
    return _contentSizeFitter.Get();
}

void LoopHorizontalOrVerticalLayout::LoopModels(const LoopModelList* models)
{
    _loopModels = models;
    LoopCalUtil::RunLayoutPass(*this, ContentSizeFitter(), OwnRect());
    if (_onLayoutCalculateCompleteEvent) {
        _onLayoutCalculateCompleteEvent();
    }
}

void LoopHorizontalOrVerticalLayout::AddCalculateCompleteEvent(std::function<void()> action)
{
    _onLayoutCalculateCompleteEvent = std::move(action);
}

void LoopHorizontalOrVerticalLayout::SetChildAlongAxis(engine::RectTransform& child, const BaseLoopModel& model,
                                                       int axis)
{
    LoopCalUtil::PlaceCellAlongAxis(child, model, axis);
}

LoopLayoutMath::AxisSettings LoopHorizontalOrVerticalLayout::SettingsOf(int axis) const
{
    const engine::RectOffset& padding = Padding();
    LoopLayoutMath::AxisSettings settings;
    settings.paddingStart = static_cast<float>(axis == 0 ? padding.left : padding.top);
    settings.paddingSum = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    settings.alignment = AlignmentOnAxis(axis);
    settings.spacing = Spacing();
    settings.controlSize = axis == 0 ? ChildControlWidth() : ChildControlHeight();
    return settings;
}

LoopLayoutMath::MeasureEntry LoopHorizontalOrVerticalLayout::MeasurerOf(int axis) const
{
    const bool controlSize = axis == 0 ? ChildControlWidth() : ChildControlHeight();
    const bool forceExpand = axis == 0 ? ChildForceExpandWidth() : ChildForceExpandHeight();
    return [this, axis, controlSize, forceExpand](std::size_t entry) -> std::optional<LoopLayoutMath::MeasuredCell> {
        BaseLoopModel* model = (*_loopModels)[entry].get();
        if (model == nullptr) {
            return std::nullopt;
        }
        return LoopCalUtil::MeasureWithPooledCell(*m_ObjectPool, *model, axis, controlSize, forceExpand);
    };
}

void LoopHorizontalOrVerticalLayout::CalcAlongAxis(int axis)
{
    if (m_ObjectPool == nullptr || _loopModels == nullptr) {
        return;
    }
    const LoopLayoutMath::AxisTotals totals =
        LoopLayoutMath::MeasureLinearAxis(_loopModels->size(), IsStacking(axis), SettingsOf(axis), MeasurerOf(axis));
    SetLayoutInputForAxis(totals.min, totals.preferred, totals.flexible, axis);
}

void LoopHorizontalOrVerticalLayout::SetChildrenAlongAxis(int axis)
{
    const engine::RectTransform* rect = OwnRect();
    if (m_ObjectPool == nullptr || _loopModels == nullptr || rect == nullptr) {
        return;
    }
    const float contentSize = rect->GetRect().Size()[axis];
    const LoopModelList& models = *_loopModels;
    const auto record = [&models, axis](std::size_t entry, float offset, float size) {
        models[entry]->RefreshCellSizeData(axis, offset, size);
    };
    if (IsStacking(axis)) {
        const LoopLayoutMath::AxisTotals totals{TotalMinSize(axis), TotalPreferredSize(axis), TotalFlexibleSize(axis)};
        LoopLayoutMath::PlaceLinearStacking(models.size(), SettingsOf(axis), totals, contentSize, MeasurerOf(axis),
                                            record);
    } else {
        LoopLayoutMath::PlaceLinearAcross(models.size(), SettingsOf(axis), contentSize, MeasurerOf(axis), record);
    }
}

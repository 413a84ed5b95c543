/*
 * Lays out a list of entry models in one line, borrowing pooled cells to measure them and storing
 * the resulting offsets and sizes in the models. LoopModels starts a pass, in which the calculate
 * overrides lead to CalcAlongAxis and the set overrides to SetChildrenAlongAxis. The pool has to
 * be handed over first, since both steps return at once without it. An axis has to be measured
 * before it is placed, because placing along the stacking axis reads back the totals that
 * measuring stored.
 */
#include "foundation/scroll_list/LoopHorizontalOrVerticalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll_list/LoopCalUtil.h"

LoopHorizontalOrVerticalLayout::LoopHorizontalOrVerticalLayout(bool isVertical) : m_IsVertical(isVertical) {}

void LoopHorizontalOrVerticalLayout::Awake()
{
    // Laid out only on demand (LoopModels); the toolkit's own passes skip disabled layouts.
    SetEnabled(false);
    // The fitter is switched off as well, and LoopModels hands it to each pass explicitly.
    if (engine::ContentSizeFitter* fitter = ContentSizeFitter()) {
        fitter->SetEnabled(false);
    }
}

engine::ContentSizeFitter* LoopHorizontalOrVerticalLayout::ContentSizeFitter()
{
    // A missing fitter is not remembered, so an object without one is searched again on each call.
    if (!m_Runtime.contentSizeFitter) {
        m_Runtime.contentSizeFitter = GetComponent<engine::ContentSizeFitter>();
    }
    return m_Runtime.contentSizeFitter.Get();
}

void LoopHorizontalOrVerticalLayout::LoopModels(const LoopModelList* models)
{
    // Only the pointer is kept, so the list must stay alive while passes may still read it. It is
    // stored before the pass because measuring and placing read it from here.
    m_Runtime.loopModels = models;
    LoopCalUtil::RunLayoutPass(*this, ContentSizeFitter(), OwnRect());
    if (m_Runtime.onCalculateComplete) {
        m_Runtime.onCalculateComplete();
    }
}

void LoopHorizontalOrVerticalLayout::AddCalculateCompleteEvent(std::function<void()> action)
{
    // Holds a single listener: a later call replaces the earlier one, and an empty function
    // removes it.
    m_Runtime.onCalculateComplete = std::move(action);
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
    // The control and expand flags are fixed when the measurer is made, while the pool and entry
    // list are read at each call through the captured this. Callers must therefore have checked
    // both pointers before using it.
    return [this, axis, controlSize, forceExpand](std::size_t entry) -> std::optional<LoopLayoutMath::MeasuredCell> {
        BaseLoopModel* model = (*m_Runtime.loopModels)[entry].get();
        if (model == nullptr) {
            // A null entry yields no measurement, so the passes give it neither room nor spacing.
            return std::nullopt;
        }
        return LoopCalUtil::MeasureWithPooledCell(*m_Runtime.objectPool, *model, axis, controlSize, forceExpand);
    };
}

void LoopHorizontalOrVerticalLayout::CalcAlongAxis(int axis)
{
    if (m_Runtime.objectPool == nullptr || m_Runtime.loopModels == nullptr) {
        return;
    }
    const LoopLayoutMath::AxisTotals totals = LoopLayoutMath::MeasureLinearAxis(
        m_Runtime.loopModels->size(), IsStacking(axis), SettingsOf(axis), MeasurerOf(axis));
    SetLayoutInputForAxis(totals.min, totals.preferred, totals.flexible, axis);
}

void LoopHorizontalOrVerticalLayout::SetChildrenAlongAxis(int axis)
{
    const engine::RectTransform* rect = OwnRect();
    if (m_Runtime.objectPool == nullptr || m_Runtime.loopModels == nullptr || rect == nullptr) {
        return;
    }
    const float contentSize = rect->GetRect().Size()[axis];
    const LoopModelList& models = *m_Runtime.loopModels;
    // The entry is dereferenced without a check because the placing functions record only entries
    // that the measurer returned a cell for, which rules out null ones.
    const auto record = [&models, axis](std::size_t entry, float offset, float size) {
        models[entry]->RefreshCellSizeData(axis, offset, size);
    };
    // In a vertical list axis 1 stacks and axis 0 goes across; in a horizontal list it is the
    // other way round.
    if (IsStacking(axis)) {
        // These totals are the ones CalcAlongAxis stored for this axis, so entries changed since
        // then need a new measuring step first.
        const LoopLayoutMath::AxisTotals totals{TotalMinSize(axis), TotalPreferredSize(axis), TotalFlexibleSize(axis)};
        LoopLayoutMath::PlaceLinearStacking(models.size(), SettingsOf(axis), totals, contentSize, MeasurerOf(axis),
                                            record);
    } else {
        LoopLayoutMath::PlaceLinearAcross(models.size(), SettingsOf(axis), contentSize, MeasurerOf(axis), record);
    }
}

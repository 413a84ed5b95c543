/*
 * Measures entries with real cells and turns stored results back into cell positions. Measuring
 * borrows a cell from the pool, fills it from the model, rebuilds its layout, reads its sizes and
 * gives it back, so only numbers leave the function. Placement needs no measuring: it reads the
 * offset and size already stored in the model, one axis per call.
 */
#include "foundation/scroll_list/LoopCalUtil.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll_list/BaseCell.h"
#include "foundation/scroll_list/LoopObjectPool.h"

#include <algorithm>

namespace LoopCalUtil {

namespace {

engine::RectTransform::Axis AxisOf(int axis)
{
    return axis == 0 ? engine::RectTransform::Axis::Horizontal : engine::RectTransform::Axis::Vertical;
}

} // namespace

void RefreshViewAndRebuild(int axis, BaseCell& cell, BaseLoopModel& model)
{
    engine::RectTransform* rect = engine::RectTransform::Of(cell.GetGameObject());
    // Height can depend on width, as with wrapped text, so the axis 1 measurement starts from the
    // sizes the model already holds; for axis 0 the cell keeps its current size.
    if (axis == 1 && rect != nullptr) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, model.Sizes().x);
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, model.Sizes().y);
    }
    cell.BuildData(model);
    if (rect != nullptr) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

LoopLayoutMath::AxisTotals GetChildSizes(const engine::RectTransform& cell, int axis, bool controlSize,
                                         bool childForceExpand)
{
    LoopLayoutMath::AxisTotals sizes;
    if (controlSize) {
        sizes.min = engine::LayoutUtility::GetMinSize(cell, axis);
        sizes.preferred = engine::LayoutUtility::GetPreferredSize(cell, axis);
        sizes.flexible = engine::LayoutUtility::GetFlexibleSize(cell, axis);
    } else {
        // Without size control min equals preferred, so the cell neither shrinks nor grows unless
        // childForceExpand raises flexible below.
        sizes.min = sizes.preferred = cell.GetRect().Size()[axis];
        sizes.flexible = 0.0f;
    }
    if (childForceExpand) {
        // Raises but never lowers: 0 becomes 1, while 2.5 stays 2.5.
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

std::optional<LoopLayoutMath::MeasuredCell> MeasureWithPooledCell(LoopObjectPool& pool, BaseLoopModel& model, int axis,
                                                                  bool controlSize, bool childForceExpand)
{
    engine::GameObject* object = pool.GetObject(model.CellName());
    if (object == nullptr) {
        return std::nullopt;
    }
    BaseCell* cell = object->GetComponent<BaseCell>();
    engine::RectTransform* rect = engine::RectTransform::Of(*object);
    std::optional<LoopLayoutMath::MeasuredCell> measured;
    if (cell != nullptr && rect != nullptr) {
        RefreshViewAndRebuild(axis, *cell, model);
        measured = LoopLayoutMath::MeasuredCell{GetChildSizes(*rect, axis, controlSize, childForceExpand),
                                                rect->GetRect().Size()[axis]};
    }
    // Runs even when the object lacks a BaseCell or a rect, so a failed measurement still gives
    // the cell back.
    pool.ReturnObject(*object);
    return measured;
}

void RunLayoutPass(engine::Component& layout, engine::ContentSizeFitter* fitter, engine::RectTransform* content)
{
    layout.SetEnabled(true);
    if (fitter != nullptr) {
        fitter->SetEnabled(true);
    }
    if (content != nullptr) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    }
    // The rebuild above is immediate, so its results are in place before both components are
    // switched off again.
    layout.SetEnabled(false);
    if (fitter != nullptr) {
        fitter->SetEnabled(false);
    }
}

void PlaceCellAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis)
{
    child.SetAnchorMin({0.0f, 1.0f});
    child.SetAnchorMax({0.0f, 1.0f});
    const float size = model.GetSize(axis);
    const float offset = model.GetOffset(axis);
    child.SetSizeWithCurrentAnchors(AxisOf(axis), size);
    // Starts from the current position and replaces one coordinate, so a cell is fully placed only
    // after a call for each axis.
    engine::Vector2 position = child.AnchoredPosition();
    if (axis == 0) {
        position.x = offset + size * child.Pivot().x;
    } else {
        // Anchored y grows upwards while offsets grow downwards, hence the minus. With offset 100,
        // size 50 and pivot y 0.5 this gives -(100 + 25) = -125; with pivot y 1 it gives -100, the
        // top edge itself.
        position.y = -(offset + size * (1.0f - child.Pivot().y));
    }
    child.SetAnchoredPosition(position);
}

} // namespace LoopCalUtil

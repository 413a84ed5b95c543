#pragma once
// The measuring steps the recycling list's layouts share: preparing a cell for an entry, reading its
// layout sizes, measuring one entry with a pooled cell, and placing a shown cell from its model.

#include "foundation/scroll_list/BaseLoopModel.h"
#include "foundation/scroll_list/LoopLayoutMath.h"

#include <optional>

namespace engine {
class Component;
class ContentSizeFitter;
class RectTransform;
} // namespace engine

class BaseCell;
class LoopObjectPool;

namespace LoopCalUtil {

/// Prepares a measuring cell: for axis 1 first sizes it to the model's sizes, then fills it from the
/// model and rebuilds its own layout at once, so that its measured sizes follow its new content.
void RefreshViewAndRebuild(int axis, BaseCell& cell, BaseLoopModel& model);

/// The cell's min, preferred and flexible size on the axis: as its layout reports them with
/// `controlSize`, else its current size (flexible 0); flexible at least 1 with `childForceExpand`.
LoopLayoutMath::AxisTotals GetChildSizes(const engine::RectTransform& cell, int axis, bool controlSize,
                                         bool childForceExpand);

/// Takes a cell of the entry's kind from the pool, prepares and measures it on the axis, and gives it
/// back; nothing when the kind yields no cell.
std::optional<LoopLayoutMath::MeasuredCell> MeasureWithPooledCell(LoopObjectPool& pool, BaseLoopModel& model, int axis,
                                                                  bool controlSize, bool childForceExpand);

/// One complete layout pass of the content that carries `layout`: the layout and the content's size
/// fitter are enabled for it and disabled again afterwards, so the toolkit never runs them on its own.
void RunLayoutPass(engine::Component& layout, engine::ContentSizeFitter* fitter, engine::RectTransform* content);

/// Places a shown cell along an axis: anchored at the content's top-left corner, sized and moved from
/// the model's offset and size on that axis (y grows downwards in content space).
void PlaceCellAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis);

} // namespace LoopCalUtil

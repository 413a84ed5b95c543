#pragma once
// The interface through which the recycling list's view drives the layout on its content.

#include "foundation/scroll_list/BaseLoopModel.h"

#include <functional>

namespace engine {
class RectTransform;
}

class LoopObjectPool;

/// A layout that computes every entry's cell rectangle at once.
class ILoopLayout {
public:
    virtual ~ILoopLayout() = default;

    /// The cell pool used for measuring (owned by the view, outlives the layout's use of it).
    virtual void ObjectPool(LoopObjectPool* pool) = 0;
    /// The entry list (owned by the view); writing it recomputes every rectangle.
    virtual void LoopModels(const LoopModelList* models) = 0;
    /// The one callback run after each recomputation; a later call replaces it.
    virtual void AddCalculateCompleteEvent(std::function<void()> action) = 0;
    /// Places a shown cell along one axis from its model.
    virtual void SetChildAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis) = 0;
};

#pragma once
// The recycling scroll list: turns a scroll view into a list where only the entries whose rectangles
// overlap the view have cell objects under the content; cells that scroll out are parked in a per-kind
// pool and reused for entries that scroll in. The layout on the content computes every rectangle.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/scroll_list/BaseLoopModel.h"
#include "foundation/scroll_list/LoopObjectPool.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

class BaseCell;
class ILoopLayout;

/// A recycling list on the scroll view of the same object.
class ScrollRectLoop final : public engine::Component, public engine::IBeginDragHandler {
public:
    ScrollRectLoop() = default;
    /// A copy starts empty (no entries, cells or pool of its own yet).
    ScrollRectLoop(const ScrollRectLoop& other);

    /// The entry list; the owner fills it and then calls RefreshView.
    LoopModelList LoopModels;

    /// Declares a cell kind with its template and cell class. Refused, with an error logged, without a
    /// template or for a name already registered.
    bool RegisterCell(const std::string& cellName, engine::GameObject* cellTemplate, LoopCellType cellType);
    /// RegisterCell with the cell class T.
    template <class T>
    bool RegisterCell(const std::string& cellName, engine::GameObject* cellTemplate)
    {
        return RegisterCell(cellName, cellTemplate, LoopCellType::Of<T>());
    }
    /// Recomputes every rectangle from LoopModels and renders every cell anew.
    void RefreshView();
    /// Scrolls so that the entry's cell comes to the view's top-left, at once or over `duration`
    /// seconds. An axis on which the content is not larger than the view keeps its position.
    void ScrollToIndex(int index, bool smoothMove, float duration);
    /// A cell of the kind from the pool, shown under the content.
    engine::GameObject* GetObject(const std::string& cellName);
    /// Gives a cell back to the pool.
    void ReturnObject(engine::GameObject& cellObject);
    /// The scroll view.
    engine::ScrollRect* ScrollRectComp();

    /// A drag that starts stops the smooth jump.
    void OnBeginDrag(engine::PointerEventData& data) override;

    /// The cells shown now.
    const std::vector<engine::Ref<BaseCell>>& CurrentRenderCells() const { return _currentRenderCell; }
    /// The entry indices visible at the last render, ascending.
    const std::vector<int>& ShowIndexes() const { return _showIndexes; }
    /// The cell pool.
    LoopObjectPool& Pool() { return _objectPool; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::RectTransform* ContentRect();
    /// Shows the visible entries; with removeAll every shown cell is given back first.
    void Render(bool removeAll);
    /// The target normalised position for the entry (the current one on an axis that cannot scroll).
    std::optional<engine::Vector2> TargetPositionOf(int index);
    engine::Routine SmoothMove(engine::Vector2 target, float duration);

    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::RectTransform> _contentRect;
    std::vector<int> _showIndexes;
    std::vector<engine::Ref<BaseCell>> _currentRenderCell;
    std::unordered_set<int> _rendingIndexes;
    LoopObjectPool _objectPool;
    ILoopLayout* _loopLayout = nullptr;
    engine::Ref<engine::Component> m_LoopLayoutComponent;
    engine::RoutineHandle _smoothMoveCo;
    engine::ScopedSubscription m_ValueChanged;
};

/*
 * Keeps cells for the entries that overlap the view. Awake finds the content's layout and
 * subscribes to its completion and to scrolling. RefreshView hands the entry list to the layout,
 * whose completion leads to Render(true); scrolling leads to Render(false). Render works out the
 * visible indices, returns unwanted cells to the pool and fetches missing ones. ScrollToIndex
 * turns an entry's rectangle into a normalised position and applies it at once or frame by frame.
 */
#include "foundation/scroll_list/ScrollRectLoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/scroll_list/BaseCell.h"
#include "foundation/scroll_list/ILoopLayout.h"
#include "foundation/scroll_list/LoopLayoutMath.h"

#include <algorithm>

// Copies just the base: the pool, the subscription and the layout pointer belong to one object,
// and the copy sets up its own in Awake.
ScrollRectLoop::ScrollRectLoop(const ScrollRectLoop& other) : engine::Component(other) {}

engine::ScrollRect* ScrollRectLoop::ScrollRectComp()
{
    if (!_scroll) {
        _scroll = GetComponent<engine::ScrollRect>();
    }
    return _scroll.Get();
}

engine::RectTransform* ScrollRectLoop::ContentRect()
{
    if (!_contentRect) {
        if (engine::ScrollRect* scroll = ScrollRectComp()) {
            _contentRect = scroll->Content();
        }
    }
    return _contentRect.Get();
}

void ScrollRectLoop::Awake()
{
    engine::RectTransform* content = ContentRect();
    if (content == nullptr) {
        engine::Log::Error("ScrollRectLoop on \"" + GetGameObject().Path() + "\": the scroll view has no content");
        return;
    }
    for (engine::Component* component : content->GetGameObject().GetAllComponents()) {
        if (auto* layout = dynamic_cast<ILoopLayout*>(component)) {
            _loopLayout = layout;
            // The raw interface pointer cannot show that the layout is gone, so the other methods
            // test this reference before they use _loopLayout.
            m_LoopLayoutComponent = component;
            break;
        }
    }
    if (_loopLayout != nullptr) {
        _loopLayout->ObjectPool(&_objectPool);
        // A finished calculation may have moved any entry, so the shown cells are all given back
        // and rebuilt.
        _loopLayout->AddCalculateCompleteEvent([this] { Render(true); });
    } else {
        engine::Log::Error("ScrollRectLoop on \"" + GetGameObject().Path() + "\": the content has no loop layout");
    }
    if (engine::ScrollRect* scroll = ScrollRectComp()) {
        // Scrolling leaves the rectangles as they are, so cells that stay visible are kept.
        m_ValueChanged = scroll->OnValueChanged().Subscribe([this](engine::Vector2) { Render(false); });
    }
    _objectPool.SetLoopContent(content);
}

void ScrollRectLoop::OnDestroy()
{
    m_ValueChanged = {};
    if (m_LoopLayoutComponent) {
        // The layout may outlive this view for the rest of the frame; it must not call back into it.
        _loopLayout->AddCalculateCompleteEvent({});
        _loopLayout->ObjectPool(nullptr);
        _loopLayout->LoopModels(nullptr);
    }
    _objectPool.ClearPool();
}

bool ScrollRectLoop::RegisterCell(const std::string& cellName, engine::GameObject* cellTemplate, LoopCellType cellType)
{
    if (cellTemplate == nullptr) {
        engine::Log::Error("ScrollRectLoop: the cell \"" + cellName + "\" has no template");
        return false;
    }
    // The pool refuses a name registered before; the template is touched only once it is accepted.
    if (!_objectPool.RegisterCell(cellName, *cellTemplate, std::move(cellType))) {
        return false;
    }
    engine::RectTransform* rect = engine::RectTransform::Of(*cellTemplate);
    if (rect != nullptr) {
        // With both anchors at the top-left corner the cell keeps its own size when the content is
        // resized.
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({0.0f, 1.0f});
    }
    return true;
}

void ScrollRectLoop::RefreshView()
{
    if (m_LoopLayoutComponent) {
        // The layout gets the list's address, not a copy, so OnDestroy has to take it back.
        // Rendering follows through the completion callback set in Awake.
        _loopLayout->LoopModels(&LoopModels);
    }
}

void ScrollRectLoop::Render(bool removeAll)
{
    engine::ScrollRect* scroll = ScrollRectComp();
    engine::RectTransform* content = ContentRect();
    if (scroll == nullptr || content == nullptr || !m_LoopLayoutComponent) {
        return;
    }
    const engine::RectTransform* view = scroll->ViewRect();
    const engine::Vector2 viewSize = view != nullptr ? view->GetRect().Size() : engine::Vector2();
    const engine::Rect viewInContent =
        LoopLayoutMath::ViewRectInContent(scroll->NormalizedPosition(), content->GetRect().Size(), viewSize);
    // The indices must be ascending, because the binary search below relies on it.
    _showIndexes = LoopLayoutMath::GetVisibleIndexes(LoopModels, viewInContent);

    _rendingIndexes.clear();
    if (removeAll) {
        // Walks the content's children instead of _currentRenderCell, so cells handed out by
        // GetObject are returned too.
        for (engine::GameObject* child : content->GetGameObject().Children()) {
            if (!child->IsDestroying()) {
                _objectPool.ReturnObject(*child);
            }
        }
        _currentRenderCell.clear();
    } else {
        // Cells whose entry is still visible stay and are noted, so the loop below skips them.
        // With cells 2, 3 and 4 shown and 3, 4 and 5 visible, 2 is returned and only 5 is fetched.
        std::erase_if(_currentRenderCell, [this](const engine::Ref<BaseCell>& ref) {
            BaseCell* cell = ref.Get();
            if (cell == nullptr) {
                return true;
            }
            if (std::binary_search(_showIndexes.begin(), _showIndexes.end(), cell->RenderIndex)) {
                _rendingIndexes.insert(cell->RenderIndex);
                return false;
            }
            _objectPool.ReturnObject(cell->GetGameObject());
            return true;
        });
    }

    for (const int index : _showIndexes) {
        if (_rendingIndexes.contains(index)) {
            continue;
        }
        BaseLoopModel& model = *LoopModels[static_cast<std::size_t>(index)];
        engine::GameObject* object = _objectPool.GetObject(model.CellName());
        BaseCell* cell = object != nullptr ? object->GetComponent<BaseCell>() : nullptr;
        engine::RectTransform* rect = object != nullptr ? engine::RectTransform::Of(*object) : nullptr;
        if (cell == nullptr || rect == nullptr) {
            continue;
        }
        // The next Render(false) decides by this index whether the cell may stay.
        cell->RenderIndex = index;
        _currentRenderCell.emplace_back(*cell);
        cell->BuildData(model);
        _loopLayout->SetChildAlongAxis(*rect, model, 0);
        _loopLayout->SetChildAlongAxis(*rect, model, 1);
    }
}

std::optional<engine::Vector2> ScrollRectLoop::TargetPositionOf(int index)
{
    engine::ScrollRect* scroll = ScrollRectComp();
    engine::RectTransform* content = ContentRect();
    if (scroll == nullptr || content == nullptr || index < 0 || static_cast<std::size_t>(index) >= LoopModels.size() ||
        LoopModels[static_cast<std::size_t>(index)] == nullptr) {
        return std::nullopt;
    }
    const engine::RectTransform* view = scroll->ViewRect();
    const engine::Vector2 viewSize = view != nullptr ? view->GetRect().Size() : engine::Vector2();
    const engine::Vector2 contentSize = content->GetRect().Size();
    const engine::Rect& cell = LoopModels[static_cast<std::size_t>(index)]->GetCellRect();
    // On an axis where the content is not larger than the view there is nowhere to scroll to.
    engine::Vector2 target = scroll->NormalizedPosition();
    if (contentSize.x - viewSize.x > 0.0f) {
        target.x = cell.x / (contentSize.x - viewSize.x);
    }
    // Normalised y is 1 at the top and 0 at the bottom, while the cell's y grows downwards. With
    // content 1000 high, a view of 200 and a cell at 400, the target is 1 - 400 / 800 = 0.5.
    if (contentSize.y - viewSize.y > 0.0f) {
        target.y = 1.0f - cell.y / (contentSize.y - viewSize.y);
    }
    return target;
}

void ScrollRectLoop::ScrollToIndex(int index, bool smoothMove, float duration)
{
    const std::optional<engine::Vector2> target = TargetPositionOf(index);
    if (!target) {
        return;
    }
    if (!smoothMove) {
        ScrollRectComp()->SetNormalizedPosition(*target);
        return;
    }
    // Two jumps at once would fight each frame and the older one would land last: the newer replaces it.
    if (_smoothMoveCo) {
        StopRoutine(_smoothMoveCo);
    }
    _smoothMoveCo = StartRoutine(SmoothMove(*target, duration));
}

engine::Routine ScrollRectLoop::SmoothMove(engine::Vector2 target, float duration)
{
    const engine::Vector2 start = ScrollRectComp()->NormalizedPosition();
    float elapsed = 0.0f;
    bool first = true;
    while (true) {
        engine::ScrollRect* scroll = ScrollRectComp();
        if (scroll == nullptr) {
            co_return;
        }
        if (!first && elapsed >= duration) {
            scroll->SetNormalizedPosition(target);
            co_return;
        }
        // The first pass uses 0 and later ones get here only with elapsed below duration, so a
        // zero duration never divides.
        const float f = first ? 0.0f : engine::Mathf::Clamp01(elapsed / duration);
        scroll->SetNormalizedPosition(start + (target - start) * f);
        elapsed += engine::Time::DeltaTime();
        first = false;
        co_await engine::NextFrame();
    }
}

void ScrollRectLoop::OnBeginDrag(engine::PointerEventData& /*data*/)
{
    // A running jump would overwrite the dragged position on its next frame.
    if (_smoothMoveCo) {
        StopRoutine(_smoothMoveCo);
        _smoothMoveCo = {};
    }
}

engine::GameObject* ScrollRectLoop::GetObject(const std::string& cellName) { return _objectPool.GetObject(cellName); }

void ScrollRectLoop::ReturnObject(engine::GameObject& cellObject) { _objectPool.ReturnObject(cellObject); }

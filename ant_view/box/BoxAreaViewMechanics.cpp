// The box area's mechanics: the overlays of frozen, switch, cursed and swap boxes, the pipes that hide
// boxes in a column and the bands between connected boxes.

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/PipeSlotMath.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/box/ConnectorRenderer.h"
#include "ant_view/box/CursedBoxOverlay.h"
#include "ant_view/box/FrozenBoxOverlay.h"
#include "ant_view/box/PipeView.h"
#include "ant_view/box/QueueItemView.h"
#include "ant_view/box/SwapBoxOverlay.h"
#include "ant_view/box/SwitchBoxOverlay.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

// Builds the overlays for special boxes, passes the model's changes on to them and runs the pipes
// that hide part of a column. The overlays have to come first: the attach, bind and update methods
// do nothing while their overlay is null. Pipes are kept per column in _pipeViews, from BuildPipe
// until BreakPipe, DestroyPipeViews or a column collapse drops the entry. While the entry exists,
// PipeViewOf and IsPipeCoveredView answer from it, and VisualSlot uses the pipe to turn an item's
// list index into the slot where it is drawn.
void BoxAreaView::CreateMechanicOverlays()
{
    _connectorRenderer = std::make_unique<ConnectorRenderer>(_connectLineTemplate, &GetTransform());
    _frozenOverlay = std::make_unique<FrozenBoxOverlay>(
        _registry, [this](const AntBoxView* view) { return IsQueueHead(view); },
        [this](AntBoxView* view) { PromoteBoxToHeadView(view); });
    _switchOverlay = std::make_unique<SwitchBoxOverlay>(_registry);
    // The callbacks query the area when they are called, so the overlay sees the queue as it is
    // then and not as it was at creation. They capture this, so the area has to outlive the
    // overlay's use of them.
    _curseOverlay = std::make_unique<CursedBoxOverlay>(
        _registry, [this](std::int32_t col) { return TryGetColumnList(col); },
        [this](const AntBoxView* view) { return IsQueueHead(view); },
        [this](const AntBoxView* view) { return IsBoxSwapping(view); },
        [this](AntBoxView* view) { PromoteBoxToHeadView(view); },
        [this](AntBoxView* view) { DemoteBoxFromHeadView(view); });
    _swapOverlay = std::make_unique<SwapBoxOverlay>(
        _registry, _tweenRegistry, &GetTransform(), [this](std::int32_t col) { return TryGetColumnList(col); },
        _config->BoxLiftZ);
}

// The three tests are independent, so one box can get several overlays. Frozen and switch are read
// from the config, the curse from the model box; either pointer may be null, which skips only the
// tests that read it.
void BoxAreaView::AttachBoxOverlays(AntBoxView& view, const BoxPair& pair)
{
    if (pair.Config != nullptr && pair.Config->IsFrozen() && _frozenOverlay != nullptr) {
        _frozenOverlay->AttachShell(&view, *pair.Config);
    }
    if (pair.Config != nullptr && pair.Config->IsSwitchBox() && _switchOverlay != nullptr) {
        _switchOverlay->AttachShell(&view, *pair.Config);
    }
    if (pair.Box != nullptr && pair.Box->IsCursedBox && _curseOverlay != nullptr) {
        _curseOverlay->AttachBuildTimeForeshow(&view, pair.Box);
    }
}

// Needs a box view at every covered index and at the one before them, the guard. With
// startPosition 2 and boxCount 3 the covered indices are 2, 3 and 4 and the guard is 1; if one of
// these is missing from byIndex, the column gets a warning and no pipe.
void BoxAreaView::BuildPipe(std::int32_t col, const PipeConfig& pipe, const engine::Vector3& slot0,
                            const std::map<std::int32_t, AntBoxView*>& byIndex)
{
    const std::int32_t first = pipe.startPosition;
    const std::int32_t count = pipe.boxCount;
    if (_pipeTemplate.empty()) {
        engine::Log::Warning(engine::Format("[Ant] col{0} 有管道但 AntPipe prefab 未加载,覆盖表现缺失", col));
        return;
    }
    const auto viewAt = [&byIndex](std::int32_t index) -> AntBoxView* {
        const auto found = byIndex.find(index);
        return found != byIndex.end() ? found->second : nullptr;
    };
    std::vector<AntBoxView*> covered;
    // Starting from count > 0 rejects a pipe with no boxes, for which the loop below would run
    // zero times and find nothing missing.
    bool complete = count > 0;
    for (std::int32_t j = first; j < first + count; ++j) {
        covered.push_back(viewAt(j));
        complete = complete && covered.back() != nullptr;
    }
    AntBoxView* guard = viewAt(first - 1);
    if (!complete || guard == nullptr) {
        engine::Log::Warning(
            engine::Format("[Ant] col{0} 管道覆盖区/守卫位有盒 view 缺失(区间[{1},{2})或守卫位 {3}),管道视觉跳过", col,
                           first, first + count, first - 1));
        return;
    }
    engine::GameObject* object = engine::Instantiate(_pipeTemplate, &Origin().GetGameObject());
    if (object == nullptr) {
        return;
    }
    PipeView& view = object->AddComponent<PipeView>();
    view.Setup(col, first, slot0, _config->BoxVerticalSpacing, covered, guard);
    // From here on PipeViewOf finds the pipe. A second pipe built for the same column would take
    // over this entry.
    _pipeViews[col] = engine::Ref<PipeView>(&view);
    for (AntBoxView* box : covered) {
        _styleApplicator->Apply(box, BoxStyle::PipeFrozen);
    }
}

void BoxAreaView::DestroyPipeViews()
{
    for (const auto& [col, pipe] : _pipeViews) {
        if (pipe) {
            engine::Destroy(pipe->GetGameObject());
        }
    }
    _pipeViews.clear();
}

PipeView* BoxAreaView::PipeViewOf(std::int32_t col) const
{
    const auto found = _pipeViews.find(col);
    return found != _pipeViews.end() ? found->second.Get() : nullptr;
}

// Searches the pipes of all columns, so the caller need not know which column the view belongs to.
bool BoxAreaView::IsPipeCoveredView(const AntBoxView* view) const
{
    if (view == nullptr) {
        return false;
    }
    return std::any_of(_pipeViews.begin(), _pipeViews.end(),
                       [view](const auto& entry) { return entry.second && entry.second->IsCoveredView(view); });
}

// Without a pipe an item's slot is its list index. With one, the list is searched for the first
// covered box, and its index goes to PipeSlotMath with the covered count and the pipe's own slot.
// For a guard, three covered boxes and one more box, firstCovered is 1. The search is repeated on
// each call because removals ahead of the pipe change that index; it stays -1 when no covered box
// is in the list.
std::int32_t BoxAreaView::VisualSlot(const ItemList& list, std::size_t i, const PipeView* pipe)
{
    if (pipe == nullptr) {
        return static_cast<std::int32_t>(i);
    }
    std::int32_t firstCovered = -1;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const auto* box = dynamic_cast<const AntBoxView*>(list[k].Get());
        if (box != nullptr && pipe->IsCoveredView(box)) {
            firstCovered = static_cast<std::int32_t>(k);
            break;
        }
    }
    return PipeSlotMath::VisSlotOf(static_cast<std::int32_t>(i), firstCovered, pipe->CoveredCount(), pipe->SlotIndex);
}

void BoxAreaView::OnPipeSpit(std::int32_t col, const AntBox* released)
{
    PipeView* pipe = PipeViewOf(col);
    AntBoxView* view = ViewOf(released);
    if (pipe == nullptr || view == nullptr) {
        return;
    }
    // The box's place in its column picks the landing spot; 0, the front, is used when the box is
    // not found there.
    std::int32_t a = 0;
    if (const ItemList* list = TryGetColumnList(view->Col)) {
        const auto at = std::find_if(list->begin(), list->end(),
                                     [view](const engine::Ref<QueueItemView>& item) { return item.Get() == view; });
        if (at != list->end()) {
            a = static_cast<std::int32_t>(at - list->begin());
        }
    }
    pipe->Spit(view);
    view->GetGameObject().SetActive(true);
    engine::Transform& transform = view->GetTransform();
    // The move, the growth to full scale and the outline delay share one duration, so the outline
    // is due when the box arrives.
    const float duration = PipeView::SpitDuration;
    _tweenRegistry.Track(engine::Tweens::Move(transform, pipe->SpitTargetWorldPos(a, _config->BoxLiftZ), duration)
                             .SetEase(engine::Ease::OutQuad),
                         TweenKind::Shift);
    _tweenRegistry.Track(engine::Tweens::Scale(transform, 1.0f, duration).SetEase(engine::Ease::OutBack),
                         TweenKind::Shift);
    _styleApplicator->Apply(view, IsHeadLookSuppressed(view) ? BoxStyle::Dimmed : BoxStyle::Head);
    ScheduleOutlineWhenHead(view, duration);
}

void BoxAreaView::OnPipeAbsorb(std::int32_t col, const AntBox* released)
{
    PipeView* pipe = PipeViewOf(col);
    AntBoxView* view = ViewOf(released);
    if (pipe != nullptr && view != nullptr) {
        pipe->Absorb(view);
    }
}

// The entry is erased at once, so PipeViewOf returns null for this column and later shifts treat
// the formerly covered boxes like the others. The closing up itself waits 0.3 and then passes a
// null pipe, which gives each item the slot of its list index.
void BoxAreaView::BreakPipe(std::int32_t col)
{
    if (PipeView* pipe = PipeViewOf(col)) {
        pipe->Break();
    }
    const ItemList* list = TryGetColumnList(col);
    if (list != nullptr && !list->empty()) {
        // The column may have collapsed by the time the boxes behind the pipe close up.
        engine::Tween& delay = engine::Tweens::DelayedCall(0.3f, [this, col] {
            if (ItemList* now = ColumnOf(col)) {
                ShiftQueueForward(*now, nullptr);
            }
        });
        delay.SetTarget(engine::Tweens::TargetOf(GetTransform()));
        _tweenRegistry.Track(delay, TweenKind::Shift);
    }
    _pipeViews.erase(col);
}

void BoxAreaView::BindConnectPair(const AntBox* boxA, const AntBox* boxB)
{
    AntBoxView* viewA = ViewOf(boxA);
    AntBoxView* viewB = ViewOf(boxB);
    if (_connectorRenderer != nullptr && viewA != nullptr && viewB != nullptr) {
        _connectorRenderer->AddPair(viewA, viewB);
    }
}

void BoxAreaView::UnbindConnectPair(const AntBox* box)
{
    AntBoxView* view = ViewOf(box);
    if (_connectorRenderer != nullptr && view != nullptr) {
        _connectorRenderer->Remove(view);
    }
}

void BoxAreaView::UpdateFrozenCount(const AntBox* box, std::int32_t remaining)
{
    if (_frozenOverlay != nullptr) {
        _frozenOverlay->UpdateCount(box, remaining);
    }
}

void BoxAreaView::UpdateSwitchState(const AntBox* box, bool active)
{
    if (_switchOverlay != nullptr) {
        _switchOverlay->SetState(box, active);
    }
}

void BoxAreaView::UpdateCurseState(const AntBox* box, bool denied, std::int32_t sides, bool isHead)
{
    if (_curseOverlay != nullptr) {
        _curseOverlay->SetCurseState(box, denied, sides, isHead);
    }
}

void BoxAreaView::BindSwapPair(const AntBox* boxA, const AntBox* boxB)
{
    if (_swapOverlay != nullptr) {
        _swapOverlay->BindPair(boxA, boxB);
    }
}

void BoxAreaView::UnbindSwapPair(const AntBox* box)
{
    if (_swapOverlay != nullptr) {
        _swapOverlay->UnbindPair(box);
    }
}

// False while there is no swap overlay, which also covers a question from the curse overlay before
// _swapOverlay has been created.
bool BoxAreaView::IsBoxSwapping(const AntBoxView* view) const
{
    return _swapOverlay != nullptr && _swapOverlay->IsSwapping(view);
}

void BoxAreaView::LateUpdate()
{
    if (_swapOverlay != nullptr) {
        _swapOverlay->TickFollow();
    }
}

// The box area's motions: flights into slots, columns closing up and re-spacing, slot moves, the
// shrink-away of destroyed boxes, the shake of a refused tap and the slot bar growing to six.

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/box/ClampRopeOverlay.h"
#include "ant_view/box/ConnectorRenderer.h"
#include "ant_view/box/CursedBoxOverlay.h"
#include "ant_view/box/PipeView.h"
#include "ant_view/box/QueueItemView.h"
#include "ant_view/box/SlotLayout.h"
#include "ant_view/box/SwapBoxOverlay.h"
#include "ant_view/infrastructure/IAntViewFactory.h"
#include "ant_view/infrastructure/OneShotEffect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace {

// A leaving item's own animation (a lock scaling away, a clamp's cut) runs to its end: the column moves
// leave it where it is.
bool IsLeavingItem(const QueueItemView* item)
{
    const auto* placeholder = dynamic_cast<const IQueuePlaceholder*>(item);
    return placeholder != nullptr && placeholder->IsLeaving();
}

// Compares addresses without touching the item, and reports whether it was in the list so that a
// caller can skip the reflow when nothing was removed.
bool RemoveFrom(BoxAreaView::ItemList& list, const QueueItemView* item)
{
    const auto at = std::find_if(list.begin(), list.end(),
                                 [item](const engine::Ref<QueueItemView>& entry) { return entry.Get() == item; });
    if (at == list.end()) {
        return false;
    }
    list.erase(at);
    return true;
}

} // namespace

// Takes a queued box out of its column and sends it to a slot. The bookkeeping is done before the
// flight: _slotBoxes already names the box while it is in the air, so RelocateBox or DestroyBox
// can find it there. A box without a view or a slot outside the current layout changes nothing.
void BoxAreaView::FlyToSlot(const AntBox* box, std::int32_t slotIdx)
{
    AntBoxView* view = ViewOf(box);
    const std::vector<engine::Vector3> slots = SlotWorldPositions();
    if (view == nullptr || slotIdx < 0 || slotIdx >= static_cast<std::int32_t>(slots.size())) {
        return;
    }
    engine::Transform& transform = view->GetTransform();
    // Old tweens have to go before the flight is built: a column shift still running would pull
    // against it, and a kill placed later would stop the flight too.
    engine::Tweens::Kill(transform);
    for (const TweenKind kind : {TweenKind::Shift, TweenKind::Lift, TweenKind::Fly, TweenKind::Swap}) {
        _tweenRegistry.ClearRefsOf(&transform, kind);
    }
    Raise(EnteredSlot, view);
    view->MarkInSlot(slotIdx);
    _slotBoxes[slotIdx] = engine::Ref<AntBoxView>(view);
    _styleApplicator->Apply(view, BoxStyle::InSlot);
    // MarkInSlot has already run, so this relies on it leaving Col unchanged. The column closes up
    // only if the box really was in its list.
    if (ItemList* list = ColumnOf(view->Col); list != nullptr && RemoveFrom(*list, view)) {
        ReflowAfterRemoval(list, view->Col, view);
    }

    const engine::Vector3 end = slots[static_cast<std::size_t>(slotIdx)];
    const float time = _config->BoxFlyToSlotTime;
    engine::Sequence& fly = engine::Tweens::NewSequence();
    // Two MoveZ halves form the arc: with a time of 0.4, z reaches -BoxFlyToSlotZPeak at 0.2 and
    // end.z at 0.4. The peak is a z position, not an offset from the slot.
    fly.Insert(0.0f, engine::Tweens::Move(transform, end, time).SetEase(engine::Ease::InOutQuad))
        .Insert(
            0.0f,
            engine::Tweens::MoveZ(transform, -_config->BoxFlyToSlotZPeak, time * 0.5f).SetEase(engine::Ease::OutQuad))
        .Insert(time * 0.5f, engine::Tweens::MoveZ(transform, end.z, time * 0.5f).SetEase(engine::Ease::InQuad))
        .SetTarget(engine::Tweens::TargetOf(transform));
    fly.OnComplete([this, end] { SpawnLandingParticle(end); });
    _tweenRegistry.Track(fly, TweenKind::Fly);
}

void BoxAreaView::SpawnLandingParticle(const engine::Vector3& position)
{
    if (_landingParticleTemplate.empty()) {
        return;
    }
    OneShotEffect::Play(_landingParticleTemplate, position, &Origin().GetGameObject());
}

void BoxAreaView::RemoveItemFromColumnStack(QueueItemView* item, std::int32_t col)
{
    ItemList* list = ColumnOf(col);
    if (list != nullptr && RemoveFrom(*list, item)) {
        ReflowAfterRemoval(list, col, item);
    }
}

// Expects removed to be out of the list but still alive, since it is cast to test for the pipe's
// guard. Closes the gap, then announces the new front box and lifts it, and lifts the second box
// too when it is a ready member of a clickable pair.
void BoxAreaView::ReflowAfterRemoval(ItemList* list, std::int32_t col, const QueueItemView* removed)
{
    const PipeView* pipe = PipeViewOf(col);
    // Stands before the empty check so that it also runs when the last item has left the column.
    UpdateHeadColliders();
    if (list == nullptr || list->empty()) {
        return;
    }
    // Taking a pipe's guard moves nothing: the pipe lets its next box out into the guard's place.
    if (pipe == nullptr || !pipe->IsGuard(dynamic_cast<const AntBoxView*>(removed))) {
        ShiftQueueForward(*list, pipe);
    }
    if (AntBoxView* head = AsBox(list->front())) {
        Raise(BecomeHead, head);
        if (!IsHeadLookSuppressed(head)) {
            LiftAfterShift(head->GetTransform());
        }
        // The outline waits for the shift and the lift after it: with times of 0.2 and 0.1 it is
        // due at 0.3.
        ScheduleOutlineWhenHead(head, _config->BoxColumnShiftTime + _config->BoxLiftTime);
    }
    if (list->size() >= 2) {
        AntBoxView* second = AsBox((*list)[1]);
        if (second != nullptr && IsClickablePairMemberReady(second, *list) && !IsHeadLookSuppressed(second)) {
            LiftAfterShift(second->GetTransform());
        }
    }
}

// The opening interval lasts as long as the column shift, so the lift begins once the box has
// closed up. ShiftQueueForward kills the tweens on the transform, so the lift has to be made after
// that call.
void BoxAreaView::LiftAfterShift(engine::Transform& transform)
{
    _tweenRegistry.ClearRefsOf(&transform, TweenKind::Lift);
    engine::Sequence& lift = engine::Tweens::NewSequence();
    lift.AppendInterval(_config->BoxColumnShiftTime).Append(CreateLiftTween(transform));
    lift.SetTarget(engine::Tweens::TargetOf(transform));
    _tweenRegistry.Track(lift, TweenKind::Lift);
}

// Slots follow from the place in the list, and a leaving item still counts there. In a column
// without a pipe, the box behind a lock opening at index 0 keeps slot 1 until the lock is removed
// and the reflow moves it to slot 0. Boxes covered by the given pipe are not moved.
void BoxAreaView::ShiftQueueForward(ItemList& list, const PipeView* pipe)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        QueueItemView* item = list[i].Get();
        if (item == nullptr || (pipe != nullptr && pipe->IsCoveredView(dynamic_cast<const AntBoxView*>(item)))) {
            continue;
        }
        if (IsLeavingItem(item)) {
            continue;
        }
        engine::Transform& transform = item->GetTransform();
        engine::Tweens::Kill(transform);
        const engine::Vector3 at = transform.Position();
        engine::Tween& move =
            engine::Tweens::Move(transform, engine::Vector3(at.x, ColumnY(VisualSlot(list, i, pipe)), at.z),
                                 _config->BoxColumnShiftTime)
                .SetEase(engine::Ease::OutQuad);
        _tweenRegistry.Track(move, TweenKind::Shift);
    }
}

// Gives back the column's live items, boxes and others alike, then destroys its pipe and spreads
// out the remaining columns. Connector bands and registry entries go before the release, so
// neither keeps a view the factory has taken back. The column's entry has to be erased before
// RearrangeAliveColumns, which counts entries: after one of three collapses, the spacing is
// computed for two.
void BoxAreaView::OnColumnCollapsed(std::int32_t col)
{
    const auto found = _columnQueues.find(col);
    if (found != _columnQueues.end()) {
        for (const engine::Ref<QueueItemView>& item : found->second) {
            if (!item) {
                continue;
            }
            engine::Tweens::Kill(item->GetTransform());
            if (AntBoxView* box = AsBox(item)) {
                if (_connectorRenderer != nullptr) {
                    _connectorRenderer->Remove(box);
                }
                _registry.Unregister(box);
            }
            if (_factory != nullptr) {
                _factory->ReleaseBox(&item->GetGameObject());
            }
        }
        _columnQueues.erase(found);
    }
    if (const auto pipe = _pipeViews.find(col); pipe != _pipeViews.end()) {
        if (pipe->second) {
            engine::Tweens::Kill(pipe->second->GetTransform());
            engine::Destroy(pipe->second->GetGameObject());
        }
        _pipeViews.erase(pipe);
    }
    RearrangeAliveColumns();
}

// A column's x comes from its rank among the remaining ones, not from its number: two remaining
// columns take ranks 0 and 1 whatever they are called. Leaving items are skipped and finish where
// they stand, while the pipe is moved separately to the same x.
void BoxAreaView::RearrangeAliveColumns()
{
    const auto n = static_cast<std::int32_t>(_columnQueues.size());
    if (n == 0) {
        return;
    }
    const float originX = Origin().Position().x;
    std::int32_t i = 0;
    for (auto& [col, list] : _columnQueues) {
        const float x = originX + BoxQueue::ComputeColumnX(i++, n, _config->BoxColumnSpacing);
        PipeView* pipe = PipeViewOf(col);
        for (std::size_t j = 0; j < list.size(); ++j) {
            QueueItemView* item = list[j].Get();
            if (item == nullptr || IsLeavingItem(item)) {
                continue;
            }
            engine::Transform& transform = item->GetTransform();
            const engine::Vector3 at = transform.Position();
            float y = at.y;
            // A box hidden in the pipe keeps its height and its own tweens.
            if (pipe == nullptr || !pipe->IsCoveredView(dynamic_cast<const AntBoxView*>(item))) {
                engine::Tweens::Kill(transform);
                _tweenRegistry.ClearRefsOf(&transform, TweenKind::Shift);
                y = ColumnY(VisualSlot(list, j, pipe));
            }
            // x and y only: a head promoted as this collapse lifts its curse lifts while its column
            // re-spaces, and moving z back to where it stood would undo that lift.
            _tweenRegistry.Track(
                engine::Tweens::MoveX(transform, x, _config->ColumnRerouteTime).SetEase(engine::Ease::OutQuad),
                TweenKind::Reroute);
            _tweenRegistry.Track(
                engine::Tweens::MoveY(transform, y, _config->ColumnRerouteTime).SetEase(engine::Ease::OutQuad),
                TweenKind::Reroute);
        }
        if (pipe != nullptr) {
            pipe->RerouteX(x, _config->ColumnRerouteTime);
        }
    }
}

void BoxAreaView::RelocateBox(const AntBox* box, std::int32_t oldSlot, std::int32_t newSlot)
{
    AntBoxView* view = box != nullptr && oldSlot != newSlot ? ViewOf(box) : nullptr;
    const std::vector<engine::Vector3> slots = SlotWorldPositions();
    if (view == nullptr || newSlot < 0 || newSlot >= static_cast<std::int32_t>(slots.size())) {
        return;
    }
    // The old slot is cleared only while it still holds this box. When A goes from 0 to 1 and then
    // B from 1 to 0, slot 1 already holds A at B's turn and must be kept.
    if (SlotBox(oldSlot) == view) {
        _slotBoxes.erase(oldSlot);
    }
    _slotBoxes[newSlot] = engine::Ref<AntBoxView>(view);
    view->MarkInSlot(newSlot);
    engine::Transform& transform = view->GetTransform();
    engine::Tweens::Kill(transform);
    _tweenRegistry.ClearRefsOf(&transform, TweenKind::Fly);
    engine::Tween& move =
        engine::Tweens::Move(transform, slots[static_cast<std::size_t>(newSlot)], _config->SlotRearrangeTime)
            .SetEase(engine::Ease::InOutQuad);
    _tweenRegistry.Track(move, TweenKind::Fly);
}

// Callers stop the box's other tweens first, since a kill after this call would end the shrink,
// and the release waits for its completion. _destroyingBoxes lists the object until then.
void BoxAreaView::StartDestroy(AntBoxView& view)
{
    engine::GameObject* object = &view.GetGameObject();
    _destroyingBoxes.emplace_back(object);
    engine::Transform& transform = view.GetTransform();
    engine::Tween& shrink =
        engine::Tweens::Scale(transform, 0.0f, _config->BoxDestroyTime).SetEase(engine::Ease::InBack);
    const engine::Ref<engine::GameObject> ref(object);
    shrink.OnComplete([this, ref] {
        std::erase_if(_destroyingBoxes, [&ref](const engine::Ref<engine::GameObject>& entry) { return entry == ref; });
        if (ref && _factory != nullptr) {
            _factory->ReleaseBox(ref.Get());
        }
    });
    _tweenRegistry.Track(shrink, TweenKind::Destroy);
}

void BoxAreaView::DestroyBox(std::int32_t slotIdx)
{
    AntBoxView* view = SlotBox(slotIdx);
    _slotBoxes.erase(slotIdx);
    if (view == nullptr) {
        return;
    }
    engine::Transform& transform = view->GetTransform();
    engine::Tweens::Kill(transform);
    _tweenRegistry.ClearRefsOf(&transform, TweenKind::Fly);
    StartDestroy(*view);
}

// The box leaves the list and the registry before the shrink starts, so the reflow neither shifts
// it nor takes it for the head. Its object is still there to be compared with the pipe's guard.
// The reflow runs even if the box was not found in the list.
void BoxAreaView::DestroyQueueBox(const AntBox* box)
{
    AntBoxView* view = ViewOf(box);
    if (view == nullptr) {
        return;
    }
    const std::int32_t col = view->Col;
    ItemList* list = ColumnOf(col);
    if (list != nullptr) {
        RemoveFrom(*list, view);
    }
    _registry.Unregister(box);
    engine::Transform& transform = view->GetTransform();
    engine::Tweens::Kill(transform);
    for (const TweenKind kind : {TweenKind::Fly, TweenKind::Shift, TweenKind::Lift}) {
        _tweenRegistry.ClearRefsOf(&transform, kind);
    }
    StartDestroy(*view);
    ReflowAfterRemoval(list, col, view);
}

void BoxAreaView::ShakeBox(AntBoxView* view)
{
    if (view == nullptr) {
        return;
    }
    engine::Transform& transform = view->GetTransform();
    _tweenRegistry.KillOf(&transform, TweenKind::Shake);
    // A shake stopped halfway leaves the scale off 1, and the yoyo returns to the scale it started
    // from. Without this reset, quick taps would leave the box at the wrong size.
    transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    const AntBox* box = nullptr;
    // box is read only after TryGetAnt succeeds; a view without a model box shakes like an
    // ordinary one. The scale goes to 0.9, or to 1.2 for a cursed box, in 0.08 and back in another
    // 0.08.
    const bool cursed = _registry.TryGetAnt(view, box) && (box->IsCursedBox || box->CurseDenied);
    engine::Tween& shake = engine::Tweens::Scale(transform, cursed ? 1.2f : 0.9f, 0.08f)
                               .SetEase(engine::Ease::InOutQuad)
                               .SetLoops(2, engine::LoopType::Yoyo);
    _tweenRegistry.Track(shake, TweenKind::Shake);
}

void BoxAreaView::ExpandSlotLayout()
{
    if (_slotLayout == nullptr) {
        return;
    }
    _slotLayout->Expand();
    // Read after Expand, so the rope and the boxes both get positions of the new layout.
    const std::vector<engine::Vector3> slots = SlotWorldPositions();
    if (_clampRopeOverlay != nullptr) {
        _clampRopeOverlay->OnSlotLayoutExpanded(slots);
    }
    for (const auto& [slot, view] : _slotBoxes) {
        if (!view || slot < 0 || slot >= static_cast<std::int32_t>(slots.size())) {
            continue;
        }
        engine::Transform& transform = view->GetTransform();
        engine::Tweens::Kill(transform);
        _tweenRegistry.ClearRefsOf(&transform, TweenKind::Fly);
        engine::Tweens::Move(transform, slots[static_cast<std::size_t>(slot)], SlotLayout::SlotExpandRearrangeDuration)
            .SetEase(engine::Ease::InOutQuad);
    }
}

// Works only within one column, with both boxes still in its list. The list order changes at once,
// while the views catch up through the overlay's animation.
void BoxAreaView::SwapQueueBoxes(const AntBox* boxA, const AntBox* boxB)
{
    AntBoxView* viewA = ViewOf(boxA);
    AntBoxView* viewB = ViewOf(boxB);
    if (viewA == nullptr || viewB == nullptr || viewA->Col != viewB->Col) {
        return;
    }
    ItemList* list = ColumnOf(viewA->Col);
    if (list == nullptr) {
        return;
    }
    const auto find = [list](const AntBoxView* view) {
        return std::find_if(list->begin(), list->end(),
                            [view](const engine::Ref<QueueItemView>& entry) { return entry.Get() == view; });
    };
    const auto a = find(viewA);
    const auto b = find(viewB);
    if (a == list->end() || b == list->end()) {
        return;
    }
    // The iterators keep their places while the views change over, so viewA now sits at b. With A
    // at 0 and B at 1 and no pipe, targetA gets the y of slot 1. The exchange comes before the
    // targets because VisualSlot has to read the new order.
    std::iter_swap(a, b);
    const PipeView* pipe = PipeViewOf(viewA->Col);
    const auto target = [&](const AntBoxView* view, std::size_t index) {
        engine::Vector3 at = view->GetTransform().Position();
        at.y = ColumnY(VisualSlot(*list, index, pipe));
        return at;
    };
    const engine::Vector3 targetA = target(viewA, static_cast<std::size_t>(b - list->begin()));
    const engine::Vector3 targetB = target(viewB, static_cast<std::size_t>(a - list->begin()));
    if (_swapOverlay == nullptr) {
        return;
    }
    const engine::Ref<AntBoxView> refA(viewA);
    const engine::Ref<AntBoxView> refB(viewB);
    // Holds Refs because either box may be gone when the swap settles. The lift pass needs both
    // alive and neither with a suppressed head look; then a box at the head is announced, lifted
    // and outlined, and one that is not sinks back.
    const auto onSettled = [this, refA, refB] {
        for (const engine::Ref<AntBoxView>& ref : {refA, refB}) {
            _curseOverlay->FlushDeferred(ref.Get());
        }
        UpdateHeadColliders();
        if (!refA || !refB || IsHeadLookSuppressed(refA.Get()) || IsHeadLookSuppressed(refB.Get())) {
            return;
        }
        for (const engine::Ref<AntBoxView>& ref : {refA, refB}) {
            AntBoxView* view = ref.Get();
            engine::Transform& transform = view->GetTransform();
            _tweenRegistry.KillOf(&transform, TweenKind::Lift);
            if (IsQueueHead(view)) {
                Raise(BecomeHead, view);
                _tweenRegistry.Track(CreateLiftTween(transform), TweenKind::Lift);
                ScheduleOutlineWhenHead(view, _config->BoxLiftTime);
            } else {
                SinkBack(transform);
            }
        }
    };
    _swapOverlay->AnimateSwap(viewA, viewB, targetA, targetB, *list, onSettled,
                              [this](AntBoxView* view) { _curseOverlay->FlushDeferred(view); });
}

// Queue heads: the half second of entry activation after a build, which boxes can be tapped and how
// they look, the head lift with its delayed outline, and the pick prop's aim over every box.

#include "ant_logic/box/AntBox.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/box/CursedBoxOverlay.h"
#include "ant_view/box/FrozenBoxOverlay.h"
#include "ant_view/box/QueueItemView.h"
#include "ant_view/box/SwitchBoxOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

// An overlay that has not been made counts as not suppressing.
bool BoxAreaView::IsHeadLookSuppressed(const AntBoxView* view) const
{
    return (_frozenOverlay != nullptr && _frozenOverlay->IsFrozen(view)) ||
           (_curseOverlay != nullptr && _curseOverlay->IsDenied(view));
}

// False for a null view, without the predicate from Init, or for a view the registry does not
// know, so the predicate is asked only about registered boxes.
bool BoxAreaView::IsClickablePairMemberView(const AntBoxView* view) const
{
    const AntBox* box = nullptr;
    return view != nullptr && _isClickablePairMember && _registry.TryGetAnt(view, box) && _isClickablePairMember(box);
}

bool BoxAreaView::IsHeadFrozen(const ItemList& list) const
{
    return !list.empty() && _frozenOverlay != nullptr && _frozenOverlay->IsFrozen(AsBox(list.front()));
}

// A frozen head holds back the pair members behind it, even those that could otherwise be tapped.
bool BoxAreaView::IsClickablePairMemberReady(const AntBoxView* view, const ItemList& list) const
{
    return IsClickablePairMemberView(view) && !IsHeadFrozen(list);
}

// The caller has to track the returned tween; otherwise the registry cannot stop it.
engine::Tween& BoxAreaView::CreateLiftTween(engine::Transform& transform) const
{
    return engine::Tweens::MoveZ(transform, _config->BoxLiftZ, _config->BoxLiftTime).SetEase(engine::Ease::OutQuad);
}

// The order decides: a frozen or cursed-denied box is dimmed even at the head, and the head look
// wins over the pair look.
BoxStyle BoxAreaView::ClassifyBoxStyle(const AntBoxView* view, bool isTop, bool isPairMember) const
{
    if (IsHeadLookSuppressed(view)) {
        return BoxStyle::Dimmed;
    }
    if (isTop) {
        return BoxStyle::Head;
    }
    return isPairMember ? BoxStyle::PairReady : BoxStyle::Dimmed;
}

void BoxAreaView::UpdateHeadColliders()
{
    if (_styleApplicator == nullptr) {
        return;
    }
    for (const auto& [col, list] : _columnQueues) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            AntBoxView* view = AsBox(list[i]);
            if (view == nullptr) {
                continue;
            }
            // The index counts every item, so with a lock at the front the box behind it has index
            // 1 and is not a head. It is enabled only if it is a ready pair member.
            const bool ready = i > 0 && IsClickablePairMemberReady(view, list);
            _styleApplicator->Apply(view, ClassifyBoxStyle(view, i == 0, ready));
        }
    }
}

void BoxAreaView::SetAllBoxesDisabled()
{
    if (_styleApplicator == nullptr) {
        return;
    }
    for (const auto& [col, list] : _columnQueues) {
        for (const engine::Ref<QueueItemView>& item : list) {
            _styleApplicator->Apply(AsBox(item), BoxStyle::EntryDisabled);
        }
    }
}

void BoxAreaView::ScheduleEntryActivate()
{
    // A tween of nothing; it is held by this component so that it can never outlive it.
    engine::Tween& delay =
        engine::Tweens::DelayedCall(_config->BoxEntryActivateDelay, [this] { ActivateInitialHeads(); });
    delay.SetTarget(engine::Tweens::TargetOf(*this));
    // Tracked so that KillAll in Cleanup also cancels an activation still waiting.
    _tweenRegistry.Track(delay, TweenKind::EntryActivate);
}

void BoxAreaView::ActivateInitialHeads()
{
    UpdateHeadColliders();
    LiftNewHeads();
    LiftClickablePairMembers();
    // Heads are gathered before any handler runs, so a handler that changes the columns cannot
    // upset the walk over them.
    std::vector<AntBoxView*> heads;
    for (const auto& [col, list] : _columnQueues) {
        if (!list.empty()) {
            heads.push_back(AsBox(list.front()));
        }
    }
    for (AntBoxView* head : heads) {
        if (head != nullptr) {
            Raise(BecomeHead, head);
        }
    }
    for (AntBoxView* head : heads) {
        // The wait equals the lift time, so the outline appears once the box is up. It is
        // scheduled after the handlers, and so judges each head by the state they leave.
        ScheduleOutlineWhenHead(head, _config->BoxLiftTime);
    }
}

void BoxAreaView::LiftNewHead(AntBoxView* box)
{
    if (box == nullptr || IsHeadLookSuppressed(box)) {
        return;
    }
    RestartLift(box->GetTransform());
}

// Stops everything running on the transform, not just a lift. The old references are cleared
// before the new tween is tracked, since clearing afterwards would drop the new one too.
void BoxAreaView::RestartLift(engine::Transform& transform)
{
    engine::Tweens::Kill(transform);
    _tweenRegistry.ClearRefsOf(&transform, TweenKind::Lift);
    _tweenRegistry.Track(CreateLiftTween(transform), TweenKind::Lift);
}

// Stops only tweens tracked as lifts, so a move along the column can go on. A waiting outline is
// tracked under the same kind and is cancelled with them.
void BoxAreaView::SinkBack(engine::Transform& transform)
{
    _tweenRegistry.KillOf(&transform, TweenKind::Lift);
    _tweenRegistry.Track(engine::Tweens::MoveZ(transform, 1.0f, _config->BoxLiftTime).SetEase(engine::Ease::InQuad),
                         TweenKind::Lift);
}

void BoxAreaView::LiftNewHeads()
{
    for (const auto& [col, list] : _columnQueues) {
        if (!list.empty()) {
            LiftNewHead(AsBox(list.front()));
        }
    }
}

// Looks only at the item right behind the head. A pair member deeper in the column can get the
// ready style from UpdateHeadColliders but is not raised here.
void BoxAreaView::LiftClickablePairMembers()
{
    for (const auto& [col, list] : _columnQueues) {
        if (list.size() < 2) {
            continue;
        }
        AntBoxView* second = AsBox(list[1]);
        if (second != nullptr && IsClickablePairMemberReady(second, list)) {
            LiftNewHead(second);
        }
    }
}

void BoxAreaView::ScheduleOutlineWhenHead(AntBoxView* head, float delay)
{
    if (head == nullptr || IsHeadLookSuppressed(head)) {
        return;
    }
    engine::Transform& transform = head->GetTransform();
    const engine::Ref<AntBoxView> ref(head);
    // The box may have been destroyed or lost its place during the wait, so both are checked again
    // when it ends.
    engine::Tween& wait = engine::Tweens::DelayedCall(delay, [this, ref] {
        if (ref && IsQueueHead(ref.Get())) {
            _styleApplicator->SetOutline(ref.Get(), true);
        }
    });
    wait.SetTarget(engine::Tweens::TargetOf(transform));
    _tweenRegistry.Track(wait, TweenKind::Lift);
}

void BoxAreaView::PromoteBoxToHeadView(AntBoxView* view)
{
    if (view == nullptr) {
        return;
    }
    _styleApplicator->Apply(view, BoxStyle::Head);
    engine::Transform& transform = view->GetTransform();
    // Unlike RestartLift this kills nothing, so a column move in progress continues beside the
    // lift.
    _tweenRegistry.ClearRefsOf(&transform, TweenKind::Lift);
    _tweenRegistry.Track(CreateLiftTween(transform), TweenKind::Lift);
    // Must come after ClearRefsOf, which would otherwise drop the reference to this wait, as it is
    // tracked as a lift too.
    ScheduleOutlineWhenHead(view, _config->BoxLiftTime);
}

void BoxAreaView::DemoteBoxFromHeadView(AntBoxView* view)
{
    if (view == nullptr) {
        return;
    }
    _styleApplicator->SetOutline(view, false);
    _styleApplicator->Apply(view, BoxStyle::Dimmed);
    SinkBack(view->GetTransform());
}

// Raises the boxes at every depth of the column, not just the heads. Frozen boxes, and those for
// which the applicator returns false, keep their look and height.
void BoxAreaView::EnterPickAim()
{
    for (const auto& [col, list] : _columnQueues) {
        for (const engine::Ref<QueueItemView>& item : list) {
            AntBoxView* view = AsBox(item);
            if (view == nullptr || (_frozenOverlay != nullptr && _frozenOverlay->IsFrozen(view)) ||
                !_styleApplicator->Apply(view, BoxStyle::AimAll)) {
                continue;
            }
            if (_curseOverlay != nullptr) {
                _curseOverlay->SetAimState(view, true);
            }
            RestartLift(view->GetTransform());
        }
    }
    if (_switchOverlay != nullptr) {
        const std::vector<QueueItemView*> items = AllQueueItems();
        _switchOverlay->SetPropOverrideAll(true, &items);
    }
}

void BoxAreaView::ExitPickAim()
{
    if (_switchOverlay != nullptr) {
        const std::vector<QueueItemView*> items = AllQueueItems();
        _switchOverlay->SetPropOverrideAll(false, &items);
    }
    for (const auto& [col, list] : _columnQueues) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            AntBoxView* view = AsBox(list[i]);
            if (view == nullptr) {
                continue;
            }
            if (_curseOverlay != nullptr) {
                _curseOverlay->ClearAimState(view);
            }
            const bool ready = i > 0 && IsClickablePairMemberReady(view, list);
            // Takes the outline off each box, heads included; the last loop gives it back to the
            // heads.
            _styleApplicator->SetOutline(view, false);
            const bool applied = _styleApplicator->Apply(view, ClassifyBoxStyle(view, i == 0, ready));
            const bool denied = _curseOverlay != nullptr && _curseOverlay->IsDenied(view);
            // Heads that are not denied and ready pair members stay raised. An unready box at
            // index 2 sinks, and so does a denied head at index 0. A box whose style was not
            // applied is left where it is.
            if (!ready && applied && (i > 0 || denied)) {
                SinkBack(view->GetTransform());
            }
        }
    }
    // Only fronts get an outline again, and ScheduleOutlineWhenHead passes over a front item that
    // is no box, is frozen or is denied.
    for (const auto& [col, list] : _columnQueues) {
        if (!list.empty()) {
            ScheduleOutlineWhenHead(AsBox(list.front()), _config->BoxLiftTime);
        }
    }
}

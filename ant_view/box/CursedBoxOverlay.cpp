/*
 * Keeps a curse marker as a child of each box that needs one and passes curse changes from the
 * model to it. SetCurseState finds the view through the registry, then either applies the change
 * or, during a swap, stores it under the view. FlushDeferred has to be called once the swap is
 * over, or the stored change stays unapplied. Applying a change also promotes or demotes the head
 * of a queue when its denial flips.
 */
#include "ant_view/box/CursedBoxOverlay.h"

#include "ant_logic/box/AntBox.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxCursedView.h"
#include "ant_view/box/BoxViewRegistry.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"

#include <algorithm>

// The registry is kept by reference and must outlive this overlay. Callbacks may be empty: without
// isSwapping no change is held back, and without isQueueHead no head look changes.
CursedBoxOverlay::CursedBoxOverlay(const BoxViewRegistry& registry,
                                   std::function<const ItemList*(std::int32_t)> tryGetColumn,
                                   std::function<bool(const AntBoxView*)> isQueueHead,
                                   std::function<bool(const AntBoxView*)> isSwapping,
                                   std::function<void(AntBoxView*)> promoteToHead,
                                   std::function<void(AntBoxView*)> demoteFromHead)
    : _registry(registry),
      _tryGetColumn(std::move(tryGetColumn)),
      _isQueueHead(std::move(isQueueHead)),
      _isSwapping(std::move(isSwapping)),
      _promoteToHead(std::move(promoteToHead)),
      _demoteFromHead(std::move(demoteFromHead))
{
    if (AntAssets::TemplateExists(TemplatePath)) {
        _boxCursedTemplate = TemplatePath;
    } else {
        engine::Log::Warning(
            "[CursedBoxOverlay] BoxCursed prefab 加载失败:Resources/SpecialElements/BoxCursed(诅咒标记视觉缺失)");
    }
}

BoxCursedView* CursedBoxOverlay::MarkerOf(const AntBoxView* view)
{
    return view != nullptr ? view->GetGameObject().GetComponentInChildren<BoxCursedView>(true) : nullptr;
}

BoxCursedView* CursedBoxOverlay::GetOrCreateCurseMarker(AntBoxView* view)
{
    // An existing marker is reused, so a box does not collect a second one through this method.
    if (BoxCursedView* existing = MarkerOf(view)) {
        return existing;
    }
    if (view == nullptr || _boxCursedTemplate.empty()) {
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(_boxCursedTemplate, &view->GetGameObject());
    if (object == nullptr) {
        return nullptr;
    }
    object->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    BoxCursedView& marker = object->AddComponent<BoxCursedView>();
    // Starts from a neutral state; callers set the real one afterwards.
    marker.SetCurseState(false, 0, false, false);
    return &marker;
}

void CursedBoxOverlay::AttachBuildTimeForeshow(AntBoxView* view, const AntBox* box)
{
    if (box == nullptr) {
        return;
    }
    if (BoxCursedView* marker = GetOrCreateCurseMarker(view)) {
        marker->SetCurseState(box->CurseDenied, box->CurseSides, false, true);
    }
}

void CursedBoxOverlay::SetCurseState(const AntBox* box, bool denied, std::int32_t sides, bool isHead)
{
    AntBoxView* view = nullptr;
    if (!_registry.TryGetView(box, view)) {
        return;
    }
    BoxCursedView* marker = MarkerOf(view);
    if (marker == nullptr) {
        // A box without a marker and without a curse to show gets none, which spares an object for
        // a mere reset.
        if (sides == 0 && !denied) {
            return;
        }
        marker = GetOrCreateCurseMarker(view);
        if (marker == nullptr) {
            return;
        }
    }
    if (_isSwapping && _isSwapping(view)) {
        // A later change during the same swap overwrites the earlier one, so only the newest state
        // is applied. The box pointer is stored as it is and must still be valid at the flush,
        // where it is read again.
        _pendingWhileSwapping[view] = PendingCurseState{box, denied, sides, isHead};
        return;
    }
    ApplyCurseState(view, *marker, box, denied, sides, isHead);
}

void CursedBoxOverlay::ApplyCurseState(AntBoxView* view, BoxCursedView& marker, const AntBox* box, bool denied,
                                       std::int32_t sides, bool isHead)
{
    // Read before the marker is overwritten, since the comparison below needs the old denial.
    const bool wasDenied = marker.IsDenied();
    marker.SetCurseState(denied, sides, isHead, box != nullptr && box->IsCursedBox);
    // Only a flip of the denial touches the head look. Sides going from 2 to 1 with the denial
    // unchanged alter the marker alone. Whether the box is a head is asked now, through the
    // callback; the isHead argument goes to the marker only.
    if (denied == wasDenied || !_isQueueHead || !_isQueueHead(view)) {
        return;
    }
    if (denied) {
        if (_demoteFromHead) {
            _demoteFromHead(view);
        }
    } else if (_promoteToHead) {
        _promoteToHead(view);
    }
}

void CursedBoxOverlay::FlushDeferred(AntBoxView* view)
{
    const auto found = _pendingWhileSwapping.find(view);
    if (found == _pendingWhileSwapping.end()) {
        return;
    }
    // Copied and erased before anything else, so the entry is used up even when the checks below
    // drop it.
    const PendingCurseState pending = found->second;
    _pendingWhileSwapping.erase(found);
    if (view == nullptr || !_tryGetColumn) {
        return;
    }
    // The box may have left its column since the change was stored; the change is then discarded,
    // so that a box no longer queued is not given or denied a head look.
    const ItemList* list = _tryGetColumn(view->Col);
    const bool inColumn =
        list != nullptr && std::any_of(list->begin(), list->end(),
                                       [view](const engine::Ref<QueueItemView>& item) { return item.Get() == view; });
    BoxCursedView* marker = MarkerOf(view);
    if (inColumn && marker != nullptr) {
        ApplyCurseState(view, *marker, pending.Box, pending.Denied, pending.Sides, pending.IsHead);
    }
}

void CursedBoxOverlay::SetAimState(AntBoxView* view, bool on)
{
    const AntBox* box = nullptr;
    // Boxes that are neither cursed nor denied are skipped, so aiming does not create markers on
    // them.
    if (!_registry.TryGetAnt(view, box) || !(box->IsCursedBox || box->CurseDenied)) {
        return;
    }
    if (BoxCursedView* marker = GetOrCreateCurseMarker(view)) {
        marker->SetAimAllowed(on);
    }
}

// Unlike SetAimState this neither asks the model nor creates a marker, so it can be called for a
// box that was never aimed at.
void CursedBoxOverlay::ClearAimState(AntBoxView* view)
{
    if (BoxCursedView* marker = MarkerOf(view)) {
        marker->SetAimAllowed(false);
    }
}

bool CursedBoxOverlay::IsDenied(const AntBoxView* view) const
{
    const AntBox* box = nullptr;
    // Asks the model, not the marker, which may lag behind while a change is held back. A view
    // unknown to the registry counts as not denied.
    return _registry.TryGetAnt(view, box) && box->CurseDenied;
}

void CursedBoxOverlay::OnEnteredSlot(AntBoxView* view)
{
    if (BoxCursedView* marker = MarkerOf(view)) {
        marker->HideMarker();
    }
}

/*
 * Turns a vertical drag on the launcher handle into a shot. Start records where the handle and
 * moveTarget rest, OnBeginDrag decides whether a drag counts and stores the touch point, OnDrag
 * shifts both objects by the pointer's travel since then, and OnEndDrag puts them back and passes
 * the pulled length to the panel. isCanDrag carries the decision between these steps, so a drag
 * that was not accepted moves nothing and fires nothing.
 */
#include "progression_events/space_trip/SpaceTripPullControl.h"

#include "progression_events/space_trip/SpaceTripPanel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

void SpaceTripPullControl::Start()
{
    if (!TargetRt) {
        TargetRt = GetGameObject().GetComponent<engine::RectTransform>();
    }
    if (!_spaceTripPanel) {
        _spaceTripPanel = GetGameObject().GetComponentInParent<SpaceTripPanel>();
    }
    if (TargetRt) {
        startPos1 = TargetRt->AnchoredPosition();
    }
    if (moveTarget) {
        startPos2 = moveTarget->GetTransform().LocalPosition();
    }
}

bool SpaceTripPullControl::ParentPoint(const engine::PointerEventData& data, engine::Vector2& point) const
{
    const engine::RectTransform* parent = TargetRt ? TargetRt->ParentRect() : nullptr;
    return parent != nullptr && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                    *parent, data.position, data.PressEventCamera(), point);
}

void SpaceTripPullControl::OnBeginDrag(engine::PointerEventData& data)
{
    SpaceTripPanel* panel = _spaceTripPanel.Get();
    if (panel == nullptr || !TargetRt || !panel->CanStartDrag() || data.button != engine::PointerButton::Left) {
        return;
    }
    // Cleared ahead of the checks below, so that a press failing one of them cannot run on an
    // earlier drag's permission.
    isCanDrag = false;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*TargetRt, data.position,
                                                                          data.PressEventCamera(), local)) {
        return;
    }
    // Both the local point and the rect are relative to the pivot, so measuring from the rect's
    // centre works for any pivot.
    const engine::Rect rect = TargetRt->GetRect();
    const engine::Vector2 centre(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
    if (std::fabs(local.x - centre.x) > rect.width / 2.0f || std::fabs(local.y - centre.y) > rect.height / 2.0f) {
        return;
    }
    if (!panel->CheckBallIsEnough()) {
        return;
    }
    panel->HideGudie();
    if (!ParentPoint(data, touchPos)) {
        return;
    }
    isCanDrag = true;
}

void SpaceTripPullControl::OnDrag(engine::PointerEventData& data)
{
    SpaceTripPanel* panel = _spaceTripPanel.Get();
    engine::Vector2 point;
    if (!isCanDrag || panel == nullptr || panel->IsPlaying() || data.button != engine::PointerButton::Left ||
        !ParentPoint(data, point)) {
        return;
    }
    // Adding the pointer's travel to the rest position keeps the handle from jumping to the
    // finger. Resting at -60, a touch at 10 moved to -40 gives -110; moved to -200 it would give
    // -270, which is held at -170.
    const float y = engine::Mathf::Clamp(startPos1.y + (point.y - touchPos.y), kBottom, kTop);
    TargetRt->SetAnchoredPosition({TargetRt->AnchoredPosition().x, y});
    if (moveTarget) {
        engine::Vector3 at = moveTarget->GetTransform().LocalPosition();
        at.y = y + startPos2.y - startPos1.y;
        moveTarget->GetTransform().SetLocalPosition(at);
    }
}

void SpaceTripPullControl::OnEndDrag(engine::PointerEventData& /*data*/)
{
    SpaceTripPanel* panel = _spaceTripPanel.Get();
    if (!isCanDrag || panel == nullptr || panel->IsPlaying()) {
        return;
    }
    isCanDrag = false;
    // Must be read before the handle is put back, or the pull would be 0. A handle resting at -60
    // and released at -110 gives 50.
    const float pull = startPos1.y - TargetRt->AnchoredPosition().y;
    TargetRt->SetAnchoredPosition(startPos1);
    if (moveTarget) {
        moveTarget->GetTransform().SetLocalPosition(startPos2);
    }
    panel->DragEnd(pull);
}

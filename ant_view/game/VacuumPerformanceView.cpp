/*
 * Plays a one-shot skeleton animation on a UI graphic and turns two of its named events into the
 * SuckStarted and SuckFinished notifications. Play clears what the previous run left, measures the
 * time between the two events and registers listeners on the animation state; those listeners, or
 * a delayed call when nothing can be played, lead through RaiseStart and RaiseFinish to Stop.
 * During a run LateUpdate shifts the object so that it stays over the stored world anchor on
 * screen. SelectSuckTargetWorld maps the other way, from a bone on the canvas into the scene, and
 * relies on the graphic and anchor that Play has stored.
 */
#include "ant_view/game/VacuumPerformanceView.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace {

// The camera a canvas is seen through; null for a screen overlay.
engine::Camera* CanvasCamera(const engine::Canvas& canvas)
{
    return canvas.GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas.WorldCamera();
}

} // namespace

VacuumPerformanceView::~VacuumPerformanceView() = default;

// Looks the component up on first use and keeps it; a failed lookup is tried again on the next
// call. The const methods read _graphic directly, so they see a graphic only after this has run.
engine::SkeletonGraphic* VacuumPerformanceView::Graphic()
{
    if (!_graphic) {
        _graphic = engine::Ref<engine::SkeletonGraphic>(GetGameObject().GetComponent<engine::SkeletonGraphic>());
    }
    return _graphic.Get();
}

float VacuumPerformanceView::ReadWindow() const
{
    const engine::SkeletonGraphic* graphic = _graphic.Get();
    if (graphic == nullptr || !graphic->IsValid() || graphic->GetSkeleton() == nullptr) {
        return FallbackSuckWindowDuration;
    }
    const engine::SkeletonAnimationData* animation = graphic->GetSkeleton()->Data().FindAnimation(AnimName);
    if (animation == nullptr) {
        return FallbackSuckWindowDuration;
    }
    bool hasStart = false;
    bool hasFinish = false;
    float start = 0.0f;
    float finish = 0.0f;
    // The loop has no early exit, so if a name occurs twice the last event in the list counts.
    for (const engine::AnimationEvent& event : animation->events) {
        if (event.name == SuckStartEventName) {
            hasStart = true;
            start = event.time;
        } else if (event.name == SuckFinishEventName) {
            hasFinish = true;
            finish = event.time;
        }
    }
    // Equal or reversed times are refused, which keeps the result positive: start 0.5 and finish
    // 2.25 give 1.75, while start 2.0 and finish 1.2 give the fallback 1.5 and not -0.8.
    if (!hasStart || !hasFinish || start >= finish) {
        return FallbackSuckWindowDuration;
    }
    return finish - start;
}

// An id of 0 stands for no listener. The ids are cleared even when the animation state is gone, so
// a second call does nothing.
void VacuumPerformanceView::RemoveHandlers()
{
    engine::SkeletonGraphic* graphic = _graphic.Get();
    engine::AnimationState* state = graphic != nullptr && graphic->IsValid() ? graphic->GetAnimationState() : nullptr;
    if (state != nullptr) {
        if (_eventListener != 0) {
            state->RemoveListener(_eventListener);
        }
        if (_completeListener != 0) {
            state->RemoveListener(_completeListener);
        }
    }
    _eventListener = 0;
    _completeListener = 0;
}

void VacuumPerformanceView::Play(const engine::Vector3& anchorWorldPos)
{
    GetGameObject().SetActive(true);
    engine::SkeletonGraphic* graphic = Graphic();
    if (graphic != nullptr) {
        graphic->SetRaycastTarget(false);
    }
    // A run may be replaced while it is still going. Its delayed call and listeners have to go
    // first, or they would raise events and call Stop in the middle of the new run.
    _fallback.Kill();
    RemoveHandlers();
    _startRaised = false;
    _finishRaised = false;
    _anchorWorldPos = anchorWorldPos;
    _suckWindowDuration = ReadWindow();
    _isPlaying = true;
    engine::AnimationState* state = graphic != nullptr && graphic->IsValid() ? graphic->GetAnimationState() : nullptr;
    const bool playable = state != nullptr && graphic->GetSkeleton() != nullptr &&
                          graphic->GetSkeleton()->Data().FindAnimation(AnimName) != nullptr;
    if (!playable) {
        // Nothing can raise the events: the window opens now and closes after the fallback length.
        RaiseStart();
        // A SuckStarted handler may have called Stop. Scheduling the delayed call after that would
        // raise SuckFinished for a run that has already ended.
        if (!_isPlaying) {
            return;
        }
        _fallback = engine::Tweens::DelayedCall(FallbackSuckWindowDuration, [this] {
            // The handle is emptied first because Stop kills _fallback, which would otherwise
            // still refer to the call now running.
            _fallback = {};
            RaiseFinish();
            Stop();
        });
        return;
    }
    state->ClearTracks();
    // Both listeners are in place before SetAnimation, so even an event at the very beginning of
    // the animation reaches them.
    _eventListener = state->AddEventListener([this](engine::TrackEntry&, const engine::AnimationEvent& event) {
        if (event.name == SuckStartEventName) {
            RaiseStart();
        } else if (event.name == SuckFinishEventName) {
            RaiseFinish();
        }
    });
    _completeListener = state->AddCompleteListener([this](engine::TrackEntry&) { OnAnimationComplete(); });
    state->SetAnimation(0, AnimName, false);
}

void VacuumPerformanceView::RaiseStart()
{
    _startRaised = true;
    SuckStarted.Invoke();
}

// The flag is set before the handlers run, so OnAnimationComplete does not raise the event again.
void VacuumPerformanceView::RaiseFinish()
{
    _finishRaised = true;
    SuckFinished.Invoke();
}

void VacuumPerformanceView::OnAnimationComplete()
{
    // An animation that lacks an event still opens and closes the window, in that order.
    if (!_startRaised && _isPlaying) {
        RaiseStart();
    }
    // _isPlaying is read again because a handler of the start event may have stopped the run; the
    // finish is then left out.
    if (!_finishRaised && _isPlaying) {
        RaiseFinish();
    }
    Stop();
}

// Ends the run without raising SuckFinished, so whoever stops it early gets no closing event. It
// may also be called when nothing plays.
void VacuumPerformanceView::Stop()
{
    _fallback.Kill();
    _fallback = {};
    RemoveHandlers();
    _isPlaying = false;
    if (GetGameObject().ActiveSelf()) {
        GetGameObject().SetActive(false);
    }
}

void VacuumPerformanceView::OnDestroy()
{
    // The delayed call and both listeners capture this, so none of them may outlive the object.
    _fallback.Kill();
    RemoveHandlers();
}

void VacuumPerformanceView::LateUpdate()
{
    if (!_isPlaying) {
        return;
    }
    engine::SkeletonGraphic* graphic = Graphic();
    engine::Canvas* canvas = graphic != nullptr ? graphic->GetCanvas() : nullptr;
    const engine::Camera* main = engine::Camera::Main();
    if (canvas == nullptr || main == nullptr) {
        return;
    }
    const engine::Vector3 screen = main->WorldToScreenPoint(_anchorWorldPos);
    // A negative depth means the anchor lies behind the camera, where its projected position has
    // no use.
    if (screen.z < 0.0f) {
        return;
    }
    engine::RectTransform* canvasRect = engine::RectTransform::Of(canvas->GetGameObject());
    if (canvasRect == nullptr) {
        return;
    }
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {screen.x, screen.y},
                                                                          CanvasCamera(*canvas), local)) {
        return;
    }
    engine::Transform& self = GetTransform();
    // Both points are now in the canvas's local space and can be subtracted. The zero z keeps the
    // object at its own depth.
    const engine::Vector3 own = canvasRect->InverseTransformPoint(self.Position());
    const engine::Vector3 delta(local.x - own.x, local.y - own.y, 0.0f);
    if (std::abs(delta.x) <= 0.001f && std::abs(delta.y) <= 0.001f) {
        return;
    }
    // TransformVector applies the canvas's scale and rotation but no offset: at a uniform scale of
    // 0.01, a local delta of 2 moves the object 0.02 world units.
    self.SetPosition(self.Position() + canvasRect->TransformVector(delta));
}

engine::Vector3 VacuumPerformanceView::AnchorFallback() const
{
    return {_anchorWorldPos.x, _anchorWorldPos.y, _anchorWorldPos.z - SuckLiftOff};
}

// Projects the bone to the screen through the canvas's camera, then casts the main camera's ray
// through that point onto the anchor's plane.
engine::Vector3 VacuumPerformanceView::SelectSuckTargetWorld() const
{
    const engine::SkeletonGraphic* graphic = _graphic.Get();
    const engine::Camera* main = engine::Camera::Main();
    if (main == nullptr || graphic == nullptr) {
        return AnchorFallback();
    }
    const std::optional<engine::Vector3> bone = graphic->BoneLocalPosition(SelectBoneName);
    if (!bone) {
        return AnchorFallback();
    }
    const engine::Canvas* canvas = graphic->GetCanvas();
    const float ppu = canvas != nullptr ? canvas->ReferencePixelsPerUnit() : 100.0f;
    const engine::Vector3 boneWorld = graphic->SkeletonTransform().TransformPoint(*bone * ppu);
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(
        canvas != nullptr ? CanvasCamera(*canvas) : nullptr, boneWorld);
    const engine::Ray ray = main->ScreenPointToRay(screen);
    const engine::Vector3 direction = ray.direction.Normalized();
    // The plane through the anchor facing the camera (normal -z).
    const float cosine = -direction.z;
    if (std::abs(cosine) < 1e-6f) {
        return AnchorFallback();
    }
    // With the ray origin at z -10, the anchor at z 0 and direction.z 0.8, t is 12.5, and the
    // point returned has z -0.5 after the lift. A negative t puts the plane behind the ray's
    // origin.
    const float t = (_anchorWorldPos.z - ray.origin.z) / direction.z;
    if (t < 0.0f) {
        return AnchorFallback();
    }
    const engine::Vector3 hit = ray.origin + direction * t;
    return {hit.x, hit.y, _anchorWorldPos.z - SuckLiftOff};
}

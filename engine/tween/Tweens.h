#pragma once
// The tween facility as the game calls it: shortcuts that animate engine objects on the running
// application's tween manager, which the application steps in the frame's animation step.
//
//     Tweens::Move(box.GetTransform(), slot, 0.2f).SetEase(Ease::InOutQuad).OnComplete([this] { Land(); });
//     Tweens::Kill(frame.GetTransform());             // stop without completing
//
// Every shortcut targets the object it animates (kill-by-target finds it; it ends quietly when the
// object is destroyed) and reads its start value when it starts.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPlugins.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;

namespace Tweens {

/// The running application's tween manager (made with it, gone with it). Without an application: a
/// manager that never steps, and one warning.
TweenManager& Manager();

/// A target for an engine object: keyed by the object, alive while it exists.
TweenTarget TargetOf(const Object& object);

// ----- any value -----
/// A tween of a value through a getter and a setter (see TweenManager::To).
template <class T>
Tweener& To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(const T&)>> setter,
            const T& end, float duration)
{
    return Manager().To<T>(std::move(getter), std::move(setter), end, duration);
}
/// A number from `from` to `to`, handed to onValue at every step.
Tweener& Float(float from, float to, float duration, std::function<void(float)> onValue);
/// Calls callback after `seconds` of scaled time (unscaled when ignoreTimeScale).
Tweener& DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = false);
/// An empty sequence.
Sequence& NewSequence();

// ----- transforms -----
/// World position to `to`.
Tweener& Move(Transform& transform, const Vector3& to, float duration);
Tweener& MoveX(Transform& transform, float to, float duration);
Tweener& MoveY(Transform& transform, float to, float duration);
Tweener& MoveZ(Transform& transform, float to, float duration);
/// Local position to `to`.
Tweener& LocalMove(Transform& transform, const Vector3& to, float duration);
Tweener& LocalMoveX(Transform& transform, float to, float duration);
Tweener& LocalMoveY(Transform& transform, float to, float duration);
Tweener& LocalMoveZ(Transform& transform, float to, float duration);
/// Local scale to `to`, or to a uniform scale.
Tweener& Scale(Transform& transform, const Vector3& to, float duration);
Tweener& Scale(Transform& transform, float uniform, float duration);
Tweener& ScaleX(Transform& transform, float to, float duration);
Tweener& ScaleY(Transform& transform, float to, float duration);
Tweener& ScaleZ(Transform& transform, float to, float duration);
/// World rotation to (or by, for the add modes) Euler angles in degrees.
Tweener& Rotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
/// Local rotation likewise.
Tweener& LocalRotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
/// Hops in world space to `end`: `jumps` arcs of `power` world units up (negative: down).
Tweener& Jump(Transform& transform, const Vector3& end, float power, int jumps, float duration);
/// Hops in local space likewise.
Tweener& LocalJump(Transform& transform, const Vector3& end, float power, int jumps, float duration);
/// Moves the world position along waypoints at an even speed (see PathPlugin).
Tweener& Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
              PathType type = PathType::CatmullRom, int resolution = 10);
/// Knocks the local position (or scale, or Euler angles) by `punch` and swings back to the start.
Tweener& PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.f);
Tweener& PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);
Tweener& PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.f);
/// Shakes the local position (or scale) around its start and ends on it.
Tweener& ShakePosition(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                       float randomness = 90.f, bool snapping = false, bool fadeOut = true);
Tweener& ShakeScale(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

// ----- killing -----
/// Kills the top-level tweens that target the object; with complete, each first jumps to its end.
int Kill(const Object& target, bool complete = false);
/// Completes the tweens that target the object.
int Complete(const Object& target);
/// True while a top-level tween targets the object.
bool IsTweening(const Object& target);
/// Kills every tween of the application.
int KillAll(bool complete = false);

} // namespace Tweens
} // namespace engine

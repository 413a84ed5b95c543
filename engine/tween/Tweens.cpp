/*
 * Builds tweens that animate a transform's position, rotation or scale and registers them with the
 * manager returned by Manager(). A shortcut wraps the property in a getter and a setter that hold
 * a Ref, then passes them to ValueOf for a plain start-to-end tween, or inside a plugin to Plugged
 * for other shapes; Axis builds on ValueOf for a single component. ValueOf and Plugged both set
 * the animated object as the target, and the kill and query functions find tweens by that same
 * address. The start value is read when the tween starts, not when the shortcut is called.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <memory>

namespace engine::Tweens {
namespace {

// Seeds of the shakes, so that a run shakes the same way every time without drawing on the game's
// shared random source.
std::uint32_t g_ShakeCount = 0;

// V cannot be deduced from a lambda, so callers name it, as in ValueOf<float>, and their lambdas
// then convert to std::function.
template <class V>
Tweener& ValueOf(Object& target, std::function<V()> get, std::function<void(const V&)> set, const V& end,
                 float duration)
{
    return Manager().To<V>(std::move(get), std::move(set), end, duration).SetTarget(TargetOf(target));
}

// The plugin's ownership passes to the manager's tween. Its getter and setter must therefore own
// what they use, as they run long after the shortcut has returned.
Tweener& Plugged(Object& target, float duration, std::unique_ptr<TweenPlugin> plugin)
{
    return Manager().Custom(duration, std::move(plugin)).SetTarget(TargetOf(target));
}

// Accessors of one transform property, safe once the transform is gone.
struct TransformAccess {
    Ref<Transform> ref;

    std::function<Vector3()> Position() const
    {
        // The lambda copies the Ref instead of capturing this, because the TransformAccess is a
        // local of the shortcut and is gone before the tween first reads the value.
        return [r = ref] { return r ? r->Position() : Vector3(); };
    }
    std::function<void(const Vector3&)> SetPosition() const
    {
        return [r = ref](const Vector3& v) {
            if (r) {
                r->SetPosition(v);
            }
        };
    }
    std::function<Vector3()> LocalPosition() const
    {
        return [r = ref] { return r ? r->LocalPosition() : Vector3(); };
    }
    std::function<void(const Vector3&)> SetLocalPosition() const
    {
        return [r = ref](const Vector3& v) {
            if (r) {
                r->SetLocalPosition(v);
            }
        };
    }
    std::function<Vector3()> LocalScale() const
    {
        // A lost transform reads as scale one, the neutral scale, where positions and angles fall
        // back to a default Vector3.
        return [r = ref] { return r ? r->LocalScale() : Vector3::One(); };
    }
    std::function<void(const Vector3&)> SetLocalScale() const
    {
        return [r = ref](const Vector3& v) {
            if (r) {
                r->SetLocalScale(v);
            }
        };
    }
    std::function<Vector3()> LocalEuler() const
    {
        return [r = ref] { return r ? r->LocalEulerAngles() : Vector3(); };
    }
    std::function<void(const Vector3&)> SetLocalEuler() const
    {
        return [r = ref](const Vector3& v) {
            if (r) {
                r->SetLocalEulerAngles(v);
            }
        };
    }
};

// One axis of a vector property, leaving the other axes as they are at each step.
Tweener& Axis(Transform& transform, std::function<Vector3()> get, std::function<void(const Vector3&)> set, int axis,
              float to, float duration)
{
    // Only the chosen component is tweened, as a float, so the start value and the change never
    // involve the other two axes.
    return ValueOf<float>(
        transform, [get, axis] { return get()[axis]; },
        [get, set, axis](const float& value) {
            // The vector is read afresh at each step so that tweens on different axes can run
            // together. With the position at (1, 2, 3), axis 0 and value 5, (5, 2, 3) is written;
            // a vector kept from the start would undo what a MoveY had done meanwhile.
            Vector3 v = get();
            v[axis] = value;
            set(v);
        },
        to, duration);
}

} // namespace

TweenManager& Manager()
{
    // The application is looked up on each call, so tweens made once one is running go to its
    // manager, while those already given to the detached one stay there.
    if (Application* app = Application::Instance()) {
        return app->GetTweenManager();
    }
    // Being static, it is built on the first call without an application and outlives the call,
    // which keeps the returned reference valid.
    static TweenManager detached;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("[Tween] no application is running; tweens will not move");
    }
    return detached;
}

TweenTarget TargetOf(const Object& object)
{
    // Ref needs a pointer to a mutable object, hence the cast; here the Ref is only tested, and
    // nothing is changed through it.
    Ref<Object> ref(const_cast<Object*>(&object));
    // The key is the address as an Object, the same form that Kill, Complete and IsTweening pass,
    // so the comparison holds for derived types too.
    return TweenTarget(&object, [ref] { return static_cast<bool>(ref); });
}

// No target is set here, so kill-by-target does not find this tween unless the caller adds
// SetTarget. Whatever onValue captures must stay valid for as long as the tween runs.
Tweener& Float(float from, float to, float duration, std::function<void(float)> onValue)
{
    return Manager().Float(from, to, duration, std::move(onValue));
}

Tweener& DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale)
{
    // The callback gets no target either: destroying an object that it uses does not cancel the
    // call.
    return Manager().DelayedCall(seconds, std::move(callback)).SetIgnoreTimeScale(ignoreTimeScale);
}

Sequence& NewSequence() { return Manager().NewSequence(); }

// Writes all three components at every step, so other changes to the position are overwritten
// while it runs. Use the single-axis versions to leave the other axes free.
Tweener& Move(Transform& transform, const Vector3& to, float duration)
{
    const TransformAccess access{transform};
    return ValueOf<Vector3>(transform, access.Position(), access.SetPosition(), to, duration);
}

// Can run alongside MoveY and MoveZ on the same transform, each with its own duration and ease,
// because Axis keeps the other components.
Tweener& MoveX(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.Position(), access.SetPosition(), 0, to, duration);
}

Tweener& MoveY(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.Position(), access.SetPosition(), 1, to, duration);
}

Tweener& MoveZ(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.Position(), access.SetPosition(), 2, to, duration);
}

Tweener& LocalMove(Transform& transform, const Vector3& to, float duration)
{
    const TransformAccess access{transform};
    return ValueOf<Vector3>(transform, access.LocalPosition(), access.SetLocalPosition(), to, duration);
}

Tweener& LocalMoveX(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.LocalPosition(), access.SetLocalPosition(), 0, to, duration);
}

Tweener& LocalMoveY(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.LocalPosition(), access.SetLocalPosition(), 1, to, duration);
}

Tweener& LocalMoveZ(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.LocalPosition(), access.SetLocalPosition(), 2, to, duration);
}

Tweener& Scale(Transform& transform, const Vector3& to, float duration)
{
    const TransformAccess access{transform};
    return ValueOf<Vector3>(transform, access.LocalScale(), access.SetLocalScale(), to, duration);
}

Tweener& Scale(Transform& transform, float uniform, float duration)
{
    // Becomes a three-axis tween, so a transform that starts at (1, 2, 1) with uniform 3 changes
    // its proportions on the way to (3, 3, 3).
    return Scale(transform, Vector3(uniform, uniform, uniform), duration);
}

Tweener& ScaleX(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.LocalScale(), access.SetLocalScale(), 0, to, duration);
}

Tweener& ScaleY(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.LocalScale(), access.SetLocalScale(), 1, to, duration);
}

Tweener& ScaleZ(Transform& transform, float to, float duration)
{
    const TransformAccess access{transform};
    return Axis(transform, access.LocalScale(), access.SetLocalScale(), 2, to, duration);
}

// The angles go to the plugin unconverted, since their meaning depends on the mode: an end
// rotation for Fast and FastBeyond360, an amount to add for the two add modes.
Tweener& Rotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode)
{
    // Rotations are read and written as quaternions, which TransformAccess does not offer, so the
    // lambdas hold their own Ref.
    const Ref<Transform> ref(transform);
    return Plugged(transform, duration,
                   std::make_unique<RotatePlugin>([ref] { return ref ? ref->Rotation() : Quaternion::Identity(); },
                                                  [ref](const Quaternion& q) {
                                                      if (ref) {
                                                          ref->SetRotation(q);
                                                      }
                                                  },
                                                  euler, mode));
}

// Same as Rotate, but measured against the parent, so the object still follows a parent that turns
// during the tween.
Tweener& LocalRotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode)
{
    const Ref<Transform> ref(transform);
    return Plugged(transform, duration,
                   std::make_unique<RotatePlugin>([ref] { return ref ? ref->LocalRotation() : Quaternion::Identity(); },
                                                  [ref](const Quaternion& q) {
                                                      if (ref) {
                                                          ref->SetLocalRotation(q);
                                                      }
                                                  },
                                                  euler, mode));
}

// The height is added to the straight line from start to end. With power 2 and 2 jumps, at eased
// progress 0.25 the hop is at phase 0.5 and 2 units up; at 0.5 it is back on the line, halfway to
// the end.
Tweener& Jump(Transform& transform, const Vector3& end, float power, int jumps, float duration)
{
    const TransformAccess access{transform};
    return Plugged(transform, duration,
                   std::make_unique<JumpPlugin<Vector3>>(access.Position(), access.SetPosition(), end, Vector3::Up(),
                                                         power, jumps));
}

// Up is the parent's up axis here, so under a tilted parent the arcs tilt as well.
Tweener& LocalJump(Transform& transform, const Vector3& end, float power, int jumps, float duration)
{
    const TransformAccess access{transform};
    return Plugged(transform, duration,
                   std::make_unique<JumpPlugin<Vector3>>(access.LocalPosition(), access.SetLocalPosition(), end,
                                                         Vector3::Up(), power, jumps));
}

// Waypoints are world positions. The list is taken by value and moved into the plugin, so the
// caller may reuse its own copy.
Tweener& Path(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type, int resolution)
{
    const TransformAccess access{transform};
    return Plugged(
        transform, duration,
        std::make_unique<PathPlugin>(access.Position(), access.SetPosition(), std::move(waypoints), type, resolution));
}

// The offset is punch x sin(pi x vibrato x progress) x (1 - progress). With vibrato 10 and
// elasticity 1 it reaches 95% of the punch at progress 0.05 and -85% at 0.15; with elasticity 0
// that second swing stays at the start.
Tweener& PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity)
{
    const TransformAccess access{transform};
    return Plugged(transform, duration,
                   std::make_unique<PunchPlugin<Vector3>>(access.LocalPosition(), access.SetLocalPosition(), punch,
                                                          vibrato, elasticity));
}

Tweener& PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity)
{
    const TransformAccess access{transform};
    return Plugged(transform, duration,
                   std::make_unique<PunchPlugin<Vector3>>(access.LocalScale(), access.SetLocalScale(), punch, vibrato,
                                                          elasticity));
}

// Works on the three local Euler angles separately, adding the punch in degrees to the angles
// captured at the start. Later steps use those captured angles and do not read back what was
// written.
Tweener& PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity)
{
    const TransformAccess access{transform};
    return Plugged(transform, duration,
                   std::make_unique<PunchPlugin<Vector3>>(access.LocalEuler(), access.SetLocalEuler(), punch, vibrato,
                                                          elasticity));
}

// Moves x and y only; z is written back at its start value at each step.
Tweener& ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut)
{
    const TransformAccess access{transform};
    // The duration is passed twice: it sets the tween's length and also the number of shakes. A
    // duration of 0.5 with vibrato 10 gives 5 shakes, that is 4 random points between two zero
    // offsets. The counter is raised before use and shared with ShakeScale, so each new shake gets
    // another seed, and repeating a run needs the shakes to be created in the same order.
    return Plugged(transform, duration,
                   std::make_unique<ShakePlugin<Vector3>>(access.LocalPosition(), access.SetLocalPosition(), duration,
                                                          Vector2(strength, strength), vibrato, randomness, snapping,
                                                          fadeOut, 0x9E3779B9u * ++g_ShakeCount));
}

Tweener& ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    const TransformAccess access{transform};
    // Snapping is off because rounding to whole numbers would turn a scale of 1.3 into 1.
    return Plugged(transform, duration,
                   std::make_unique<ShakePlugin<Vector3>>(access.LocalScale(), access.SetLocalScale(), duration,
                                                          Vector2(strength, strength), vibrato, randomness, false,
                                                          fadeOut, 0x9E3779B9u * ++g_ShakeCount));
}

// Matches the exact object given to the shortcut. The shortcuts above target the Transform, so
// pass the Transform here, not the object that holds it.
int Kill(const Object& target, bool complete) { return Manager().Kill(&target, complete); }

int Complete(const Object& target) { return Manager().Complete(&target); }

// Goes through Manager() like the rest, so even this query can log the warning when no application
// is running.
bool IsTweening(const Object& target) { return Manager().IsTweening(&target); }

// Needs no target, so it also reaches tweens made by Float or DelayedCall that Kill cannot find.
int KillAll(bool complete) { return Manager().KillAll(complete); }

} // namespace engine::Tweens

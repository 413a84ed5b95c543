#pragma once
// Shared helpers of the tween tests: a call recorder and a target whose death tests can decide.

#include "engine/tween/TweenManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::testing_support {

/// Records named calls in the order they happen.
struct CallLog {
    std::vector<std::string> calls;

    TweenCallback Mark(std::string name)
    {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }
};

/// Something tweens can target and that tests can destroy.
struct FakeObject {
    float value = 0.f;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    TweenTarget AsTarget() const
    {
        std::weak_ptr<bool> flag = alive;
        return TweenTarget(this, [flag] {
            const std::shared_ptr<bool> locked = flag.lock();
            return locked && *locked;
        });
    }

    void Destroy() { *alive = false; }
};

/// A tween of a float field.
inline Tweener& TweenField(TweenManager& tweens, float& field, float end, float duration)
{
    return tweens.To<float>([&field] { return field; }, [&field](const float& v) { field = v; }, end, duration);
}

/// A tween of a fake object's value, targeting it.
inline Tweener& TweenObject(TweenManager& tweens, FakeObject& object, float end, float duration)
{
    return TweenField(tweens, object.value, end, duration).SetTarget(object.AsTarget());
}

/// Steps the manager n times by dt (scaled and unscaled alike).
inline void StepFrames(TweenManager& tweens, int steps, double dt)
{
    for (int i = 0; i < steps; ++i) {
        tweens.Update(dt, dt);
    }
}

} // namespace engine::testing_support

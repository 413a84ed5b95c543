#pragma once
// Removes a one-shot effect when its particles are done: the length is measured once over the
// effect's particle systems (a looping one is never removed), and each Init restarts the systems and
// schedules the removal anew.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <limits>
#include <vector>

namespace engine {
class ParticleSystem;
}

/// Returns its effect to the pool (or destroys it) after the particles' length.
class AutoRemoveOnFinish : public engine::Component {
public:
    /// Whether the length has been measured.
    bool bInit = false;
    /// The measured length in seconds; -1 for a looping effect.
    float time = std::numeric_limits<float>::lowest();
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    /// Back to the pool instead of being destroyed.
    bool AutoRecycle = true;
    std::function<void()> mCallback;

    /// Restarts the effect and schedules its removal; callback runs at the removal.
    void Init(std::function<void()> callback);
    /// Pools or destroys the effect, then runs and clears the callback.
    void DestroySelf();

private:
    void Measure();
    engine::Routine RemoveAfter(float seconds);

    engine::RoutineHandle m_Removal;
    bool m_RemovalPending = false;
};

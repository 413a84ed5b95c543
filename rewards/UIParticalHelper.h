#pragma once
// Particle effects shown over the UI. This header holds only what the client foundation calls; the
// reward presentation fills in sounds, parents, removal when finished and the sorting set-up.

#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}

/// Static helpers for UI particle effects.
class UIParticalHelper {
public:
    UIParticalHelper() = delete;

    /// Shows the effect "Effects/" + effect from its pool at the world position, scaled 0.5, for the UI
    /// with sort order `order`; no sound and no parent, whatever audio, parent and recycle say. The
    /// effect object, or null when its template is missing.
    static engine::GameObject* ShowUIParticleEffect(const std::string& effect, const engine::Vector3& position, int order,
                                                    const std::string& audio = {}, engine::GameObject* parent = nullptr,
                                                    bool recycle = true);
    /// The sort order the last effect was set up with (the UI set-up of the reward presentation reads it).
    static int LastSortOrder() { return s_LastSortOrder; }

private:
    static inline int s_LastSortOrder = 0;
};

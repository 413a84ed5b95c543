#pragma once
// Particle effects from the effect folder ("Effects/{name}"), pooled or not, optionally with a sound,
// set up to draw above the UI; each removes itself when its particles are done.

#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

/// Static helpers for particle effects over the UI.
class UIParticalHelper {
public:
    UIParticalHelper() = delete;

    /// Resource folder of the effects.
    static constexpr const char* kEffectFolder = "Effects/";

    /// Shows the effect at the world position: from its pool (1 kept, 3 at most) when bRecycle, else
    /// a fresh copy; reparented to parent (keeping the world position) when given; plays the sound
    /// audio when named. The effect's transform, or null when its template is missing.
    static engine::Transform* ShowParticleEffect(const std::string& effect, const engine::Vector3& vecPos,
                                                 const std::string& audio, engine::GameObject* parent, bool bRecycle);
    /// A pooled effect without sound or parent, set up for the UI with sort order `order` at scale 0.5;
    /// audio, parent and recycle are accepted and have no effect. The effect object, or null.
    static engine::GameObject* ShowUIParticleEffect(const std::string& effect, const engine::Vector3& position,
                                                    int order, const std::string& audio = {},
                                                    engine::GameObject* parent = nullptr, bool recycle = true);
    /// The same at a given scale.
    static engine::GameObject* ShowUIParticleEffect1(const std::string& effect, const engine::Vector3& position,
                                                     int order, float scale);
    /// The UI set-up: uniform scale; unless named "Snow", a particle renderer goes to the UI layer, the
    /// sorting layer "Default" and sort order `order` (21 while the shop dialog is open); every child
    /// likewise with order 5 and scale 0.5.
    static void SetUpParticle(engine::GameObject& obj, int order, float scale);
    /// The sort order the last UI effect was asked for.
    static int LastSortOrder() { return s_LastSortOrder; }
    /// Forgets it (a new run).
    static void Reset() { s_LastSortOrder = 0; }

private:
    static inline int s_LastSortOrder = 0;
};

#pragma once
// Physics2DWorld: the application's 2D physics. Made with the first Physics2DSpace, it steps every
// active space in each fixed step (FramePhase::FixedStep, 0.02 s) in the order they were made. Its
// gravity, in local units per second squared, comes from resources/App/Physics2D.json
// ({"gravity": [0, -981]}).

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class Physics2DSpace;

/// Steps the 2D spaces of one application.
class Physics2DWorld {
public:
    Physics2DWorld();
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    /// The running application's world (made on first use); null without an application.
    static Physics2DWorld* Get();

    /// Gravity of every space, local units per second squared.
    const Vector2& Gravity() const { return m_Gravity; }
    void SetGravity(const Vector2& gravity) { m_Gravity = gravity; }

    /// A space takes part from now on (Physics2DSpace calls this when it wakes).
    void Add(Physics2DSpace& space);
    /// One fixed step of every active space.
    void Step(float dt);

private:
    Vector2 m_Gravity{0.0f, -981.0f};
    std::vector<Ref<Physics2DSpace>> m_Spaces;
    FrameHookHandle m_Hook;
};

} // namespace engine

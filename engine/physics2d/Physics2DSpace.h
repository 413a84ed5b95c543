#pragma once
// Physics2DSpace: the root of one 2D simulation. Bodies and colliders below it are simulated in its
// local space at kUnitsPerMeter units to the simulation's metre, so that scaling the space on screen
// does not change how things move in it. The application's Physics2DWorld steps every active space
// at each fixed step; contact begins found in a step are handed to the colliders' objects after it,
// on the main thread, where handlers may hide bodies, change materials and add forces.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>

namespace engine {

class TemplateReader;

/// One 2D simulation over the objects below this one.
class Physics2DSpace : public Component {
public:
    /// Local units per metre of the simulation: lengths, speeds and forces are divided by it.
    static constexpr float kUnitsPerMeter = 100.0f;

    Physics2DSpace();
    Physics2DSpace(const Physics2DSpace& other);
    ~Physics2DSpace() override;

    /// One step of dt seconds: bodies and colliders brought up to date with their objects, the
    /// simulation advanced, objects moved after their bodies, contact begins delivered.
    void Step(float dt);
    /// Steps taken so far.
    std::uint64_t StepCount() const { return m_Runtime.stepCount; }

    /// Template fields: none.
    static void ReadTemplate(TemplateReader& reader, Physics2DSpace& space);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct State;
    void Reconcile();
    void WriteBack();
    void Deliver();

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::unique_ptr<State> state;
        std::uint64_t stepCount = 0;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

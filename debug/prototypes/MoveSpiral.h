#pragma once
// MoveSpiral: moves its object along a spiral round a target, every frame: a drift along its own axes,
// then a turn about the target's vertical axis.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

/// The spiral round a target.
class MoveSpiral : public engine::Component {
public:
    /// The object circled; a destroyed one counts as none.
    engine::Ref<engine::Transform> target;
    float degree = 360.0f;
    float xFactor = 0.0f;
    float yFactor = 0.0f;

    /// One frame of the given seconds.
    void Move(float seconds);

    /// Template fields: degree, xFactor, yFactor and target (the path of the object circled, found
    /// when the spiral starts).
    static void ReadTemplate(engine::TemplateReader& reader, MoveSpiral& spiral);

protected:
    void Start() override;
    void Update() override;

private:
    std::string m_TargetPath;
};

#pragma once
// SimpleAxisRotator: the smallest continuous rotation, in place about a local axis or about a world
// centre, in the fixed step; Space toggles, 1/2/3 the axis, the wheel speed.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// A plain turn about an axis.
class SimpleAxisRotator : public engine::Component {
public:
    engine::Vector3 rotationAxis = engine::Vector3(0, 1, 0);
    float rotationSpeed = 90.0f;
    bool rotateOnStart = false;
    bool rotateAroundSelf = true;
    engine::Vector3 customRotationCenter;
    bool isRotating = false;

    void StartRotation() { isRotating = true; }
    void StopRotation() { isRotating = false; }
    void SetRotationAxis(const engine::Vector3& axis);
    void SetRotationSpeed(float speed);
    /// Stores the centre and stops turning in place.
    void SetRotationCenter(const engine::Vector3& center);
    void SetRotateAroundSelf(bool aroundSelf) { rotateAroundSelf = aroundSelf; }

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, SimpleAxisRotator& rotator);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

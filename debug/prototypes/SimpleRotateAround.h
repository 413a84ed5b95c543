#pragma once
// SimpleRotateAround: the smallest continuous rotation about the object itself, a chosen point or the
// world origin, with the engine's rotate-about-a-point, in the fixed step.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// A plain turn about a point.
class SimpleRotateAround : public engine::Component {
public:
    engine::Vector3 rotationCenter;
    engine::Vector3 rotationAxis = engine::Vector3(0, 1, 0);
    float rotationSpeed = 90.0f;
    bool autoRotate = false;
    bool rotateAroundSelf = true;
    bool rotateAroundCenter = false;
    bool rotateAroundWorldOrigin = false;
    bool isRotating = false;

    void StartRotation() { isRotating = true; }
    void StopRotation() { isRotating = false; }
    void SetRotationAxis(const engine::Vector3& axis);
    void SetRotationSpeed(float speed);
    void ResetPosition();
    /// Stores the centre: centre mode on, the other two off.
    void SetRotationCenter(const engine::Vector3& center);
    /// Sets the flag; when true the other two go off.
    void SetRotateAroundSelf(bool aroundSelf);
    void SetRotateAroundWorldOrigin(bool aroundOrigin);
    /// The point turned about: the object itself, the centre, the origin, else the object itself.
    engine::Vector3 GetRotationCenter() const;
    void RotateAroundPoint(const engine::Vector3& point, const engine::Vector3& axis, float angle);
    void RotateAroundSelf(const engine::Vector3& axis, float angle);
    void RotateAroundWorldOrigin(const engine::Vector3& axis, float angle);

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, SimpleRotateAround& rotator);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

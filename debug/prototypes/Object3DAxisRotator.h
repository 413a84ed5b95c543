#pragma once
// Object3DAxisRotator: turns an object continuously about an axis through itself or through a chosen
// centre, in the fixed step; Space starts and stops, A auto-rotation, X/Y/Z the axis, the wheel speed.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
}

/// The continuous turn of an object.
class Object3DAxisRotator : public engine::Component {
public:
    float rotationSpeed = 90.0f;
    bool autoRotate = false;
    engine::Vector3 rotationAxis = engine::Vector3(0, 1, 0);
    bool rotateAroundSelf = true;
    engine::Vector3 rotationCenter;
    bool useCustomCenter = false;
    bool showRotationAxis = true;
    bool showRotationCenter = true;
    bool isRotating = false;
    float currentRotationAngle = 0.0f;
    engine::Vector3 actualRotationCenter;
    engine::Vector3 actualRotationAxis;

    void StartRotation();
    void StopRotation();
    /// Stored normalised (the zero vector when shorter than 1e-5).
    void SetRotationAxis(const engine::Vector3& axis);
    /// Stores the centre and turns the custom centre on.
    void SetRotationCenter(const engine::Vector3& center);
    /// Clamped to 0..360.
    void SetRotationSpeed(float speed);
    float GetCurrentRotationAngle() const { return currentRotationAngle; }

    std::vector<std::string> PanelLines() const;

    static void ReadTemplate(engine::TemplateReader& reader, Object3DAxisRotator& rotator);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void RefreshPivot();
};

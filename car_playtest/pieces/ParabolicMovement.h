#pragma once
// ParabolicMovement: flies its object along a quadratic Bezier arc that bulges towards the camera (and
// sideways), paced by a speed curve, growing to maxScale in the middle and turning along its path.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <functional>

namespace engine {
class TemplateReader;
}

/// What a template sets on a ParabolicMovement (a base, so that its settings stay public members).
struct ParabolicMovementFields {
    float height = 6.0f;
    float offsetStrength = 10.0f;
    engine::AnimationCurve speedCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool enablePathOffset = true;
    /// Declared with the others; the flight does not read it.
    engine::AnimationCurve offsetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool enableRotation = true;
    float rotationSpeed = 5.0f;
    bool smoothRotation = true;
    /// Degrees applied after the look rotation.
    engine::Vector3 rotationOffset;
    bool showPath = true;
    engine::Color pathColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    int pathSegments = 20;
    float minScale = 1.5f;
    float maxScale = 2.0f;
    float duration = 0.5f;

    // No ==: a curve has none; the clone check compares member by member.
};

/// What a ParabolicMovement binds and tracks while it runs; a copy starts without it.
struct ParabolicMovementRuntime {
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    engine::Vector3 controlPoint;
    bool isMoving = false;
    engine::Vector3 previousPosition;
};

/// An arc flight.
class ParabolicMovement : public engine::Component,
                          public ParabolicMovementFields,
                          public engine::RuntimeOnly<ParabolicMovementRuntime> {
public:
    ParabolicMovement() = default;
    using Fields = ParabolicMovementFields;
    ParabolicMovement(const ParabolicMovement& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }
    ~ParabolicMovement() override = default;

    /// Runs when a flight ends.
    std::function<void()> MoveFinished;

    /// Starts a flight (ignored while one runs); non-positive duration or height keep the previous ones.
    void StartParabolicMovement(const engine::Vector3& startPos, const engine::Vector3& endPos, float moveDuration,
                                float maxHeight);
    /// Stops a running flight where it is.
    void StopMovement();
    bool IsMoving() const { return isMoving; }
    void SetRotationSettings(bool enable, float speed, bool smooth, const engine::Vector3& offset);
    void EnableRotation() { enableRotation = true; }
    void DisableRotation() { enableRotation = false; }
    void SetRotationOffset(const engine::Vector3& offset) { rotationOffset = offset; }
    void SetPathOffset(bool enable, float strength);
    void EnablePathOffset() { enablePathOffset = true; }
    void DisablePathOffset() { enablePathOffset = false; }
    void SetOffsetStrength(float strength) { offsetStrength = strength; }
    /// The midpoint plus (0, 0, -height), plus or minus (offsetStrength, 0, 0) by the flight's x direction.
    engine::Vector3 CalculateControlPointWithOffset(const engine::Vector3& start, const engine::Vector3& end) const;
    static engine::Vector3 CalculateBezierPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                const engine::Vector3& p2);
    /// The parameter where the arc's y is extreme (0.5 for a flat arc).
    float GetPeakT(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2) const;
    /// Logs the flight's end and runs MoveFinished.
    virtual void OnMovementComplete();

    static void ReadTemplate(engine::TemplateReader& reader, ParabolicMovement& movement);

protected:
    void LateUpdate() override;

private:
    engine::Routine Fly();
    void TurnAlongPath(float deltaTime);
    engine::Vector3 ArcPoint(float s) const
    {
        return CalculateBezierPoint(s, startPosition, controlPoint, endPosition);
    }
};

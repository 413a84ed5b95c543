/*
 * StartParabolicMovement stores the end points, fixes the control point, sets the starting scale
 * and heading, and launches Fly as a routine. Fly then moves the object once per frame: the speed
 * curve turns elapsed time into a curve parameter, which sets both position and scale, and
 * TurnAlongPath aims the object along its last step. When the time is up, it snaps to the end
 * point and reports through OnMovementComplete. LateUpdate draws the same arc from the stored
 * points.
 */
#include "car_playtest/pieces/ParabolicMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/debug/DebugDraw.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

void ParabolicMovement::ReadTemplate(engine::TemplateReader& reader, ParabolicMovement& m)
{
    reader("height", m.height)("offsetStrength", m.offsetStrength)("speedCurve", m.speedCurve)(
        "enablePathOffset", m.enablePathOffset)("offsetCurve", m.offsetCurve)("enableRotation", m.enableRotation)(
        "rotationSpeed", m.rotationSpeed)("smoothRotation", m.smoothRotation)("rotationOffset", m.rotationOffset)(
        "showPath", m.showPath)("pathColor", m.pathColor)("pathSegments", m.pathSegments)("minScale", m.minScale)(
        "maxScale", m.maxScale)("duration", m.duration);
}

engine::Vector3 ParabolicMovement::CalculateBezierPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                        const engine::Vector3& p2)
{
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

engine::Vector3 ParabolicMovement::CalculateControlPointWithOffset(const engine::Vector3& start,
                                                                   const engine::Vector3& end) const
{
    // With the default height 6 and offset 10, a flight from (0,0,0) to (4,0,0) gets the midpoint
    // (2,0,-6) and then the control point (12,0,-6). The curve only goes half way towards it: at t
    // = 0.5 it passes (7,0,-3). A flight with no change in x takes the negative offset.
    engine::Vector3 control = (start + end) * 0.5f + engine::Vector3(0.0f, 0.0f, -height);
    if (enablePathOffset) {
        control = control + engine::Vector3(end.x - start.x > 0.0f ? offsetStrength : -offsetStrength, 0.0f, 0.0f);
    }
    return control;
}

float ParabolicMovement::GetPeakT(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2) const
{
    // The slope of y is zero at t = (p0.y - p1.y) / (p0.y - 2 p1.y + p2.y). For heights 0, 4 and 2
    // that is -4 / -6, about 0.67. A divisor near zero means y changes evenly and has no turning
    // point, and the clamp keeps the result on the arc.
    const float d = p0.y - 2.0f * p1.y + p2.y;
    if (std::fabs(d) < 1e-5f) {
        return 0.5f;
    }
    return engine::Mathf::Clamp((p0.y - p1.y) / d, 0.0f, 1.0f);
}

void ParabolicMovement::StartParabolicMovement(const engine::Vector3& startPos, const engine::Vector3& endPos,
                                               float moveDuration, float maxHeight)
{
    if (isMoving) {
        return;
    }
    startPosition = startPos;
    endPosition = endPos;
    if (moveDuration > 0.0f) {
        duration = moveDuration;
    }
    if (maxHeight > 0.0f) {
        height = maxHeight;
    }
    engine::Transform& transform = GetTransform();
    transform.SetRotation(engine::Quaternion::Identity());
    transform.SetLocalScale(engine::Vector3(minScale, minScale, minScale));
    controlPoint = CalculateControlPointWithOffset(startPosition, endPosition);

    const engine::Vector3 p = ArcPoint(speedCurve.Evaluate(0.0f));
    // Looks about one frame ahead at 60 frames per second to find the first heading: a 0.5 s
    // flight samples at 1/30. The floor of 10 caps the step at 0.1 for very short flights.
    const engine::Vector3 q = ArcPoint(speedCurve.Evaluate(1.0f / std::max(duration * 60.0f, 10.0f)));
    // Two points this close give no usable direction, so the rotation stays at identity.
    if ((q - p).Magnitude() > 0.001f) {
        transform.SetRotation(engine::Quaternion::LookRotation(q - p) * engine::Quaternion::Euler(rotationOffset));
    }
    StartRoutine(Fly());
}

engine::Routine ParabolicMovement::Fly()
{
    isMoving = true;
    float elapsed = 0.0f;
    engine::Transform& transform = GetTransform();
    previousPosition = transform.Position();
    while (elapsed < duration) {
        const float s = speedCurve.Evaluate(elapsed / duration);
        transform.SetPosition(ArcPoint(s));
        const float deltaTime = engine::Time::DeltaTime();
        if (enableRotation) {
            TurnAlongPath(deltaTime);
        }
        // Peaks where the curve parameter is 0.5, not at half the time. With scales 1.5 and 2.0, s
        // = 0.25 gives 1.75 and s = 0.5 gives 2.0.
        const float scale =
            minScale + engine::Mathf::Clamp(1.0f - std::fabs(s - 0.5f) * 2.0f, 0.0f, 1.0f) * (maxScale - minScale);
        transform.SetLocalScale(engine::Vector3(scale, scale, scale));
        previousPosition = transform.Position();
        elapsed += deltaTime;
        co_await engine::NextFrame();
    }
    // The loop ends before it places the object at the full duration, so the end point is set
    // here.
    transform.SetPosition(endPosition);
    // Cleared before the callback, so that MoveFinished can start the next flight without being
    // turned away by the isMoving check.
    isMoving = false;
    OnMovementComplete();
}

void ParabolicMovement::TurnAlongPath(float deltaTime)
{
    engine::Transform& transform = GetTransform();
    const engine::Quaternion target = engine::Quaternion::LookRotation(transform.Position() - previousPosition) *
                                      engine::Quaternion::Euler(rotationOffset);
    // Smooth turning covers a fraction of the remaining angle each frame: speed 5 at 0.02 s closes
    // a tenth of it.
    transform.SetRotation(
        smoothRotation ? engine::Quaternion::Slerp(transform.Rotation(), target, rotationSpeed * deltaTime) : target);
}

void ParabolicMovement::OnMovementComplete()
{
    engine::Log::Info(GetGameObject().Name() + " 抛物线运动完成");
    if (MoveFinished) {
        MoveFinished();
    }
}

void ParabolicMovement::StopMovement()
{
    if (isMoving) {
        // Ends Fly before its closing lines, so the object does not jump to the end point and
        // MoveFinished does not run. That is also why isMoving has to be reset here.
        StopAllRoutines();
        isMoving = false;
    }
}

void ParabolicMovement::SetRotationSettings(bool enable, float speed, bool smooth, const engine::Vector3& offset)
{
    enableRotation = enable;
    rotationSpeed = speed;
    smoothRotation = smooth;
    rotationOffset = offset;
}

void ParabolicMovement::SetPathOffset(bool enable, float strength)
{
    // The control point is worked out when a flight starts, so a change here shapes the next
    // flight and not the running one.
    enablePathOffset = enable;
    offsetStrength = strength;
}

void ParabolicMovement::LateUpdate()
{
    // The development view's drawing of the arc (recorded, drawn by tools).
    if (!showPath || pathSegments <= 0) {
        return;
    }
    engine::Vector3 from = startPosition;
    // Starts at 1 because the first line begins at startPosition. With 20 segments the parameter
    // grows by 0.05 and reaches 1 at the end point.
    for (int i = 1; i <= pathSegments; ++i) {
        const engine::Vector3 to = ArcPoint(static_cast<float>(i) / static_cast<float>(pathSegments));
        engine::DebugDraw::DrawLine(from, to, pathColor);
        from = to;
    }
    engine::DebugDraw::DrawWireSphere(controlPoint, 0.5f, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    engine::DebugDraw::DrawWireSphere(startPosition, 0.3f, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    engine::DebugDraw::DrawWireSphere(endPosition, 0.3f, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

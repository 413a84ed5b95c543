/*
 * Turns a hexagon half a turn at a time about an edge, with either of two ways of applying each
 * step. Update reads the keys between flips and calls StartRotateAroundEdge, which stores the
 * world-space pivot that FixedUpdate uses until the angle reaches 180. The edge lists from Start
 * must exist by then, or no flip begins. Three further methods rotate the object at once and take
 * no part in this state.
 */
#include "debug/prototypes/HexagonRotateAround.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

void HexagonRotateAround::ReadTemplate(engine::TemplateReader& reader, HexagonRotateAround& rotator)
{
    reader("sideLength", rotator.sideLength)("rotationSpeed", rotator.rotationSpeed)("autoRotate", rotator.autoRotate)(
        "currentEdge", rotator.currentEdge)("useRotateAround", rotator.useRotateAround)("showEdges", rotator.showEdges)(
        "showRotationCenter", rotator.showRotationCenter);
}

void HexagonRotateAround::Start() { prototypes::HexEdges(sideLength, edgeCenters, edgeDirections); }

void HexagonRotateAround::StartRotateAroundEdge(int edgeIndex)
{
    // The size of the list is checked beside the fixed limit because the list is empty until Start
    // has run.
    if (isRotating || edgeIndex < 0 || edgeIndex > 5 || static_cast<std::size_t>(edgeIndex) >= edgeCenters.size()) {
        return;
    }
    // Both values are taken before the object moves and kept for the whole flip; reading them anew
    // at each step would let rounding errors gather in the pivot.
    rotationCenter = GetEdgeCenter(edgeIndex);
    rotationAxis = GetEdgeDirection(edgeIndex);
    currentRotationAngle = 0.0f;
    isRotating = true;
}

engine::Vector3 HexagonRotateAround::GetEdgeCenter(int edgeIndex) const
{
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeCenters.size()) {
        return engine::Vector3::Zero();
    }
    return GetTransform().TransformPoint(edgeCenters[edgeIndex]);
}

engine::Vector3 HexagonRotateAround::GetEdgeDirection(int edgeIndex) const
{
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeDirections.size()) {
        return engine::Vector3::Zero();
    }
    return GetTransform().TransformDirection(edgeDirections[edgeIndex]);
}

void HexagonRotateAround::ResetPosition()
{
    // The reset goes to the world origin, not to where the object began. autoRotate is kept, so
    // with it on the same Update goes straight on to flip about edge 0.
    GetTransform().SetPosition(engine::Vector3::Zero());
    GetTransform().SetRotation(engine::Quaternion::Identity());
    isRotating = false;
    currentRotationAngle = 0.0f;
    currentEdge = 0;
}

// Leaves isRotating and currentRotationAngle alone, so the turn does not count towards the 180
// degrees of a flip.
void HexagonRotateAround::SimpleRotateAround(const engine::Vector3& center, const engine::Vector3& axis, float angle)
{
    GetTransform().RotateAround(center, axis, angle);
}

void HexagonRotateAround::RotateAroundPoint(const engine::Vector3& point, const engine::Vector3& axis, float angle)
{
    GetTransform().RotateAround(point, axis, angle);
}

void HexagonRotateAround::RotateAroundSelf(const engine::Vector3& axis, float angle)
{
    // With its own position as the pivot the object stays where it is and only its orientation
    // changes.
    GetTransform().RotateAround(GetTransform().Position(), axis, angle);
}

void HexagonRotateAround::Update()
{
    if (!isRotating) {
        if (const auto digit = prototypes::DigitDown(); digit && *digit >= 1 && *digit <= 6) {
            currentEdge = *digit - 1;
            StartRotateAroundEdge(currentEdge);
        } else if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            autoRotate = !autoRotate;
        } else if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
            ResetPosition();
        } else if (engine::Input::GetKeyDown(engine::KeyCode::T)) {
            // Keys are read only between flips, so T cannot switch the method halfway through one.
            useRotateAround = !useRotateAround;
        }
    }
    if (autoRotate && !isRotating && currentEdge >= 0 && currentEdge <= 5) {
        StartRotateAroundEdge(currentEdge);
    }
}

void HexagonRotateAround::FixedUpdate()
{
    if (!isRotating) {
        return;
    }
    const float step = rotationSpeed * engine::Time::FixedDeltaTime();
    currentRotationAngle += step;
    prototypes::PivotStep(GetTransform(), rotationCenter, rotationAxis, step, useRotateAround);
    if (currentRotationAngle < 180.0f) {
        return;
    }
    isRotating = false;
    currentRotationAngle = 0.0f;
    if (autoRotate) {
        // The remainder closes the circle: 4 gives 5, and 5 gives 0. Without autoRotate the edge
        // stays as it was until a key changes it.
        currentEdge = (currentEdge + 1) % 6;
        StartRoutine(engine::RoutineFrom([this]() -> engine::Routine {
            co_await engine::WaitForSeconds(0.5f);
            // Another flip may have begun during the wait. currentEdge is read only now, so a
            // change made meanwhile counts.
            if (!isRotating) {
                StartRotateAroundEdge(currentEdge);
            }
        }));
    }
}

std::vector<std::string> HexagonRotateAround::PanelLines() const
{
    return {"六边形RotateAround控制",
            "1-6 - 选择边进行旋转",
            "空格 - 切换自动旋转",
            "R - 重置位置",
            "T - 切换旋转方法",
            engine::Format("当前边: {0}", currentEdge),
            std::string("旋转方法: ") + (useRotateAround ? "RotateAround" : "传统方法"),
            std::string("自动旋转: ") + prototypes::OnOff(autoRotate),
            engine::Format("旋转角度: {0:F1}°", currentRotationAngle),
            engine::Format("旋转速度: {0}°/s", rotationSpeed)};
}

void HexagonRotateAround::LateUpdate()
{
    prototypes::Panel(10, 10, 350, 280, PanelLines());
    if (showEdges) {
        prototypes::DrawEdges(GetTransform(), edgeCenters, edgeDirections, sideLength, currentEdge);
    }
    if (isRotating && showRotationCenter) {
        prototypes::DrawPivot(rotationCenter, rotationAxis);
    }
}

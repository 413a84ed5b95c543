/*
 * Flips a hexagon by half turns about its edges, steered from the keyboard. Start fills the local
 * edge lists that the other methods index. A flip begins in StartRotateAroundEdge, which stores a
 * world-space pivot and sets isRotating; FixedUpdate then turns the object step by step until
 * FinishFlip clears the flag and moves currentEdge on. Update reads keys only while isRotating is
 * clear, so they cannot disturb a running flip.
 */
#include "debug/prototypes/HexagonEdgeRotator.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

void HexagonEdgeRotator::ReadTemplate(engine::TemplateReader& reader, HexagonEdgeRotator& rotator)
{
    reader("sideLength", rotator.sideLength)("rotationSpeed", rotator.rotationSpeed)("autoRotate", rotator.autoRotate)(
        "currentEdge", rotator.currentEdge)("showEdges", rotator.showEdges)("showRotationCenter",
                                                                            rotator.showRotationCenter);
}

void HexagonEdgeRotator::Start() { prototypes::HexEdges(sideLength, edgeCenters, edgeDirections); }

// Works out the pivot once, in world space, so that the moving transform cannot shift it during
// the flip. currentEdge is not set here: a caller must set it too, because FinishFlip takes the
// opposite of currentEdge. Until Start has filled the edge lists the call does nothing.
void HexagonEdgeRotator::StartRotateAroundEdge(int edgeIndex)
{
    // Negative indices are refused as well as those past the edges.
    if (isRotating || edgeIndex < 0 || edgeIndex > 5 || static_cast<std::size_t>(edgeIndex) >= edgeCenters.size()) {
        return;
    }
    rotationCenter = GetEdgeCenter(edgeIndex);
    rotationAxis = GetEdgeDirection(edgeIndex);
    currentRotationAngle = 0.0f;
    isRotating = true;
}

engine::Vector3 HexagonEdgeRotator::GetEdgeCenter(int edgeIndex) const
{
    // The zero vector is also a valid position, so a caller cannot tell a refused index from an
    // edge centre at the origin.
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeCenters.size()) {
        return engine::Vector3::Zero();
    }
    return GetTransform().TransformPoint(edgeCenters[edgeIndex]);
}

engine::Vector3 HexagonEdgeRotator::GetEdgeDirection(int edgeIndex) const
{
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeDirections.size()) {
        return engine::Vector3::Zero();
    }
    return GetTransform().TransformDirection(edgeDirections[edgeIndex]);
}

int HexagonEdgeRotator::GetOppositeEdge(int edgeIndex) const
{
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= oppositeEdges.size()) {
        return edgeIndex;
    }
    return oppositeEdges[edgeIndex];
}

void HexagonEdgeRotator::ResetPosition()
{
    GetTransform().SetPosition(engine::Vector3::Zero());
    GetTransform().SetRotation(engine::Quaternion::Identity());
    isRotating = false;
    currentRotationAngle = 0.0f;
    currentEdge = 0;
}

void HexagonEdgeRotator::Update()
{
    if (!isRotating) {
        if (const auto digit = prototypes::DigitDown(); digit && *digit >= 1 && *digit <= 6) {
            // Key 1 is edge 0 and key 6 is edge 5; the panel shows the index, not the key.
            currentEdge = *digit - 1;
            StartRotateAroundEdge(currentEdge);
        } else if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            autoRotate = !autoRotate;
        } else if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
            ResetPosition();
        }
    }
    if (autoRotate && !isRotating && currentEdge >= 0 && currentEdge <= 5) {
        StartRotateAroundEdge(currentEdge);
    }
}

void HexagonEdgeRotator::FixedUpdate()
{
    if (!isRotating) {
        return;
    }
    // At 90 degrees a second and a fixed step of 0.02 s this is 1.8 degrees, so half a turn takes
    // about 100 steps.
    const float step = rotationSpeed * engine::Time::FixedDeltaTime();
    currentRotationAngle += step;
    prototypes::PivotStep(GetTransform(), rotationCenter, rotationAxis, step);
    if (currentRotationAngle >= 180.0f) {
        FinishFlip();
    }
}

void HexagonEdgeRotator::FinishFlip()
{
    isRotating = false;
    currentRotationAngle = 0.0f;
    // The edge just used stays in place, so a second flip about it would lead back; the opposite
    // edge carries the hexagon onward. Edge 1, for example, is followed by edge 4.
    currentEdge = GetOppositeEdge(currentEdge);
    if (autoRotate) {
        StartRoutine(engine::RoutineFrom([this]() -> engine::Routine {
            co_await engine::WaitForSeconds(0.5f);
            if (!isRotating) {
                StartRotateAroundEdge(currentEdge);
            }
        }));
    }
}

std::vector<std::string> HexagonEdgeRotator::PanelLines() const
{
    return {"六边形边旋转控制",
            "1-6 - 选择边进行旋转",
            "空格 - 切换自动旋转",
            "R - 重置位置",
            engine::Format("当前边: {0}", currentEdge),
            engine::Format("对应边: {0}", GetOppositeEdge(currentEdge)),
            std::string("自动旋转: ") + prototypes::OnOff(autoRotate),
            engine::Format("旋转角度: {0:F1}°", currentRotationAngle),
            engine::Format("旋转速度: {0}°/s", rotationSpeed)};
}

void HexagonEdgeRotator::LateUpdate()
{
    prototypes::Panel(10, 10, 350, 250, PanelLines());
    if (showEdges) {
        prototypes::DrawEdges(GetTransform(), edgeCenters, edgeDirections, sideLength, currentEdge);
    }
    if (isRotating && showRotationCenter) {
        prototypes::DrawPivot(rotationCenter, rotationAxis);
    }
}

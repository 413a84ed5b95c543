/*
 * Turns a box-shaped object a full circle about one of its twelve edges. CalculateEdges builds the
 * local edge lists, and StartRotateAroundEdge turns one entry into the world-space pivot that
 * FixedUpdate rotates about until 360 degrees are reached. An edge comes from a digit key, from a
 * click through NearestEdge, or from targetEdge when autoRotate is on. Keys and clicks are taken
 * only between turns, so the pivot and the angle belong to one turn at a time.
 */
#include "debug/prototypes/Object3DEdgeRotator.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

void Object3DEdgeRotator::ReadTemplate(engine::TemplateReader& reader, Object3DEdgeRotator& rotator)
{
    reader("rotationSpeed", rotator.rotationSpeed)("autoRotate", rotator.autoRotate)("targetEdge", rotator.targetEdge)(
        "objectSize", rotator.objectSize)("showEdges", rotator.showEdges)("showRotationCenter",
                                                                          rotator.showRotationCenter);
}

void Object3DEdgeRotator::Start() { CalculateEdges(); }

// The lists are built from objectSize as it is now; a later change of the size takes effect only
// when this runs again.
void Object3DEdgeRotator::CalculateEdges()
{
    const float hx = objectSize.x / 2.0f;
    const float hy = objectSize.y / 2.0f;
    const float hz = objectSize.z / 2.0f;
    const engine::Vector3 x(1, 0, 0);
    const engine::Vector3 y(0, 1, 0);
    const engine::Vector3 z(0, 0, 1);
    // Edges 0 to 3 go round the bottom, 4 to 7 round the top, and 8 to 11 are the uprights. For a
    // size of (2, 2, 2), edge 1 has its centre at (1, -1, 0) and runs along z.
    edgeCenters = {{0, -hy, -hz}, {hx, -hy, 0}, {0, -hy, hz},  {-hx, -hy, 0}, {0, hy, -hz}, {hx, hy, 0},
                   {0, hy, hz},   {-hx, hy, 0}, {-hx, 0, -hz}, {hx, 0, -hz},  {-hx, 0, hz}, {hx, 0, hz}};
    // Each entry belongs to the centre with the same index, so the two lists must be reordered
    // together.
    edgeDirections = {x, z, x, z, x, z, x, z, y, y, y, y};
}

void Object3DEdgeRotator::StartRotateAroundEdge(int edgeIndex)
{
    if (isRotating || edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeCenters.size()) {
        return;
    }
    // The pivot is stored in world space before the first step, because the object's own transform
    // changes during the turn.
    rotationCenter = GetEdgeCenter(edgeIndex);
    rotationAxis = GetEdgeDirection(edgeIndex);
    currentRotationAngle = 0.0f;
    isRotating = true;
}

engine::Vector3 Object3DEdgeRotator::GetEdgeCenter(int edgeIndex) const
{
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeCenters.size()) {
        return engine::Vector3::Zero();
    }
    return GetTransform().TransformPoint(edgeCenters[edgeIndex]);
}

engine::Vector3 Object3DEdgeRotator::GetEdgeDirection(int edgeIndex) const
{
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= edgeDirections.size()) {
        return engine::Vector3::Zero();
    }
    return GetTransform().TransformDirection(edgeDirections[edgeIndex]);
}

int Object3DEdgeRotator::NearestEdge(const engine::Vector3& worldPoint) const
{
    const engine::Vector3 local = GetTransform().InverseTransformPoint(worldPoint);
    int nearest = 0;
    float best = 0.0f;
    for (std::size_t i = 0; i < edgeCenters.size(); ++i) {
        const float distance = (local - edgeCenters[i]).SqrMagnitude();
        if (i == 0 || distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void Object3DEdgeRotator::Update()
{
    if (!isRotating) {
        if (const auto digit = prototypes::DigitDown()) {
            // 1 to 9 are edges 0 to 8 and 0 is edge 9; the shown target stays.
            StartRotateAroundEdge(*digit == 0 ? 9 : *digit - 1);
        } else if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            autoRotate = !autoRotate;
        } else if (engine::Input::GetMouseButtonDown(0)) {
            if (engine::Camera* camera = engine::Camera::Main()) {
                const engine::Vector3 mouse = engine::Input::MousePosition();
                engine::RaycastHit hit;
                if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector2(mouse.x, mouse.y)), hit)) {
                    // Unlike a digit key, a click also moves targetEdge, so the panel and the
                    // automatic sequence go on from the clicked edge.
                    targetEdge = NearestEdge(hit.point);
                    StartRotateAroundEdge(targetEdge);
                }
            }
        }
    }
    if (autoRotate && !isRotating) {
        // A targetEdge outside the list is refused by the call, and no turn begins.
        StartRotateAroundEdge(targetEdge);
    }
}

void Object3DEdgeRotator::FixedUpdate()
{
    if (!isRotating) {
        return;
    }
    const float step = rotationSpeed * engine::Time::FixedDeltaTime();
    currentRotationAngle += step;
    prototypes::PivotStep(GetTransform(), rotationCenter, rotationAxis, step, false);
    // A full circle brings the object back to about where it began, so the edges keep their places
    // and the next turn can use any of them.
    if (currentRotationAngle < 360.0f) {
        return;
    }
    isRotating = false;
    currentRotationAngle = 0.0f;
    if (autoRotate) {
        // Edge 11 is followed by edge 0. The sequence goes on from targetEdge even if a digit key
        // chose the edge just used. The divisor is not zero, since StartRotateAroundEdge sets
        // isRotating only when the list holds the edge.
        targetEdge = (targetEdge + 1) % static_cast<int>(edgeCenters.size());
        StartRoutine(engine::RoutineFrom([this]() -> engine::Routine {
            co_await engine::WaitForSeconds(0.5f);
            // No check of isRotating is needed here, because the call itself refuses while a turn
            // is running.
            StartRotateAroundEdge(targetEdge);
        }));
    }
}

std::vector<std::string> Object3DEdgeRotator::PanelLines() const
{
    return {"3D物体边旋转控制",
            "1-9 - 选择边进行旋转",
            "0 - 选择第10条边",
            "空格 - 切换自动旋转",
            "鼠标左键 - 点击选择边",
            engine::Format("当前边: {0}", targetEdge),
            std::string("自动旋转: ") + prototypes::OnOff(autoRotate),
            engine::Format("旋转速度: {0}°/s", rotationSpeed)};
}

void Object3DEdgeRotator::LateUpdate()
{
    prototypes::Panel(10, 10, 300, 250, PanelLines());
    if (showEdges) {
        prototypes::DrawEdges(GetTransform(), edgeCenters, edgeDirections, objectSize.Magnitude(), targetEdge);
    }
    // The stored pivot outlives the turn, so it is drawn only while isRotating is set.
    if (isRotating && showRotationCenter) {
        prototypes::DrawPivot(rotationCenter, rotationAxis);
    }
}

/*
 * Turns an object about an axis for as long as isRotating is set. RefreshPivot derives the
 * world-space centre and axis from the settings; StartRotation and the axis and centre setters
 * call it, and FixedUpdate and the drawing in LateUpdate use its result. A change written straight
 * to the setting fields therefore shows only after the next refresh. Update maps the keys and the
 * wheel to these methods, and apart from Space it reads them only while the object is at rest.
 */
#include "debug/prototypes/Object3DAxisRotator.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugDraw.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

#include <algorithm>

void Object3DAxisRotator::ReadTemplate(engine::TemplateReader& reader, Object3DAxisRotator& rotator)
{
    reader("rotationSpeed", rotator.rotationSpeed)("autoRotate", rotator.autoRotate)(
        "rotationAxis", rotator.rotationAxis)("rotateAroundSelf", rotator.rotateAroundSelf)(
        "rotationCenter", rotator.rotationCenter)("useCustomCenter", rotator.useCustomCenter)(
        "showRotationAxis", rotator.showRotationAxis)("showRotationCenter", rotator.showRotationCenter);
}

void Object3DAxisRotator::Start() { RefreshPivot(); }

void Object3DAxisRotator::RefreshPivot()
{
    // rotateAroundSelf wins over the custom centre. With both flags off the object's present
    // position is taken, and it stays the centre until the next refresh even if the object moves.
    actualRotationCenter = !rotateAroundSelf && useCustomCenter ? rotationCenter : GetTransform().Position();
    // rotationAxis is given in the object's own axes, so the same setting yields another world
    // axis once the object is tilted. Unit length matters because LateUpdate scales the axis to
    // draw it.
    actualRotationAxis = prototypes::Normalise(GetTransform().TransformDirection(rotationAxis));
}

void Object3DAxisRotator::StartRotation()
{
    // The pivot is not worked out again in the middle of a turn. currentRotationAngle is not reset
    // either, so after a stop the count goes on from where it was.
    if (isRotating) {
        return;
    }
    RefreshPivot();
    isRotating = true;
}

void Object3DAxisRotator::StopRotation() { isRotating = false; }

void Object3DAxisRotator::SetRotationAxis(const engine::Vector3& axis)
{
    rotationAxis = prototypes::Normalise(axis);
    RefreshPivot();
}

void Object3DAxisRotator::SetRotationCenter(const engine::Vector3& center)
{
    rotationCenter = center;
    // This alone does not move the pivot while rotateAroundSelf is on; the centre is then only
    // stored for later.
    useCustomCenter = true;
    RefreshPivot();
}

void Object3DAxisRotator::SetRotationSpeed(float speed) { rotationSpeed = std::clamp(speed, 0.0f, 360.0f); }

void Object3DAxisRotator::Update()
{
    if (isRotating) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            StopRotation();
        }
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        StartRotation();
    } else if (engine::Input::GetKeyDown(engine::KeyCode::A)) {
        autoRotate = !autoRotate;
    } else if (engine::Input::GetKeyDown(engine::KeyCode::X)) {
        SetRotationAxis(engine::Vector3(1, 0, 0));
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Y)) {
        SetRotationAxis(engine::Vector3(0, 1, 0));
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Z)) {
        SetRotationAxis(engine::Vector3(0, 0, 1));
    } else if (const float scroll = engine::Input::GetAxis("Mouse ScrollWheel"); scroll != 0.0f) {
        // A scroll of 0.1 changes the speed by 5 degrees a second, so 90 becomes 95; the setter
        // holds the result within its limits.
        SetRotationSpeed(rotationSpeed + scroll * 50.0f);
    }
    if (autoRotate && !isRotating) {
        StartRotation();
    }
}

void Object3DAxisRotator::FixedUpdate()
{
    if (!isRotating) {
        return;
    }
    const float step = rotationSpeed * engine::Time::FixedDeltaTime();
    currentRotationAngle += step;
    if (rotateAroundSelf) {
        // The step stands on the left of the product because the axis is in world space; on the
        // right it would be taken in the object's own axes. The position is not touched.
        GetTransform().SetRotation(engine::Quaternion::AngleAxis(step, actualRotationAxis) * GetTransform().Rotation());
    } else {
        prototypes::PivotStep(GetTransform(), actualRotationCenter, actualRotationAxis, step, false);
    }
    // Only the counter starts again, and the turn goes on. A count of 359 plus a step of 1.8
    // becomes 0, not 0.8.
    if (currentRotationAngle >= 360.0f) {
        currentRotationAngle = 0.0f;
    }
}

std::vector<std::string> Object3DAxisRotator::PanelLines() const
{
    return {"3D物体轴旋转控制",
            "空格 - 开始/停止旋转",
            "A - 切换自动旋转",
            "X/Y/Z - 切换旋转轴",
            "鼠标滚轮 - 调整旋转速度",
            engine::Format("旋转轴: {0}", prototypes::VectorText(rotationAxis)),
            engine::Format("旋转速度: {0}°/s", rotationSpeed),
            std::string("旋转状态: ") + (isRotating ? "旋转中" : "停止"),
            std::string("自动旋转: ") + prototypes::OnOff(autoRotate),
            std::string("绕自身: ") + (rotateAroundSelf ? "是" : "否"),
            engine::Format("当前角度: {0:F1}°", currentRotationAngle)};
}

void Object3DAxisRotator::LateUpdate()
{
    prototypes::Panel(10, 10, 350, 300, PanelLines());
    if (showRotationAxis) {
        const engine::Vector3 tip = actualRotationCenter + actualRotationAxis * 2.0f;
        engine::DebugDraw::DrawLine(actualRotationCenter - actualRotationAxis * 2.0f, tip, engine::Color::Blue());
        // Two helper directions are needed because the cross product vanishes when the axis is
        // parallel to one of them. For the axis (0, 1, 0) the first gives no sideways offset,
        // while the second gives an arrowhead stroke along z.
        for (const engine::Vector3& other : {engine::Vector3(0, 1, 0), engine::Vector3(1, 0, 0)}) {
            const engine::Vector3 n = prototypes::Normalise(engine::Vector3::Cross(actualRotationAxis, other));
            engine::DebugDraw::DrawLine(tip, tip - actualRotationAxis * 0.3f + n * 0.1f, engine::Color::Blue());
        }
    }
    if (showRotationCenter) {
        engine::DebugDraw::DrawWireSphere(actualRotationCenter, 0.1f, engine::Color::Yellow());
        if (isRotating) {
            // The radius is the object's distance from the centre, so the object's position lies
            // on this sphere; when turning about itself the radius is zero.
            engine::DebugDraw::DrawWireSphere(actualRotationCenter,
                                              (GetTransform().Position() - actualRotationCenter).Magnitude(),
                                              engine::Color::Green());
        }
    }
}

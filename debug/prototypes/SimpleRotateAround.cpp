/*
 * Turns its object about a world-space pivot with RotateAround, in fixed steps while isRotating is
 * set. Three flags select the pivot, and GetRotationCenter resolves them to one point that both
 * the movement and the drawing use. Update handles the keys and the wheel, FixedUpdate applies the
 * turn, and LateUpdate draws the panel and the axis. The setters that switch a mode on clear the
 * other two flags.
 */
#include "debug/prototypes/SimpleRotateAround.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugDraw.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

#include <algorithm>

void SimpleRotateAround::ReadTemplate(engine::TemplateReader& reader, SimpleRotateAround& rotator)
{
    reader("rotationCenter", rotator.rotationCenter)("rotationAxis", rotator.rotationAxis)(
        "rotationSpeed", rotator.rotationSpeed)("autoRotate", rotator.autoRotate)("rotateAroundSelf",
                                                                                  rotator.rotateAroundSelf)(
        "rotateAroundCenter", rotator.rotateAroundCenter)("rotateAroundWorldOrigin", rotator.rotateAroundWorldOrigin);
}

void SimpleRotateAround::Start()
{
    // autoRotate matters only here; afterwards isRotating alone decides whether the object turns.
    if (autoRotate) {
        StartRotation();
    }
}

// The axis is stored at unit length, or as zero when shorter than 1e-5. LateUpdate relies on the
// length too: it draws the axis line two units each way from the centre.
void SimpleRotateAround::SetRotationAxis(const engine::Vector3& axis) { rotationAxis = prototypes::Normalise(axis); }

void SimpleRotateAround::SetRotationSpeed(float speed) { rotationSpeed = std::clamp(speed, 0.0f, 360.0f); }

// Goes to the world origin with no rotation, not to the pose the object started in. The axis,
// speed and pivot mode stay as they are, and the turn stops.
void SimpleRotateAround::ResetPosition()
{
    GetTransform().SetPosition(engine::Vector3::Zero());
    GetTransform().SetRotation(engine::Quaternion::Identity());
    isRotating = false;
}

void SimpleRotateAround::SetRotationCenter(const engine::Vector3& center)
{
    rotationCenter = center;
    rotateAroundCenter = true;
    rotateAroundSelf = false;
    rotateAroundWorldOrigin = false;
}

void SimpleRotateAround::SetRotateAroundSelf(bool aroundSelf)
{
    rotateAroundSelf = aroundSelf;
    // Passing false clears just this flag and switches no other on, so all three can end up off;
    // GetRotationCenter then falls back to the object's position.
    if (aroundSelf) {
        rotateAroundCenter = false;
        rotateAroundWorldOrigin = false;
    }
}

void SimpleRotateAround::SetRotateAroundWorldOrigin(bool aroundOrigin)
{
    rotateAroundWorldOrigin = aroundOrigin;
    if (aroundOrigin) {
        rotateAroundSelf = false;
        rotateAroundCenter = false;
    }
}

engine::Vector3 SimpleRotateAround::GetRotationCenter() const
{
    // The order of the tests is the priority. The flags are public and also come from templates,
    // so several may be set at once; self then wins over the centre, and the centre over the
    // origin.
    if (rotateAroundSelf) {
        return GetTransform().Position();
    }
    if (rotateAroundCenter) {
        return rotationCenter;
    }
    if (rotateAroundWorldOrigin) {
        return engine::Vector3::Zero();
    }
    return GetTransform().Position();
}

void SimpleRotateAround::RotateAroundPoint(const engine::Vector3& point, const engine::Vector3& axis, float angle)
{
    // A single turn by the whole angle, in degrees. It ignores isRotating, the stored axis and the
    // pivot flags.
    GetTransform().RotateAround(point, axis, angle);
}

void SimpleRotateAround::RotateAroundSelf(const engine::Vector3& axis, float angle)
{
    // With its own position as the pivot the offset is zero, so only the orientation changes.
    GetTransform().RotateAround(GetTransform().Position(), axis, angle);
}

void SimpleRotateAround::RotateAroundWorldOrigin(const engine::Vector3& axis, float angle)
{
    GetTransform().RotateAround(engine::Vector3::Zero(), axis, angle);
}

void SimpleRotateAround::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        isRotating = !isRotating;
    }
    if (const auto digit = prototypes::DigitDown(); digit && *digit >= 1 && *digit <= 3) {
        SetRotationAxis(*digit == 1   ? engine::Vector3(1, 0, 0)
                        : *digit == 2 ? engine::Vector3(0, 1, 0)
                                      : engine::Vector3(0, 0, 1));
    }
    if (const float scroll = engine::Input::GetAxis("Mouse ScrollWheel"); scroll != 0.0f) {
        SetRotationSpeed(rotationSpeed + scroll * 30.0f);
    }
    // Handled after Space, so pressing both in one frame leaves the object stopped.
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
        ResetPosition();
    }
}

void SimpleRotateAround::FixedUpdate()
{
    if (isRotating) {
        // The pivot is resolved anew in each step, so a mode or centre changed during a turn takes
        // effect at the next one.
        GetTransform().RotateAround(GetRotationCenter(), rotationAxis, rotationSpeed * engine::Time::FixedDeltaTime());
    }
}

std::vector<std::string> SimpleRotateAround::PanelLines() const
{
    // With no flag set the object turns about itself, while the panel names the origin.
    const char* centre = rotateAroundSelf ? "自身" : rotateAroundCenter ? "指定点" : "世界原点";
    return {"简单RotateAround控制",
            "空格 - 开始/停止旋转",
            "1/2/3 - 切换旋转轴(X/Y/Z)",
            "鼠标滚轮 - 调整速度",
            "R - 重置位置",
            engine::Format("旋转轴: {0}", prototypes::VectorText(rotationAxis)),
            engine::Format("旋转速度: {0}°/s", rotationSpeed),
            std::string("旋转状态: ") + (isRotating ? "旋转中" : "停止"),
            std::string("旋转中心: ") + centre};
}

void SimpleRotateAround::LateUpdate()
{
    prototypes::Panel(10, 10, 350, 250, PanelLines());
    const engine::Vector3 centre = GetRotationCenter();
    engine::DebugDraw::DrawLine(centre - rotationAxis * 2.0f, centre + rotationAxis * 2.0f, engine::Color::Blue());
    engine::DebugDraw::DrawWireSphere(centre, 0.1f, engine::Color::Yellow());
    if (isRotating) {
        // Marks the orbit through the object's present position; about itself the radius is 0.
        engine::DebugDraw::DrawWireSphere(centre, (GetTransform().Position() - centre).Magnitude(),
                                          engine::Color::Green());
    }
}

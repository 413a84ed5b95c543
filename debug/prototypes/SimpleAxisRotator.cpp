/*
 * Turns its object by a small angle in each fixed step while isRotating is set. Update only
 * changes that flag, the axis and the speed from input; FixedUpdate reads them and moves the
 * transform, and LateUpdate shows the result. The rotateAroundSelf flag decides between a turn in
 * place and an orbit about customRotationCenter.
 */
#include "debug/prototypes/SimpleAxisRotator.h"

#include "debug/prototypes/PrototypeTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugDraw.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"

#include <algorithm>

void SimpleAxisRotator::ReadTemplate(engine::TemplateReader& reader, SimpleAxisRotator& rotator)
{
    // isRotating is not among the keys; a template starts the turn through rotateOnStart, which
    // Start reads once.
    reader("rotationAxis", rotator.rotationAxis)("rotationSpeed", rotator.rotationSpeed)("rotateOnStart",
                                                                                         rotator.rotateOnStart)(
        "rotateAroundSelf", rotator.rotateAroundSelf)("customRotationCenter", rotator.customRotationCenter);
}

void SimpleAxisRotator::Start()
{
    if (rotateOnStart) {
        StartRotation();
    }
}

// An axis shorter than 1e-5 is stored as the zero vector.
void SimpleAxisRotator::SetRotationAxis(const engine::Vector3& axis) { rotationAxis = prototypes::Normalise(axis); }

// The lower bound of 0 means the speed cannot reverse the turn; that takes an opposite axis.
void SimpleAxisRotator::SetRotationSpeed(float speed) { rotationSpeed = std::clamp(speed, 0.0f, 360.0f); }

void SimpleAxisRotator::SetRotationCenter(const engine::Vector3& center)
{
    customRotationCenter = center;
    rotateAroundSelf = false;
}

void SimpleAxisRotator::Update()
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
        // A scroll of 0.1 adds 3 degrees per second, and the setter keeps the sum within 0 to 360.
        SetRotationSpeed(rotationSpeed + scroll * 30.0f);
    }
}

void SimpleAxisRotator::FixedUpdate()
{
    if (!isRotating) {
        return;
    }
    // Degrees for this step: 90 per second with a step of 0.02 s gives 1.8.
    const float step = rotationSpeed * engine::Time::FixedDeltaTime();
    if (rotateAroundSelf) {
        // Multiplying on the right applies the turn about the object's own axis. With the factors
        // swapped it would turn about the parent's axis.
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                        engine::Quaternion::AngleAxis(step, rotationAxis));
    } else {
        GetTransform().RotateAround(customRotationCenter, rotationAxis, step);
    }
}

std::vector<std::string> SimpleAxisRotator::PanelLines() const
{
    return {"简单轴旋转控制",
            "空格 - 开始/停止旋转",
            "1/2/3 - 切换旋转轴(X/Y/Z)",
            "鼠标滚轮 - 调整速度",
            engine::Format("旋转轴: {0}", prototypes::VectorText(rotationAxis)),
            engine::Format("旋转速度: {0}°/s", rotationSpeed),
            std::string("旋转状态: ") + (isRotating ? "旋转中" : "停止"),
            std::string("绕自身: ") + (rotateAroundSelf ? "是" : "否")};
}

void SimpleAxisRotator::LateUpdate()
{
    prototypes::Panel(10, 10, 300, 200, PanelLines());
    const engine::Vector3 centre = rotateAroundSelf ? GetTransform().Position() : customRotationCenter;
    engine::DebugDraw::DrawLine(centre - rotationAxis * 2.0f, centre + rotationAxis * 2.0f, engine::Color::Blue());
    engine::DebugDraw::DrawWireSphere(centre, 0.1f, engine::Color::Yellow());
    if (isRotating) {
        // The radius is the distance to the centre, so the sphere marks the orbit; it is 0 when
        // turning in place.
        engine::DebugDraw::DrawWireSphere(centre, (GetTransform().Position() - centre).Magnitude(),
                                          engine::Color::Green());
    }
}

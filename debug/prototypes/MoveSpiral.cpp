/*
 * Moves an object by a drift and a turn each frame, both scaled by the frame time. Without a
 * target, whether set beforehand or found by its path in Start, the object stays still.
 */
#include "debug/prototypes/MoveSpiral.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

void MoveSpiral::ReadTemplate(engine::TemplateReader& reader, MoveSpiral& spiral)
{
    reader("degree", spiral.degree)("xFactor", spiral.xFactor)("yFactor", spiral.yFactor)("target",
                                                                                          spiral.m_TargetPath);
}

void MoveSpiral::Start()
{
    if (!target && !m_TargetPath.empty()) {
        if (engine::GameObject* found = engine::GameObject::FindActive(m_TargetPath)) {
            target = engine::Ref<engine::Transform>(&found->GetTransform());
        }
    }
}

void MoveSpiral::Update() { Move(engine::Time::DeltaTime()); }

void MoveSpiral::Move(float seconds)
{
    if (!target) {
        return;
    }
    engine::Transform& own = GetTransform();
    own.Translate(engine::Vector3(xFactor * seconds, yFactor * seconds, 0.0f), engine::Space::Self);
    // The turn also rotates the object's own axes, so the next drift follows the new heading. At
    // 360 degrees a second, a frame of 0.02 s turns it by 7.2 degrees.
    own.RotateAround(target->Position(), engine::Vector3(0, 1, 0), degree * seconds);
}

#pragma once
// How the space trip's panel acts on the objects of its template, any of which the template may lack:
// each call does nothing on a missing one.

#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"

namespace SpaceTripControls {

inline void SetOutline(engine::Label* label, const engine::Color& colour)
{
    if (label != nullptr) {
        if (auto* outline = label->GetGameObject().GetComponent<engine::Outline>()) {
            outline->SetEffectColor(colour);
        }
    }
}

inline void Play(engine::SkeletonGraphic* skeleton, const char* animation, bool loop)
{
    if (skeleton == nullptr) {
        return;
    }
    if (engine::AnimationState* state = skeleton->GetAnimationState()) {
        state->SetAnimation(0, animation, loop);
    }
}

inline void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

inline void Burst(engine::ParticleSystem* particles)
{
    if (particles != nullptr) {
        particles->GetGameObject().SetActive(true);
        particles->Play();
    }
}

inline void SetLocalY(engine::Transform& t, float y)
{
    engine::Vector3 at = t.LocalPosition();
    at.y = y;
    t.SetLocalPosition(at);
}

} // namespace SpaceTripControls

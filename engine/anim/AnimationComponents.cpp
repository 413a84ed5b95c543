/*
 * Connects the names used in template data to the C++ component types through the
 * ComponentRegistry.
 */
#include "engine/anim/AnimationComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonBoneFollower.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents()
{
    // The string is the key that templates use, so changing one breaks the templates that name it,
    // even if the class stays the same.
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<ClipAnimation>("ClipAnimation");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<SkeletonBoneFollower>("SkeletonBoneFollower");
}

} // namespace engine

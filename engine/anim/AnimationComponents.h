#pragma once
// Registers the animation components under their template names: "SkeletonAnimation",
// "SkeletonGraphic", "ParticleSystem", "ClipAnimation", "Animator", "SkeletonBoneFollower".

namespace engine {

/// Makes the animation components known to templates; safe to call more than once.
void RegisterAnimationComponents();

} // namespace engine

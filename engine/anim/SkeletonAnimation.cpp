/*
 * Joins a skeleton holder to the component clock: waking initializes the holder without asking for
 * an overwrite, and each tick hands it the elapsed time.
 */
#include "engine/anim/SkeletonAnimation.h"

namespace engine {

Transform& SkeletonAnimation::SkeletonTransform() const { return GetTransform(); }

void SkeletonAnimation::ReadTemplate(TemplateReader& reader, SkeletonAnimation& component)
{
    ReadFields(reader, component, component.AnimationTicker::m_Fields.unscaledTime);
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::AnimationTick(float dt) { TickSkeleton(dt); }

} // namespace engine

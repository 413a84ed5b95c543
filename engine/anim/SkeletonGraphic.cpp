#include "engine/anim/SkeletonGraphic.h"

#include "engine/ui/VertexHelper.h"

#include "engine/anim/AnimationClock.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vertices) { vertices.Clear(); }

Transform& SkeletonGraphic::SkeletonTransform() const { return GetTransform(); }

void SkeletonGraphic::ReadTemplate(TemplateReader& reader, SkeletonGraphic& component)
{
    Graphic::ReadTemplate(reader, component);
    ReadFields(reader, component, component.m_UnscaledTime);
}

void SkeletonGraphic::Awake() { Initialize(false); }

void SkeletonGraphic::OnEnable()
{
    Graphic::OnEnable();
    AnimationClock::Current().Add(*this, *this);
}

void SkeletonGraphic::OnDisable()
{
    AnimationClock::Current().Remove(*this);
    Graphic::OnDisable();
}

void SkeletonGraphic::AnimationTick(float dt) { TickSkeleton(dt); }

} // namespace engine

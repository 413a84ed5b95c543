#include "engine/anim/SkeletonGraphic.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

const Color& SkeletonGraphic::GetColor() const {
    return m_Color;
}

void SkeletonGraphic::SetColor(const Color& color) {
    m_Color = color;
}

bool SkeletonGraphic::RaycastTarget() const {
    return m_RaycastTarget;
}

void SkeletonGraphic::SetRaycastTarget(bool catches) {
    m_RaycastTarget = catches;
}

void SkeletonGraphic::ReadTemplate(TemplateReader& reader, SkeletonGraphic& component) {
    ReadFields(reader, component);
    reader("color", component.m_Color)("raycastTarget", component.m_RaycastTarget);
}

} // namespace engine

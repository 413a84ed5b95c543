#include "engine/anim/SkeletonAnimation.h"

namespace engine {

void SkeletonAnimation::ReadTemplate(TemplateReader& reader, SkeletonAnimation& component) {
    ReadFields(reader, component);
}

} // namespace engine

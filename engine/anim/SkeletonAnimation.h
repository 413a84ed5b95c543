#pragma once
// A skeletal animation drawn in the world.

#include "engine/anim/SkeletonComponent.h"

namespace engine {

/// A skeleton in the scene (see SkeletonComponent for its fields).
class SkeletonAnimation final : public SkeletonComponent {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other) = default;

    static void ReadTemplate(TemplateReader& reader, SkeletonAnimation& component);
};

} // namespace engine

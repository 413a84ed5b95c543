#pragma once
// A skeletal animation drawn in the world.

#include "engine/anim/ClockedComponent.h"
#include "engine/anim/SkeletonHolder.h"

namespace engine {

/// A skeleton in the scene (template fields: see SkeletonHolder).
class SkeletonAnimation final : public ClockedComponent, public SkeletonHolder {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other) = default;

    Transform& SkeletonTransform() const override;

    static void ReadTemplate(TemplateReader& reader, SkeletonAnimation& component);

protected:
    void Awake() override;
    void AnimationTick(float dt) override;
};

} // namespace engine

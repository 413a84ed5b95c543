#pragma once
// A skeletal animation drawn as a UI graphic: it takes taps on its rectangle and greys with the other
// graphics (colour and raycast target are the Graphic's).

#include "engine/anim/AnimationTicker.h"
#include "engine/anim/SkeletonHolder.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A skeleton in a UI canvas. Template fields: those of Graphic ("color", "raycastTarget", "material")
/// and of SkeletonHolder.
class SkeletonGraphic final : public Graphic, public AnimationTicker, public SkeletonHolder {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other) = default;

    Transform& SkeletonTransform() const override;

    static void ReadTemplate(TemplateReader& reader, SkeletonGraphic& component);

protected:
    /// Skeletons have no art yet: nothing is drawn (not the base graphic's white quad).
    void OnPopulateMesh(VertexHelper& vertices) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void AnimationTick(float dt) override;
};

} // namespace engine

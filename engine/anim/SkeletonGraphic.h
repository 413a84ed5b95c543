#pragma once
// A skeletal animation drawn as a UI graphic: it takes taps on its rectangle and greys with the other
// graphics (colour and raycast target are the Graphic's).

#include "engine/anim/AnimationTicker.h"
#include "engine/anim/SkeletonHolder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

/// A skeleton in a UI canvas. Template fields: those of Graphic ("color", "raycastTarget", "material")
/// and of SkeletonHolder.
///
/// It draws its pose: every slot that shows an attachment draws that attachment's sprite at its bone,
/// by the sprite's pivot, one skeleton unit to a canvas unit. The sprite of attachment A on a skeleton
/// whose description is ".../N" in skin S is the shared atlases' "N/S/A", else "N/A"; all of a
/// skeleton's attachments come from one sheet (one of another sheet is left out).
class SkeletonGraphic final : public Graphic, public AnimationTicker, public SkeletonHolder, public SpriteSheetSource {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other) = default;

    Transform& SkeletonTransform() const override;
    const Sprite* SheetSprite() const override;
    std::shared_ptr<const Sprite> UpcomingSheetSprite() const override;

    /// The sprite an attachment of this skeleton draws in its current skin, or null.
    std::shared_ptr<const Sprite> AttachmentSprite(std::string_view attachment) const;

    static void ReadTemplate(TemplateReader& reader, SkeletonGraphic& component);

protected:
    void OnPopulateMesh(VertexHelper& vertices) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void AnimationTick(float dt) override;

private:
    // The sheet of the last mesh built.
    std::shared_ptr<const Sprite> m_Sheet;
};

} // namespace engine

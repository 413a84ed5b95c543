#pragma once
// SceneTextLabel: a text label standing in the scene rather than on a canvas (a count on a board piece,
// a name over a figure), drawn as a 3D label. Its look comes from a font material: the face colour
// ("_FaceColor"), the outline width ("_OutlineWidth", drawn only while the keyword "OUTLINE_ON" is on)
// and the face dilate ("_FaceDilate"). Labels start on a shared font material (the template's
// "material", else the default one); the first change through FontMaterial() gives the label its own
// copy, so changing one label never changes another.

#include "engine/core/ComponentFields.h"
#include "engine/math/Color.h"
#include "engine/ui/TextGraphic.h"

#include "engine/math/Vector2.h"

#include <memory>
#include <optional>

namespace engine {

class Material;

/// A text label in the scene with its own font material settings.
class SceneTextLabel : public TextGraphic {
public:
    SceneTextLabel() = default;
    /// A copy shares the original's font material until it changes its own.
    SceneTextLabel(const SceneTextLabel& other) = default;

    /// The font material shared by labels that have not changed theirs.
    static std::shared_ptr<Material> DefaultFontMaterial();

    /// The material drawn with now (shared until FontMaterial() is called).
    std::shared_ptr<Material> FontSharedMaterial() const;
    /// The label's own copy of its font material, made on first use.
    Material& FontMaterial();
    /// True once the label has its own copy.
    bool HasOwnFontMaterial() const { return m_Runtime.ownsMaterial; }

    Color FaceColor() const;
    void SetFaceColor(const Color& color);
    float OutlineWidth() const;
    void SetOutlineWidth(float width);
    float FaceDilate() const;
    void SetFaceDilate(float dilate);
    /// The outline keyword: without it no outline is drawn, whatever its width.
    bool OutlineEnabled() const;
    void SetOutlineEnabled(bool enabled);

    /// The label's rectangle size in world units (its rectangle's size delta); templates set it with
    /// "size" or the "rect" block.
    Vector2 Size() const;
    void SetSize(const Vector2& size);

    /// A scene label never takes a pointer press or a ray.
    bool Raycast(const Vector2& /*screenPoint*/, const Camera* /*eventCamera*/) const override { return false; }

    /// Adds the outline (while on) and the dilation to the label's layout.
    TextLayoutSettings LayoutSettings(const Rect& box) const override;
    /// Scene labels are sized in world units (a count of 0.5 units): they lay out at this many layout
    /// units per world unit, so that their glyphs are drawn from pictures of a readable size.
    float LayoutScale() const override { return kLayoutUnitsPerUnit; }
    static constexpr float kLayoutUnitsPerUnit = 100.0f;

    /// Template fields: the label fields, "material" (a font material's resource path), "size".
    static void ReadTemplate(TemplateReader& reader, SceneTextLabel& label);

protected:
    void Awake() override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::optional<Vector2> templateSize;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        bool ownsMaterial = false;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

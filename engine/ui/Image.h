#pragma once
// Image: a sprite on a rectangle, simple, nine-sliced, tiled, or filled (a share of it shown,
// horizontally, vertically or radially from an origin), with a tint colour.

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"

#include <memory>

namespace engine {

struct Sprite;

/// How an image spreads its sprite over its rectangle, for the tap test's mapping.
enum class SpriteSpread { Stretched, Sliced, Tiled };

/// Maps a point relative to the rectangle's lower-left corner into the sprite's pixels. `spriteBorder`
/// is in sprite pixels, `adjustedBorder` in the rectangle's units.
Vector2 MapToSpritePixels(Vector2 local, const Vector2& rectSize, const Vector2& spriteSize, SpriteSpread spread,
                          const Vector4& spriteBorder, const Vector4& adjustedBorder);

/// A UI image.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image& other) = default;

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_Fields.sprite; }
    /// Sets the sprite (null clears it).
    void SetSprite(std::shared_ptr<const Sprite> sprite)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.sprite, std::move(sprite));
    }
    Type GetType() const { return m_Fields.type; }
    void SetType(Type type) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.type, type); }
    FillMethod GetFillMethod() const { return m_Fields.fillMethod; }
    void SetFillMethod(FillMethod method) { m_Fields.fillMethod = method; }
    /// Share shown when filled, in [0, 1].
    float FillAmount() const { return m_Fields.fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_Fields.fillClockwise; }
    void SetFillClockwise(bool value) { m_Fields.fillClockwise = value; }
    /// Where the fill starts (0..3 by method: left/bottom/right/top and corners).
    int FillOrigin() const { return m_Fields.fillOrigin; }
    void SetFillOrigin(int origin) { m_Fields.fillOrigin = origin; }
    /// Whether a sliced image draws its centre.
    bool FillCenter() const { return m_Fields.fillCenter; }
    void SetFillCenter(bool value) { m_Fields.fillCenter = value; }
    bool PreserveAspect() const { return m_Fields.preserveAspect; }
    void SetPreserveAspect(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.preserveAspect, value); }
    /// Sprite alpha below which a tap passes through (0 takes every tap, above 1 none).
    float AlphaHitTestMinimumThreshold() const { return m_Fields.alphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float value) { m_Fields.alphaHitThreshold = value; }
    float PixelsPerUnitMultiplier() const { return m_Fields.pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.pixelsPerUnitMultiplier, value);
    }

    /// Sprite pixels per canvas unit (the sprite's pixels per unit over the canvas's reference).
    float PixelsPerUnit() const;
    /// Sizes the rectangle to the sprite's pixel size; nothing without a sized sprite.
    void SetNativeSize() override;

    float MinWidth() const override;
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override;
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }

    /// The area the sprite is drawn in (padding trimmed, aspect kept when asked): x min, y min, x max, y max.
    Vector4 GetDrawingDimensions(bool preserveAspect) const;

    /// Template fields: sprite (name), imageType (Simple, Sliced, Tiled, Filled; "type" names the component), fillMethod (Horizontal,
    /// Vertical, Radial90, Radial180, Radial360), fillAmount, fillClockwise, fillOrigin, fillCenter,
    /// preserveAspect, alphaHitTestMinimumThreshold, pixelsPerUnitMultiplier, and the graphic fields.
    static void ReadTemplate(TemplateReader& reader, Image& image);

    /// True when the sprite's alpha under the screen point reaches the alpha-hit threshold. The pixels
    /// are the sprite's texture's, or those of the picture its texture or its name points at; a sprite
    /// with no pixels anywhere takes the tap, as it draws as its tint. A texture that cannot be read
    /// logs an error and counts as a hit.
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

protected:
    /// Simple: one quad; sliced: nine, the centre only with fill centre; tiled: corners and edges as
    /// sliced, the centre repeated at its own size; filled: horizontal and vertical fills are cut at the
    /// fill amount from their origin, radial fills are cut at the swept angle (a fan from the centre,
    /// edge or corner they turn about).
    void OnPopulateMesh(VertexHelper& vertices) override;
    /// The sprite's border in the image's units, scaled down to fit the pixel-adjusted rectangle.
    Vector4 GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const;

private:
    float BorderSize(int axis) const;
    void GenerateSimple(VertexHelper& vertices, bool preserveAspect) const;
    void GenerateSliced(VertexHelper& vertices) const;
    void GenerateFilled(VertexHelper& vertices) const;
    void GenerateRadial(VertexHelper& vertices, const Vector4& drawing, const Vector4& uv) const;
    void GenerateTiled(VertexHelper& vertices) const;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::shared_ptr<const Sprite> sprite;
        Type type = Type::Simple;
        FillMethod fillMethod = FillMethod::Radial360;
        float fillAmount = 1.0f;
        bool fillClockwise = true;
        int fillOrigin = 0;
        bool fillCenter = true;
        bool preserveAspect = false;
        float alphaHitThreshold = 0.0f;
        float pixelsPerUnitMultiplier = 1.0f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine

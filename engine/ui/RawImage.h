#pragma once
// RawImage: a whole texture (or a part given by a uv rectangle) on a rectangle.

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Texture;

/// A UI element showing a texture.
class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage& other) = default;

    const std::shared_ptr<Texture>& GetTexture() const { return m_Fields.texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_Fields.texture = std::move(texture); }
    /// The part of the texture shown, in uv units.
    const Rect& UvRect() const { return m_Fields.uvRect; }
    void SetUvRect(const Rect& rect) { m_Fields.uvRect = rect; }

    /// Sizes the rectangle to the shown part of the texture in pixels.
    void SetNativeSize() override;

    /// Template fields: texture (name), uvRect [x, y, w, h], and the graphic fields.
    static void ReadTemplate(TemplateReader& reader, RawImage& image);

protected:
    /// One quad over the rectangle showing the uv rectangle.
    void OnPopulateMesh(VertexHelper& vertices) override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::shared_ptr<Texture> texture;
        Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine

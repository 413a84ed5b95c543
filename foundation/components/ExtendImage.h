#pragma once
// An image that fills a nine-sliced sprite by clipping its slices along the fill axis instead of
// stretching it, so the borders keep their shape: the last border is cut away first, then the centre
// shrinks, then the first border is cut.

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

#include <array>

namespace engine {
class TemplateReader;
}

namespace ExtendUI {

/// A filled image that clips its nine slices.
class ExtendImage final : public engine::Image {
public:
    ExtendImage() = default;
    ExtendImage(const ExtendImage& other) = default;

    /// Fill a sliced sprite by clipping it (with a filled type, a horizontal or vertical fill and a
    /// sprite with a border); otherwise the image draws as usual.
    bool m_SlicedClipMode = false;

    /// Template fields: slicedClipMode, and those of Image.
    static void ReadTemplate(engine::TemplateReader& reader, ExtendImage& image);

protected:
    void OnPopulateMesh(engine::VertexHelper& vertices) override;

private:
    /// Corner lines of the slices: positions and texture coordinates, x and y per point.
    std::array<engine::Vector2, 4> s_VertScratch{};
    std::array<engine::Vector2, 4> s_UVScratch{};
};

} // namespace ExtendUI

/*
 * Draws a filled nine-sliced sprite by cutting its slice lines at the fill amount and emitting one
 * quad per remaining slice. Images that do not meet the conditions go to the base class unchanged.
 * The slice geometry comes from MeshEffectMath; this class gathers the inputs and writes the
 * vertices.
 */
#include "foundation/components/ExtendImage.h"

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "foundation/components/MeshEffectMath.h"

namespace ExtendUI {

void ExtendImage::OnPopulateMesh(engine::VertexHelper& vertices)
{
    const std::shared_ptr<const engine::Sprite>& sprite = GetSprite();
    // The null test must stay ahead of the border test, which reads through the sprite. Without a
    // border there are no slices to keep in shape.
    const bool clip = GetType() == Type::Filled && m_SlicedClipMode &&
                      (GetFillMethod() == FillMethod::Horizontal || GetFillMethod() == FillMethod::Vertical) &&
                      sprite != nullptr && sprite->border.SqrMagnitude() > 0.0f;
    if (!clip) {
        engine::Image::OnPopulateMesh(vertices);
        return;
    }

    const float ppu = PixelsPerUnit();
    const engine::RectTransform* rect = GetRectTransform();
    const engine::Vector2 elementSize = rect != nullptr ? rect->GetRect().Size() : engine::Vector2();
    // Padding and border are divided by the pixels per unit to match the rectangle's units: a
    // border of 20 at 2 pixels per unit is 10 wide.
    MeshEffectMath::SliceLines lines =
        MeshEffectMath::ComputeSliceLines(sprite->OuterUV(), sprite->InnerUV(), sprite->padding / ppu,
                                          sprite->border / ppu, GetPixelAdjustedRect(), elementSize);
    // The fill always grows from the left or the bottom: the image's fill origin is not consulted.
    MeshEffectMath::ClipByFill(lines, GetFillMethod() == FillMethod::Horizontal ? 0 : 1, FillAmount());
    // The lines are stored by axis first; the scratch arrays hold them by point, x and y together.
    for (int k = 0; k < 4; ++k) {
        s_VertScratch[k] = {lines.position[0][k], lines.position[1][k]};
        s_UVScratch[k] = {lines.uv[0][k], lines.uv[1][k]};
    }

    vertices.Clear();
    const engine::Color32 colour(GetColor());
    for (const MeshEffectMath::SliceQuad& quad : MeshEffectMath::SliceQuads(lines, FillCenter())) {
        // Indices count from the vertices already added, so the second quad uses 4, 5, 6 and 6, 7,
        // 4.
        const int start = vertices.CurrentVertCount();
        vertices.AddVert({quad.positionMin.x, quad.positionMin.y, 0.0f}, colour,
                         {quad.uvMin.x, quad.uvMin.y, 0.0f, 0.0f});
        vertices.AddVert({quad.positionMin.x, quad.positionMax.y, 0.0f}, colour,
                         {quad.uvMin.x, quad.uvMax.y, 0.0f, 0.0f});
        vertices.AddVert({quad.positionMax.x, quad.positionMax.y, 0.0f}, colour,
                         {quad.uvMax.x, quad.uvMax.y, 0.0f, 0.0f});
        vertices.AddVert({quad.positionMax.x, quad.positionMin.y, 0.0f}, colour,
                         {quad.uvMax.x, quad.uvMin.y, 0.0f, 0.0f});
        // Both triangles run round the quad in the same direction and share the diagonal from the
        // first to the third corner.
        vertices.AddTriangle(start, start + 1, start + 2);
        vertices.AddTriangle(start + 2, start + 3, start);
    }
}

void ExtendImage::ReadTemplate(engine::TemplateReader& reader, ExtendImage& image)
{
    // The base fields are read first; slicedClipMode comes on top of them.
    engine::Image::ReadTemplate(reader, image);
    reader("slicedClipMode", image.m_SlicedClipMode);
}

} // namespace ExtendUI

/*
 * Shows a texture as a single quad whose corners pair the pixel-adjusted rectangle with the uv
 * rectangle. That uv rectangle also scales the native size.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <cmath>

namespace engine {

void RawImage::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || m_Fields.texture == nullptr || m_Fields.texture->Width() <= 0 ||
        m_Fields.texture->Height() <= 0) {
        return;
    }
    // With both anchors on one point the parent adds nothing, so the size delta below is the whole
    // size.
    rect->SetAnchorMax(rect->AnchorMin());
    // A texture 256 wide with a uv width of 0.5 gives 128.
    rect->SetSizeDelta({std::round(static_cast<float>(m_Fields.texture->Width()) * m_Fields.uvRect.width),
                        std::round(static_cast<float>(m_Fields.texture->Height()) * m_Fields.uvRect.height)});
}

void RawImage::OnPopulateMesh(VertexHelper& vertices)
{
    vertices.Clear();
    const Rect r = GetPixelAdjustedRect();
    const Rect& uv = m_Fields.uvRect;
    const Color32 colour(GetColor());
    // Corners go lower left, upper left, upper right, lower right; the two triangles share the
    // diagonal from 0 to 2.
    vertices.AddVert({r.XMin(), r.YMin(), 0.0f}, colour, {uv.XMin(), uv.YMin(), 0, 0});
    vertices.AddVert({r.XMin(), r.YMax(), 0.0f}, colour, {uv.XMin(), uv.YMax(), 0, 0});
    vertices.AddVert({r.XMax(), r.YMax(), 0.0f}, colour, {uv.XMax(), uv.YMax(), 0, 0});
    vertices.AddVert({r.XMax(), r.YMin(), 0.0f}, colour, {uv.XMax(), uv.YMin(), 0, 0});
    vertices.AddTriangle(0, 1, 2);
    vertices.AddTriangle(2, 3, 0);
}

void RawImage::ReadTemplate(TemplateReader& reader, RawImage& image)
{
    Graphic::ReadTemplate(reader, image);
    // A missing key keeps the current texture, while an empty name clears it.
    if (reader.Has("texture")) {
        std::string name;
        reader("texture", name);
        image.m_Fields.texture = name.empty() ? nullptr : std::make_shared<Texture>(name);
    }
    reader("uvRect", image.m_Fields.uvRect);
}

} // namespace engine

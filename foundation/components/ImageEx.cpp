/*
 * Mirrors an image by rewriting its finished mesh: the base image builds the vertices, then each
 * one is reflected about the centre of the rectangle. The flip setters store a flag and mark the
 * vertices dirty, so a change shows once the mesh is built again.
 */
#include "foundation/components/ImageEx.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "foundation/components/MeshEffectMath.h"

void ImageEx::FlipHorizontal(bool flip)
{
    flipHor = flip;
    SetVerticesDirty();
}

void ImageEx::FlipVertical(bool flip)
{
    flipVer = flip;
    SetVerticesDirty();
}

void ImageEx::OnPopulateMesh(engine::VertexHelper& vertices)
{
    engine::Image::OnPopulateMesh(vertices);
    const engine::RectTransform* rect = GetRectTransform();
    if ((!flipHor && !flipVer) || rect == nullptr) {
        return;
    }
    const engine::Rect bounds = rect->GetRect();
    for (int i = 0; i < vertices.CurrentVertCount(); ++i) {
        engine::UIVertex vertex = vertices.PopulateUIVertex(i);
        // Texture coordinates stay with their vertices, so moving the positions alone turns the
        // picture over.
        vertex.position = MeshEffectMath::Mirror(vertex.position, bounds, flipHor, flipVer);
        vertices.SetUIVertex(vertex, i);
    }
}

void ImageEx::ReadTemplate(engine::TemplateReader& reader, ImageEx& image)
{
    engine::Image::ReadTemplate(reader, image);
    reader("flipHor", image.flipHor)("flipVer", image.flipVer);
}

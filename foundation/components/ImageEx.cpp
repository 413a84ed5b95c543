#include "foundation/components/ImageEx.h"

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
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
        vertex.position = MeshEffectMath::Mirror(vertex.position, bounds, flipHor, flipVer);
        vertices.SetUIVertex(vertex, i);
    }
}

bool ImageEx::IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const
{
    const float threshold = AlphaHitTestMinimumThreshold();
    if (threshold <= 0.0f) {
        return true;
    }
    if (threshold > 1.0f) {
        return false;
    }
    const std::shared_ptr<const engine::Sprite>& sprite = GetSprite();
    if (sprite == nullptr) {
        return true;
    }
    const engine::RectTransform* rect = GetRectTransform();
    engine::Vector2 local;
    if (rect == nullptr ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local)) {
        return false;
    }

    engine::Rect r = GetPixelAdjustedRect();
    const engine::Vector2 pivot = rect->Pivot();
    const auto* texture = dynamic_cast<const engine::Texture2D*>(sprite->texture.get());
    if (PreserveAspect() && texture != nullptr && texture->Height() > 0) {
        r = r.FittedToAspect(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()), pivot);
    }
    local.x += pivot.x * r.width;
    local.y += pivot.y * r.height;

    MeshEffectMath::SpriteSpread spread = MeshEffectMath::SpriteSpread::Stretched;
    if (GetType() == Type::Sliced) {
        spread = MeshEffectMath::SpriteSpread::Sliced;
    } else if (GetType() == Type::Tiled) {
        spread = MeshEffectMath::SpriteSpread::Tiled;
    }
    const engine::Vector4 adjusted =
        MeshEffectMath::AdjustBorders(sprite->border / PixelsPerUnit(), r, rect->GetRect().Size());
    const engine::Vector2 pixel =
        MeshEffectMath::MapToSpritePixels(local, r.Size(), sprite->rect.Size(), spread, sprite->border, adjusted);

    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        engine::Log::Error("ImageEx: the alpha tap test of \"" + sprite->name +
                           "\" cannot read its texture: it has none");
        return true;
    }
    const float u = (sprite->rect.x + pixel.x) / static_cast<float>(texture->Width());
    const float v = (sprite->rect.y + pixel.y) / static_cast<float>(texture->Height());
    const std::optional<engine::Color> colour = texture->GetPixelBilinear(u, v);
    if (!colour) {
        engine::Log::Error("ImageEx: the alpha tap test of \"" + sprite->name + "\" cannot read its texture \"" +
                           texture->Name() + "\": it is not readable");
        return true;
    }
    return colour->a >= threshold;
}

void ImageEx::ReadTemplate(engine::TemplateReader& reader, ImageEx& image)
{
    engine::Image::ReadTemplate(reader, image);
    reader("flipHor", image.flipHor)("flipVer", image.flipVer);
}

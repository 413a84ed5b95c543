#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) { m_FillAmount = Mathf::Clamp01(amount); }

float Image::PixelsPerUnit() const
{
    const float spritePixelsPerUnit = m_Sprite != nullptr && m_Sprite->pixelsPerUnit > 0.0f ? m_Sprite->pixelsPerUnit : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas != nullptr && canvas->ReferencePixelsPerUnit() > 0.0f ? canvas->ReferencePixelsPerUnit() : 100.0f;
    return spritePixelsPerUnit / reference * m_PixelsPerUnitMultiplier;
}

void Image::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || m_Sprite == nullptr || m_Sprite->rect.width <= 0.0f || m_Sprite->rect.height <= 0.0f) {
        return;
    }
    const float ppu = PixelsPerUnit();
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(m_Sprite->rect.Size() / ppu);
}

float Image::BorderSize(int axis) const
{
    if (m_Sprite == nullptr) {
        return 0.0f;
    }
    const float border = axis == 0 ? m_Sprite->border.x + m_Sprite->border.z : m_Sprite->border.y + m_Sprite->border.w;
    return border / PixelsPerUnit();
}

float Image::MinWidth() const { return m_Type == Type::Sliced || m_Type == Type::Tiled ? BorderSize(0) : 0.0f; }

float Image::MinHeight() const { return m_Type == Type::Sliced || m_Type == Type::Tiled ? BorderSize(1) : 0.0f; }

float Image::PreferredWidth() const
{
    if (m_Sprite == nullptr) {
        return 0.0f;
    }
    return m_Type == Type::Sliced || m_Type == Type::Tiled ? BorderSize(0) : m_Sprite->rect.width / PixelsPerUnit();
}

float Image::PreferredHeight() const
{
    if (m_Sprite == nullptr) {
        return 0.0f;
    }
    return m_Type == Type::Sliced || m_Type == Type::Tiled ? BorderSize(1) : m_Sprite->rect.height / PixelsPerUnit();
}

void Image::ReadTemplate(TemplateReader& reader, Image& image)
{
    Graphic::ReadTemplate(reader, image);
    if (reader.Has("sprite")) {
        std::string name;
        reader("sprite", name);
        image.m_Sprite = Sprites::Named(name);
    }
    ReadEnumField<Type>(reader, "imageType", image.m_Type,
                        {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Tiled", Type::Tiled}, {"Filled", Type::Filled}});
    ReadEnumField<FillMethod>(reader, "fillMethod", image.m_FillMethod,
                              {{"Horizontal", FillMethod::Horizontal},
                               {"Vertical", FillMethod::Vertical},
                               {"Radial90", FillMethod::Radial90},
                               {"Radial180", FillMethod::Radial180},
                               {"Radial360", FillMethod::Radial360}});
    reader("fillAmount", image.m_FillAmount)("fillClockwise", image.m_FillClockwise)("fillOrigin", image.m_FillOrigin);
    reader("fillCenter", image.m_FillCenter)("preserveAspect", image.m_PreserveAspect);
    reader("alphaHitTestMinimumThreshold", image.m_AlphaHitThreshold)("pixelsPerUnitMultiplier", image.m_PixelsPerUnitMultiplier);
    image.m_FillAmount = Mathf::Clamp01(image.m_FillAmount);
}

} // namespace engine

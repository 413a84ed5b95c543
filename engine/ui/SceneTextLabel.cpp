/*
 * Keeps a scene label's look in a font material and feeds that material's outline and dilation
 * into the text layout. Getters read whichever material is current, while setters go through
 * FontMaterial(), which clones the shared material on the first change. A size given by a template
 * is held in the fields until Awake applies it to the rectangle.
 */
#include "engine/ui/SceneTextLabel.h"

#include "engine/render/Material.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kFaceColor = "_FaceColor";
constexpr std::string_view kOutlineWidth = "_OutlineWidth";
constexpr std::string_view kFaceDilate = "_FaceDilate";
constexpr std::string_view kOutlineKeyword = "OUTLINE_ON";

} // namespace

std::shared_ptr<Material> SceneTextLabel::DefaultFontMaterial()
{
    // Built on the first call and then kept, so labels without a material of their own all get
    // this same object.
    static const std::shared_ptr<Material> material = [] {
        auto made = std::make_shared<Material>(Shader::Find("UI/Default Font"));
        made->SetName("SceneTextDefault");
        made->SetColor(kFaceColor, Color::White());
        made->SetFloat(kOutlineWidth, 0.0f);
        made->SetFloat(kFaceDilate, 0.0f);
        return made;
    }();
    return material;
}

std::shared_ptr<Material> SceneTextLabel::FontSharedMaterial() const
{
    return GetMaterial() != nullptr ? GetMaterial() : DefaultFontMaterial();
}

Material& SceneTextLabel::FontMaterial()
{
    // The flag is runtime state that a copied label starts without, so a copy clones before its
    // own first change even if the original had already done so.
    if (!m_Runtime.ownsMaterial) {
        auto own = std::make_shared<Material>(*FontSharedMaterial());
        SetMaterial(own);
        m_Runtime.ownsMaterial = true;
    }
    return *GetMaterial();
}

Color SceneTextLabel::FaceColor() const
{
    const std::shared_ptr<Material> material = FontSharedMaterial();
    return material->Properties().HasColor(kFaceColor) ? material->GetColor(kFaceColor) : Color::White();
}

void SceneTextLabel::SetFaceColor(const Color& color) { FontMaterial().SetColor(kFaceColor, color); }

float SceneTextLabel::OutlineWidth() const { return FontSharedMaterial()->GetFloat(kOutlineWidth); }

void SceneTextLabel::SetOutlineWidth(float width) { FontMaterial().SetFloat(kOutlineWidth, width); }

float SceneTextLabel::FaceDilate() const { return FontSharedMaterial()->GetFloat(kFaceDilate); }

void SceneTextLabel::SetFaceDilate(float dilate) { FontMaterial().SetFloat(kFaceDilate, dilate); }

bool SceneTextLabel::OutlineEnabled() const { return FontSharedMaterial()->IsKeywordEnabled(kOutlineKeyword); }

void SceneTextLabel::SetOutlineEnabled(bool enabled)
{
    if (enabled) {
        FontMaterial().EnableKeyword(kOutlineKeyword);
    } else {
        // Switching off an outline that is already off still gives the label its own material,
        // because FontMaterial() clones on first use.
        FontMaterial().DisableKeyword(kOutlineKeyword);
    }
}

TextLayoutSettings SceneTextLabel::LayoutSettings(const Rect& box) const
{
    TextLayoutSettings settings = TextGraphic::LayoutSettings(box);
    const float size = FontSize();
    // With the keyword off the width counts as 0, so a stored width adds nothing to the layout.
    const float outline = OutlineEnabled() ? OutlineWidth() : 0.0f;
    // Width 0.25 at font size 4 gives 0.25 x 4 x 0.2 x 64 = 12.8, rounded to 13.
    settings.style.outline64 = std::max(0, static_cast<int>(std::lround(outline * size * 0.2f * 64.0f)));
    settings.style.dilate64 = std::max(0, static_cast<int>(std::lround(FaceDilate() * size * 0.1f * 64.0f)));
    return settings;
}

Vector2 SceneTextLabel::Size() const
{
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->SizeDelta() : Vector2();
}

void SceneTextLabel::SetSize(const Vector2& size)
{
    if (RectTransform* rect = GetRectTransform()) {
        rect->SetSizeDelta(size);
    }
}

void SceneTextLabel::Awake()
{
    TextGraphic::Awake();
    // Without a template size the rectangle keeps the size it already has.
    if (m_Fields.templateSize) {
        SetSize(*m_Fields.templateSize);
    }
}

void SceneTextLabel::ReadTemplate(TemplateReader& reader, SceneTextLabel& label)
{
    TextGraphic::ReadTemplate(reader, label);
    // The material counts as shared again after a template is read, so the next change clones it.
    label.m_Runtime.ownsMaterial = false;
    // An absent size leaves the optional as it was, rather than storing a zero size that Awake
    // would apply.
    if (reader.Has("size")) {
        Vector2 size;
        reader("size", size);
        label.m_Fields.templateSize = size;
    }
}

} // namespace engine

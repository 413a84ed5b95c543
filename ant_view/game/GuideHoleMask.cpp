/*
 * Supplies the pieces of a darkened layer with one clear window. A caller makes the root with its
 * fade group, loads the shader, builds a material from the hole's centre and half size, adds the
 * image that draws it, and fades the group in. Only the shader is kept between calls; the rest
 * belongs to the caller's mask.
 */
#include "ant_view/game/GuideHoleMask.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GuideHoleMask {

namespace {

// Anchors in opposite corners with a zero size delta make the rectangle follow its parent's size.
void Stretch(engine::RectTransform& rect)
{
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

} // namespace

std::shared_ptr<const engine::Shader> LoadShader(const std::string& warning)
{
    static std::shared_ptr<const engine::Shader> shader;
    // Only a success is kept: after a failure each call tries again and warns again.
    if (shader == nullptr) {
        shader = engine::Shader::Load(ShaderPath);
    }
    if (shader == nullptr) {
        engine::Log::Warning(warning);
    }
    return shader;
}

engine::GameObject& CreateRoot(const std::string& name, engine::RectTransform& hud, bool blocksRaycasts,
                               engine::FadeGroup*& fadeGroup)
{
    engine::RectTransform& rect = engine::RectTransform::CreateObject(name, &hud.GetGameObject());
    Stretch(rect);
    engine::GameObject& root = rect.GetGameObject();
    // The group belongs to the root object, so the pointer handed back is good only as long as the
    // root lives.
    fadeGroup = &root.AddComponent<engine::FadeGroup>();
    fadeGroup->SetBlocksRaycasts(blocksRaycasts);
    return root;
}

std::shared_ptr<engine::Material> CreateMaterial(const std::shared_ptr<const engine::Shader>& shader,
                                                 const engine::Vector2& holeCenter, const engine::Vector2& holeHalfSize,
                                                 float cornerRadius)
{
    auto material = std::make_shared<engine::Material>(shader);
    material->SetColor("_Color", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    material->SetVector("_HoleCenter", engine::Vector4(holeCenter.x, holeCenter.y, 0.0f, 0.0f));
    // Half extents: 58 by 40 clears a window of 116 by 80.
    material->SetVector("_HoleHalfSize", engine::Vector4(holeHalfSize.x, holeHalfSize.y, 0.0f, 0.0f));
    material->SetFloat("_CornerRadius", cornerRadius);
    material->SetFloat("_Softness", 2.0f);
    return material;
}

engine::Image& AddHoleImage(engine::GameObject& mask, std::shared_ptr<engine::Material> material, bool raycastTarget)
{
    engine::RectTransform& rect = engine::RectTransform::CreateObject("GuideHole", &mask);
    Stretch(rect);
    engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.SetMaterial(std::move(material));
    // The image spans the hole too, so true makes it catch taps there as well.
    image.SetRaycastTarget(raycastTarget);
    return image;
}

engine::TweenHandle FadeIn(engine::FadeGroup* fadeGroup)
{
    if (fadeGroup == nullptr) {
        return {};
    }
    // Set at once, so the mask does not flash at full strength before the tween's first step.
    fadeGroup->SetAlpha(0.0f);
    return engine::Tweens::Fade(*fadeGroup, 1.0f, 0.3f);
}

} // namespace GuideHoleMask

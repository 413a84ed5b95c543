// The name styles of ranking lists and the child list of the screen helpers.

#include "foundation/tools/UITools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"

namespace UITools {

namespace {

// Serves as the template: SetFlowMaterial gives texts copies of it, so one text's glow or speed
// does not reach another.
std::shared_ptr<engine::Material> s_FollowLight;

/// A new copy of the name material for one text; nothing when the material is missing.
void SetFlowMaterial(engine::Label& text)
{
    if (const auto source = m_UI_FollowLight()) {
        text.SetMaterial(std::make_shared<engine::Material>(*source));
    }
}

} // namespace

std::shared_ptr<engine::Material> m_UI_FollowLight()
{
    // A failed load leaves this null, so the next call tries again.
    if (!s_FollowLight) {
        s_FollowLight = engine::Material::Load("Materials/M_UserName");
    }
    return s_FollowLight;
}

void AddTextFlowEffect(engine::Label* text)
{
    if (text == nullptr) {
        return;
    }
    text->SetColor(engine::Color(engine::Color32(255, 210, 0, 255)));
    // An outline already present is only switched on and keeps its own colour and distance.
    // UserNameDefaultEffect disables it instead of removing it, so switching styles back and forth
    // adds no second one.
    if (auto* outline = text->GetGameObject().GetComponent<engine::Outline>()) {
        outline->SetEnabled(true);
    } else {
        auto& added = text->GetGameObject().AddComponent<engine::Outline>();
        added.SetEffectColor(engine::Color(0.44f, 0.16f, 0.03f, 1.0f));
        added.SetEffectDistance(engine::Vector2(2.0f, 3.0f));
    }
    SetFlowMaterial(*text);
}

void AddTextFlowEffect(engine::Label* text, const engine::Color& flowColor, float Speed)
{
    if (text == nullptr) {
        return;
    }
    // The copy must be set before the material is fetched below, or the glow and speed would go to
    // the material being replaced.
    SetFlowMaterial(*text);
    const auto& material = text->GetMaterial();
    if (!material) {
        return;
    }
    // White stands for "keep the material's own glow", so a white glow cannot be requested through
    // this parameter.
    if (!(flowColor == engine::Color::White())) {
        material->SetColor("_GlowColor", flowColor);
    }
    // The speed travels in the x component; the other three are 0.
    material->SetVector("_MaskAnime", engine::Vector4(Speed, 0.0f, 0.0f, 0.0f));
}

void UserNameDefaultEffect(engine::Label* text)
{
    // These fractions are the bytes 74, 50 and 21 divided by 255. A null text is caught by the
    // overload called here.
    UserNameDefaultEffect(text, engine::Color(0.2901961f, 0.19607843f, 0.08235294f, 1.0f));
}

void UserNameDefaultEffect(engine::Label* text, const engine::Color& textColor)
{
    if (text == nullptr) {
        return;
    }
    text->SetColor(textColor);
    if (auto* outline = text->GetGameObject().GetComponent<engine::Outline>()) {
        outline->SetEnabled(false);
    }
    // Null selects the default material and drops this text's hold on its flow copy.
    text->SetMaterial(nullptr);
}

std::vector<engine::GameObject*> GetPartAll(const engine::Transform& transform)
{
    return transform.GetGameObject().Children();
}

} // namespace UITools

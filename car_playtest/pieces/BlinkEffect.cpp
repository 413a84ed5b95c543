/*
 * Start takes the material and its colour, SetBlinkOpen sets the flag, and Update writes the pulse
 * while the flag is set.
 */
#include "car_playtest/pieces/BlinkEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ComponentRegistry.h"

void BlinkEffect::ReadTemplate(engine::TemplateReader& reader, BlinkEffect& effect)
{
    reader("flashColor", effect.flashColor)("flashSpeed", effect.flashSpeed);
}

void BlinkEffect::Start()
{
    if (engine::Renderer* renderer = GetGameObject().GetComponentInChildren<engine::Renderer>(false)) {
        material = renderer->GetMaterial();
        if (material) {
            originalColor = material->GetColor();
        }
    }
}

void BlinkEffect::SetBlinkOpen(bool open)
{
    _effectOpen = open;
    if (!open && material) {
        material->SetColor(originalColor);
    }
}

void BlinkEffect::Update()
{
    if (!_effectOpen || !material) {
        return;
    }
    // With flashSpeed 1, k climbs from 0 to 1 in one second and falls back in the next. The clock
    // is shared, so effects of equal speed pulse in step whenever they were opened.
    const float k = engine::Mathf::PingPong(static_cast<float>(engine::Time::TimeSinceStartup()) * flashSpeed, 1.0f);
    material->SetColor(originalColor + (flashColor - originalColor) * k);
}

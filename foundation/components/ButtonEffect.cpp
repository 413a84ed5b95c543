/*
 * Gives press feedback by overwriting the colour of the graphics under the button: grey on press,
 * opaque white on release. Both handlers go through Tint, which stores no earlier colour, so a
 * child with a colour of its own comes out white after a release.
 */
#include "foundation/components/ButtonEffect.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichLabel.h"

namespace {

void Tint(engine::GameObject& object, const engine::Color& color)
{
    for (engine::Image* image : object.GetComponentsInChildren<engine::Image>()) {
        image->SetColor(color);
    }
    for (engine::RichLabel* label : object.GetComponentsInChildren<engine::RichLabel>()) {
        label->SetColor(color);
    }
    for (engine::SkeletonGraphic* skeleton : object.GetComponentsInChildren<engine::SkeletonGraphic>()) {
        skeleton->SetColor(color);
    }
}

} // namespace

void ButtonEffect::ReadTemplate(engine::TemplateReader& reader, ButtonEffect& effect)
{
    reader("disable", effect.disable);
}

void ButtonEffect::OnPointerDown(engine::PointerEventData& /*data*/)
{
    // Each handler reads the flag for itself, so a change made during a press already applies to
    // its release.
    if (!disable) {
        Tint(GetGameObject(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
}

void ButtonEffect::OnPointerUp(engine::PointerEventData& /*data*/)
{
    if (!disable) {
        Tint(GetGameObject(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

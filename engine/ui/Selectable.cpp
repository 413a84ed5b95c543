/*
 * Tracks a control's left-button press and picks the graphic that stands for it. A press starts
 * only while the control is interactable, but a left release or disabling ends it in any state.
 * The target graphic comes either from a template path, resolved in Awake, or from code, and
 * setting it in code drops the path.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    return m_Fields.interactable && FadeGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* graphic = m_Fields.targetGraphic.ref.Get()) {
        return graphic;
    }
    // A path that found nothing yields null here, not the object's own graphic; the fallback is
    // for controls given no path.
    return m_Fields.targetGraphic.path.empty() ? GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_Fields.targetGraphic.ref = Ref<Graphic>(graphic);
    m_Fields.targetGraphic.path.clear();
}

void Selectable::OnPointerDown(PointerEventData& data)
{
    if (data.button == PointerButton::Left && IsInteractable()) {
        m_Runtime.pressed = true;
    }
}

void Selectable::OnPointerUp(PointerEventData& data)
{
    // No interactable test here: a control switched off mid-press must still let go.
    if (data.button == PointerButton::Left) {
        m_Runtime.pressed = false;
    }
}

void Selectable::Awake()
{
    if (!m_Fields.targetGraphic.path.empty()) {
        m_Fields.targetGraphic.ref = ResolveComponentPath<Graphic>(*this, m_Fields.targetGraphic.path, "graphic");
    }
}

void Selectable::OnDisable() { m_Runtime.pressed = false; }

void Selectable::ReadTemplate(TemplateReader& reader, Selectable& selectable)
{
    reader("interactable", selectable.m_Fields.interactable)("targetGraphic", selectable.m_Fields.targetGraphic.path);
    ReadEnumField<Transition>(reader, "transition", selectable.m_Fields.transition,
                              {{"None", Transition::None},
                               {"ColorTint", Transition::ColorTint},
                               {"SpriteSwap", Transition::SpriteSwap},
                               {"Animation", Transition::Animation}});
}

} // namespace engine

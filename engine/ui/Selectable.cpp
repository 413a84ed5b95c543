#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : Component(other),
      m_Interactable(other.m_Interactable),
      m_Transition(other.m_Transition),
      m_TargetGraphicPath(other.m_TargetGraphicPath),
      // A path binds again in the copy's Awake; a graphic set by code stays as it was.
      m_TargetGraphic(other.m_TargetGraphicPath.empty() ? other.m_TargetGraphic : Ref<Graphic>())
{}

bool Selectable::IsInteractable() const { return m_Interactable && FadeGroup::AllowsInteraction(GetGameObject()); }

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* graphic = m_TargetGraphic.Get()) {
        return graphic;
    }
    return m_TargetGraphicPath.empty() ? GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_TargetGraphic = Ref<Graphic>(graphic);
    m_TargetGraphicPath.clear();
}

void Selectable::OnPointerDown(PointerEventData& data)
{
    if (data.button == PointerButton::Left && IsInteractable()) {
        m_Pressed = true;
    }
}

void Selectable::OnPointerUp(PointerEventData& data)
{
    if (data.button == PointerButton::Left) {
        m_Pressed = false;
    }
}

void Selectable::Awake()
{
    if (!m_TargetGraphicPath.empty()) {
        m_TargetGraphic = ResolveComponentPath<Graphic>(*this, m_TargetGraphicPath, "graphic");
    }
}

void Selectable::OnDisable() { m_Pressed = false; }

void Selectable::ReadTemplate(TemplateReader& reader, Selectable& selectable)
{
    reader("interactable", selectable.m_Interactable)("targetGraphic", selectable.m_TargetGraphicPath);
    ReadEnumField<Transition>(reader, "transition", selectable.m_Transition,
                              {{"None", Transition::None},
                               {"ColorTint", Transition::ColorTint},
                               {"SpriteSwap", Transition::SpriteSwap},
                               {"Animation", Transition::Animation}});
}

} // namespace engine

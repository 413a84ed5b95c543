#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      m_IsOn(other.m_IsOn),
      m_GroupPath(other.m_GroupPath),
      m_Group(other.m_GroupPath.empty() ? other.m_Group : Ref<ToggleGroup>()),
      m_GraphicPath(other.m_GraphicPath),
      m_Graphic(other.m_GraphicPath.empty() ? other.m_Graphic : Ref<Graphic>())
{}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = m_Group.Get(); old != nullptr && IsActiveAndEnabled()) {
        old->UnregisterToggle(*this);
    }
    m_Group = Ref<ToggleGroup>(group);
    m_GroupPath.clear();
    if (group != nullptr && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (m_IsOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_Graphic = Ref<Graphic>(graphic);
    m_GraphicPath.clear();
    ShowState();
}

void Toggle::Set(bool value, bool notify)
{
    if (m_IsOn == value) {
        return;
    }
    m_IsOn = value;
    ToggleGroup* group = m_Group.Get();
    if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Turning the last one off is refused when the group needs one on; the listeners still hear "on".
        if (m_IsOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            m_IsOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowState();
    if (notify) {
        m_OnValueChanged.Invoke(m_IsOn);
    }
}

void Toggle::ShowState()
{
    if (Graphic* graphic = m_Graphic.Get()) {
        graphic->SetCanvasRendererAlpha(m_IsOn ? 1.0f : 0.0f);
    }
}

void Toggle::OnPointerClick(PointerEventData& data)
{
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!m_IsOn);
}

void Toggle::Awake()
{
    Selectable::Awake();
    if (!m_GroupPath.empty()) {
        m_Group = ResolveComponentPath<ToggleGroup>(*this, m_GroupPath, "toggle group");
    }
    if (!m_GraphicPath.empty()) {
        m_Graphic = ResolveComponentPath<Graphic>(*this, m_GraphicPath, "graphic");
    }
    ShowState();
}

void Toggle::OnEnable()
{
    if (ToggleGroup* group = m_Group.Get()) {
        group->RegisterToggle(*this);
        if (m_IsOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this);
        }
    }
    ShowState();
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    if (ToggleGroup* group = m_Group.Get()) {
        group->UnregisterToggle(*this);
    }
}

void Toggle::ReadTemplate(TemplateReader& reader, Toggle& toggle)
{
    Selectable::ReadTemplate(reader, toggle);
    reader("isOn", toggle.m_IsOn)("group", toggle.m_GroupPath)("graphic", toggle.m_GraphicPath);
}

} // namespace engine

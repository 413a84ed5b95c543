/*
 * Keeps an on/off state in step with its check mark, its listeners and its group. Awake turns
 * template paths into references, and enabling or disabling joins or leaves the group. Clicks, the
 * public setters and the group itself change the state through Set, which settles the group's rule
 * first, then updates the graphic and tells the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = m_Fields.group.ref.Get(); old != nullptr && IsActiveAndEnabled()) {
        old->UnregisterToggle(*this);
    }
    m_Fields.group.ref = Ref<ToggleGroup>(group);
    // The path is dropped so that a later Awake does not resolve it over the group given here.
    m_Fields.group.path.clear();
    if (group != nullptr && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (m_Fields.isOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_Fields.graphic.ref = Ref<Graphic>(graphic);
    m_Fields.graphic.path.clear();
    ShowState();
}

void Toggle::Set(bool value, bool notify)
{
    if (m_Fields.isOn == value) {
        return;
    }
    // Stored before the group is consulted. AnyTogglesOn has to count the new value, and the
    // toggles that NotifyToggleOn turns off have to find this one already on, or the last-one rule
    // would turn them on again.
    m_Fields.isOn = value;
    ToggleGroup* group = m_Fields.group.ref.Get();
    if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Turning the last one off is refused when the group needs one on; the listeners still hear "on".
        if (m_Fields.isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            m_Fields.isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowState();
    if (notify) {
        m_Runtime.onValueChanged.Invoke(m_Fields.isOn);
    }
}

void Toggle::ShowState()
{
    if (Graphic* graphic = m_Fields.graphic.ref.Get()) {
        graphic->SetCanvasRendererAlpha(m_Fields.isOn ? 1.0f : 0.0f);
    }
}

void Toggle::OnPointerClick(PointerEventData& data)
{
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!m_Fields.isOn);
}

void Toggle::Awake()
{
    Selectable::Awake();
    // An empty path leaves a reference set from code as it is.
    if (!m_Fields.group.path.empty()) {
        m_Fields.group.ref = ResolveComponentPath<ToggleGroup>(*this, m_Fields.group.path, "toggle group");
    }
    if (!m_Fields.graphic.path.empty()) {
        m_Fields.graphic.ref = ResolveComponentPath<Graphic>(*this, m_Fields.graphic.path, "graphic");
    }
    ShowState();
}

void Toggle::OnEnable()
{
    if (ToggleGroup* group = m_Fields.group.ref.Get()) {
        group->RegisterToggle(*this);
        // A toggle enabled while on takes over: the group turns off whichever other toggle was on.
        if (m_Fields.isOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this);
        }
    }
    ShowState();
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    if (ToggleGroup* group = m_Fields.group.ref.Get()) {
        group->UnregisterToggle(*this);
    }
}

void Toggle::ReadTemplate(TemplateReader& reader, Toggle& toggle)
{
    Selectable::ReadTemplate(reader, toggle);
    reader("isOn", toggle.m_Fields.isOn)("group", toggle.m_Fields.group.path)("graphic", toggle.m_Fields.graphic.path);
}

} // namespace engine

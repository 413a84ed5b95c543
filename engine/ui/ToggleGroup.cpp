/*
 * Holds references to the registered toggles and enforces how many may be on. Toggles register
 * themselves when enabled; when one goes on, NotifyToggleOn calls Set(false) on the others, and
 * each of those calls comes back here to ask AnyTogglesOn. The queries and loops work on the list
 * that Toggles() builds afresh, so a listener that registers or unregisters a toggle does not
 * change the list being walked.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> toggles;
    for (const Ref<Toggle>& toggle : m_Runtime.toggles) {
        if (toggle) {
            toggles.push_back(toggle.Get());
        }
    }
    return toggles;
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    // Both SetGroup and OnEnable register, so a toggle already listed is not added twice.
    if (std::none_of(m_Runtime.toggles.begin(), m_Runtime.toggles.end(),
                     [&](const Ref<Toggle>& t) { return t.Get() == &toggle; })) {
        m_Runtime.toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    // Also sweeps out references whose toggle no longer exists.
    m_Runtime.toggles.erase(std::remove_if(m_Runtime.toggles.begin(), m_Runtime.toggles.end(),
                                           [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; }),
                            m_Runtime.toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    for (Toggle* other : Toggles()) {
        if (other != &toggle && other->IsOn()) {
            other->Set(false, notify);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    const auto toggles = Toggles();
    return std::any_of(toggles.begin(), toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on;
    for (Toggle* toggle : Toggles()) {
        if (toggle->IsOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
    const auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    const bool allowed = m_Fields.allowSwitchOff;
    // Toggle::Set turns the last one back on while switching off is disallowed, so the rule is
    // lifted for the loop and put back after it.
    m_Fields.allowSwitchOff = true;
    for (Toggle* toggle : Toggles()) {
        toggle->Set(false, notify);
    }
    m_Fields.allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState()
{
    const auto toggles = Toggles();
    if (!m_Fields.allowSwitchOff && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
        NotifyToggleOn(*toggles.front());
    }
    // Read again because the step above may have turned one on. This part applies even when
    // switching off is allowed: with the second and third toggles on, the second stays.
    const auto on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(*on.front());
    }
}

void ToggleGroup::ReadTemplate(TemplateReader& reader, ToggleGroup& group)
{
    reader("allowSwitchOff", group.m_Fields.allowSwitchOff);
}

} // namespace engine

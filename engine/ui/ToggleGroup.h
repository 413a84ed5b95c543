#pragma once
// ToggleGroup: at most one of its toggles is on; unless switching off is allowed, exactly one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class TemplateReader;
class Toggle;

/// Keeps one toggle of a set on.
class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    /// A copy starts without toggles (they register as they are enabled).
    ToggleGroup(const ToggleGroup& other) : Component(other), m_AllowSwitchOff(other.m_AllowSwitchOff) {}

    /// Whether every toggle may be off.
    bool AllowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Turns the other toggles off (telling their listeners when notify).
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    /// The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    /// The first toggle that is on, or null.
    Toggle* GetFirstActiveToggle() const;
    /// Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    /// With switching off not allowed: turns the first toggle on when none is, and keeps only the
    /// first of several that are on.
    void EnsureValidState();

    /// Template field: allowSwitchOff.
    static void ReadTemplate(TemplateReader& reader, ToggleGroup& group);

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Toggles() const;

    bool m_AllowSwitchOff = false;
    std::vector<Ref<Toggle>> m_Toggles;
};

} // namespace engine

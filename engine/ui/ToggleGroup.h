#pragma once
// ToggleGroup: at most one of its toggles is on; unless switching off is allowed, exactly one.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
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
    ToggleGroup(const ToggleGroup& other) = default;

    /// Whether every toggle may be off.
    bool AllowSwitchOff() const { return m_Fields.allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_Fields.allowSwitchOff = value; }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool allowSwitchOff = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::vector<Ref<Toggle>> toggles;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

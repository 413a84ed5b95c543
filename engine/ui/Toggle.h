#pragma once
// Toggle: an on/off control; a click flips it. Its graphic (the check mark) shows while on. In a
// toggle group, turning one on turns the others off, and unless the group allows it the last one on
// cannot be turned off.

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Graphic;
class ToggleGroup;

/// An on/off control.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    /// A copy takes the settings, not the listeners.
    Toggle(const Toggle& other) = default;

    bool IsOn() const { return m_Fields.isOn; }
    /// Sets the state and tells the listeners.
    void SetIsOn(bool value) { Set(value, true); }
    /// Sets the state without telling the listeners (the group still updates).
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    /// Called with the new state.
    Event<bool>& OnValueChanged() { return m_Runtime.onValueChanged; }

    ToggleGroup* Group() const { return m_Fields.group.ref.Get(); }
    void SetGroup(ToggleGroup* group);
    /// The graphic shown while on.
    Graphic* GetGraphic() const { return m_Fields.graphic.ref.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

    /// Template fields: isOn, group (path of the group's object), graphic (path of the check mark), and
    /// those of Selectable.
    static void ReadTemplate(TemplateReader& reader, Toggle& toggle);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void ShowState();

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool isOn = true;
        BoundRef<ToggleGroup> group;
        BoundRef<Graphic> graphic;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        Event<bool> onValueChanged;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

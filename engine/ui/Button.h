#pragma once
// Button: runs its click listeners when a click lands on it while it is interactable.

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A clickable control.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    /// A copy takes the settings, not the listeners (code adds those again).
    Button(const Button& other) = default;

    /// The click listeners: Subscribe to add one (the handle removes it), Clear to remove them all.
    Event<>& OnClick() { return m_OnClick; }

    void OnPointerClick(PointerEventData& data) override;

    /// Template fields: those of Selectable.
    static void ReadTemplate(TemplateReader& reader, Button& button) { Selectable::ReadTemplate(reader, button); }

private:
    RuntimeOnly<Event<>> m_OnClick;
};

} // namespace engine

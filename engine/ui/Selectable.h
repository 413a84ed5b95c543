#pragma once
// Selectable: the base of the controls (button, toggle, slider, input field): an interactable switch
// that fade groups above can override, the graphic that shows its state, and whether it is pressed.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace engine {

class Graphic;
class TemplateReader;

/// Base of the interactive controls.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// How the control shows its state (kept for drawing; headless nothing changes).
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    Selectable() = default;
    Selectable(const Selectable& other) = default;

    bool Interactable() const { return m_Fields.interactable; }
    void SetInteractable(bool value) { m_Fields.interactable = value; }
    /// Its own switch, and every fade group above it allows interaction.
    bool IsInteractable() const;
    Transition GetTransition() const { return m_Fields.transition; }
    void SetTransition(Transition transition) { m_Fields.transition = transition; }
    /// The graphic that shows its state (the object's own graphic unless set).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    /// Between a pointer down and up on it.
    bool IsPressed() const { return m_Runtime.pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    /// Template fields: interactable, transition (None, ColorTint, SpriteSwap, Animation), targetGraphic
    /// (path of the graphic's object from this one).
    static void ReadTemplate(TemplateReader& reader, Selectable& selectable);

protected:
    void Awake() override;
    void OnDisable() override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool interactable = true;
        Transition transition = Transition::ColorTint;
        BoundRef<Graphic> targetGraphic;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        bool pressed = false;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

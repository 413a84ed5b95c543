#pragma once
// Selectable: the base of the controls (button, toggle, slider, input field): an interactable switch
// that fade groups above can override, the graphic that shows its state, and whether it is pressed.

#include "engine/core/Component.h"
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
    Selectable(const Selectable& other);

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    /// Its own switch, and every fade group above it allows interaction.
    bool IsInteractable() const;
    Transition GetTransition() const { return m_Transition; }
    void SetTransition(Transition transition) { m_Transition = transition; }
    /// The graphic that shows its state (the object's own graphic unless set).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    /// Between a pointer down and up on it.
    bool IsPressed() const { return m_Pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    /// Template fields: interactable, transition (None, ColorTint, SpriteSwap, Animation), targetGraphic
    /// (path of the graphic's object from this one).
    static void ReadTemplate(TemplateReader& reader, Selectable& selectable);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    std::string m_TargetGraphicPath;
    Ref<Graphic> m_TargetGraphic;
    bool m_Pressed = false;
};

} // namespace engine

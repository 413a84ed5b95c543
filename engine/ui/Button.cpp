/*
 * Passes left clicks on to the listeners, dropping those on an inactive, disabled or
 * non-interactable button.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data)
{
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    m_OnClick.Invoke();
}

} // namespace engine

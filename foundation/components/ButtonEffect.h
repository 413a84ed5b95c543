#pragma once
// ButtonEffect: press feedback by tint. A press greys the button's images, rich-text labels and UI
// skeletons (on the object and its active descendants); the release turns them white, the rest state.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class TemplateReader;
}

/// Grey while pressed, white when released.
class ButtonEffect : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    ButtonEffect() = default;
    ButtonEffect(const ButtonEffect& other) = default;

    /// When set, presses and releases change nothing (a greyed-out button sets it).
    bool disable = false;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    /// Template field: "disable".
    static void ReadTemplate(engine::TemplateReader& reader, ButtonEffect& effect);
};

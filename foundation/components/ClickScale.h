#pragma once
// ClickScale: press feedback by scale: up to 1.2 in 0.2 s while pressed, back to 1 in 0.1 s on release.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

/// Grows while pressed.
class ClickScale : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    ClickScale() = default;
    ClickScale(const ClickScale& other) = default;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    /// Stops the scale where it is.
    void OnDisable() override;
};

#pragma once
// The tap listener of UI elements: click, down and up callbacks with an off switch and a half-second
// cooldown after every delivered click, so a fast double tap acts once.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/ui_base/VoidDelegate.h"

namespace engine {
class GameObject;
struct PointerEventData;
} // namespace engine

/// Receives the pointer events of its object and passes them on with that object.
class UIEventListener : public engine::Component,
                        public engine::IPointerClickHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    /// Click callback (assigning replaces the earlier one), or none.
    UI::VoidDelegate::WithGo onClick;
    UI::VoidDelegate::WithGo onDown;
    UI::VoidDelegate::WithGo onUp;
    /// When set, no callback is called (greyed-out buttons).
    bool disable = false;
    /// True while clicks are ignored.
    bool isClickCD = false;
    /// Seconds of click cooldown left: 0.5 at construction and after every reset.
    float ClickInterval = 0.5f;

    /// The listener of go, added when it has none.
    static UIEventListener& Get(engine::GameObject& go);

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    /// Counts the cooldown down in scaled frame time, only while the object is active.
    void Update() override;
};

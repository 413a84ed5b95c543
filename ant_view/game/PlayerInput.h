#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>

class AntBoxView;
class BoxAreaView;

namespace engine {
class Camera;
class GameObject;
class Transform;
struct Vector2;
} // namespace engine

enum class ClickMode : std::int32_t { Normal = 0, AnyBox = 1, AnyBoxOrPixel = 2 };

// Turns the primary pointer into a click intent: a ray from the camera through the press against the
// scene's colliders. A press that lands on a UI element catching pointer input outside the HUD (a
// dialog or its mask), or that a HUD button takes, is no scene press at all.
class PlayerInput : public engine::Component {
public:
    struct ClickIntent {
        explicit ClickIntent(AntBoxView* box) : Box(box) {}
        explicit ClickIntent(std::int32_t pixelColor) : PixelColor(pixelColor) {}
        AntBoxView* Box = nullptr;
        std::optional<std::int32_t> PixelColor;
    };

    PlayerInput() = default;
    PlayerInput(const PlayerInput& other) : engine::Component(other) {}

    void Init(engine::Camera* camera, BoxAreaView* boxArea);
    // The HUD's root: UI elements below it let presses through to the scene.
    void SetHudRoot(engine::Transform* hudRoot);

    std::optional<ClickIntent> Poll(ClickMode mode);
    std::optional<std::int32_t> PollHoldTargetColor() const;
    bool IsHolding() const;
    bool ReleasedThisFrame() const;
    bool HadClickThisFrame() const { return _hadClickThisFrame; }

    // False when a UI element outside the HUD catches a press at the screen point, or when the topmost
    // element there is part of a HUD button that takes the press.
    bool LetsSceneTapThrough(const engine::Vector2& screenPoint) const;
    // The rule for one UI element under a press (the test driver asks it of every element above a
    // tap): true when it lies under the HUD's root and is no part of a HUD button taking the press.
    bool LetsSceneTapThrough(const engine::GameObject& uiElement) const;

    // True when the press on this HUD element goes to an interactable button of the HUD.
    bool HudButtonTakes(const engine::GameObject& uiElement) const;

private:
    engine::GameObject* RayHit() const;

    engine::Ref<engine::Camera> _camera;
    engine::Ref<BoxAreaView> _boxArea;
    bool _hadClickThisFrame = false;
    engine::Ref<engine::Transform> _hudRoot;
};

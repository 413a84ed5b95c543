/*
 * Decides whether a pointer press belongs to the scene and, if so, what it hit. Poll and
 * PollHoldTargetColor first check the UI under the pointer, then cast a ray from the camera and
 * search upwards from the hit collider for a view they know. Poll answers at the moment of the
 * press and records whether the press reached the scene; PollHoldTargetColor answers while the
 * pointer is held and changes no state. Init must come first, since both return nothing without a
 * camera.
 */
#include "ant_view/game/PlayerInput.h"

#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycast.h"

#include <vector>

void PlayerInput::Init(engine::Camera* camera, BoxAreaView* boxArea)
{
    _camera = engine::Ref<engine::Camera>(camera);
    _boxArea = engine::Ref<BoxAreaView>(boxArea);
}

void PlayerInput::SetHudRoot(engine::Transform* hudRoot) { _hudRoot = engine::Ref<engine::Transform>(hudRoot); }

bool PlayerInput::LetsSceneTapThrough(const engine::GameObject& uiElement) const
{
    return _hudRoot && uiElement.IsChildOf(_hudRoot->GetGameObject()) && !HudButtonTakes(uiElement);
}

bool PlayerInput::HudButtonTakes(const engine::GameObject& uiElement) const
{
    if (!_hudRoot || !uiElement.IsChildOf(_hudRoot->GetGameObject())) {
        return false;
    }
    // The object the event system hands the press to: the first from the element up that handles it
    // (the lookup only reads the objects).
    engine::GameObject* element = const_cast<engine::GameObject*>(&uiElement);
    engine::GameObject* handler = engine::ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(element);
    // An element that handles clicks but not presses is found by this second lookup.
    if (handler == nullptr) {
        handler = engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(element);
    }
    // The lookup climbs through the parents and may end at a handler above the HUD's root, which
    // is no HUD button.
    if (handler == nullptr || !handler->IsChildOf(_hudRoot->GetGameObject())) {
        return false;
    }
    // A button switched off takes nothing.
    const engine::Selectable* selectable = handler->GetComponent<engine::Selectable>();
    // A handler without a Selectable has no switch to test, so it takes the press.
    return selectable == nullptr || selectable->IsInteractable();
}

bool PlayerInput::LetsSceneTapThrough(const engine::Vector2& screenPoint) const
{
    const std::vector<engine::RaycastResult> results = engine::UiRaycast::Graphics(screenPoint);
    for (const engine::RaycastResult& result : results) {
        engine::GameObject* element = result.gameObject.Get();
        // One element outside the HUD is enough to refuse the press, wherever it lies in the list.
        // While no HUD root is set, each element counts as outside.
        if (element != nullptr && !(_hudRoot && element->IsChildOf(_hudRoot->GetGameObject()))) {
            return false;
        }
    }
    // Only the topmost element gets the press: a HUD button there takes it, while a guide mask over
    // the buttons (no handler of its own) lets it through to the boxes.
    if (!results.empty() && results.front().gameObject && HudButtonTakes(*results.front().gameObject.Get())) {
        return false;
    }
    return true;
}

// Uses _camera without a check, so callers test it first. Null means that the ray met no collider.
engine::GameObject* PlayerInput::RayHit() const
{
    const engine::Ray ray = _camera->ScreenPointToRay(engine::Input::PrimaryPointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit) || hit.collider == nullptr) {
        return nullptr;
    }
    return &hit.collider->GetGameObject();
}

std::optional<PlayerInput::ClickIntent> PlayerInput::Poll(ClickMode mode)
{
    // Reset before the early returns, so that a press from an earlier call is not reported again.
    _hadClickThisFrame = false;
    if (!_camera || !_boxArea || !engine::Input::PrimaryPointerDown()) {
        return std::nullopt;
    }
    if (!LetsSceneTapThrough(engine::Input::PrimaryPointerPosition())) {
        return std::nullopt;
    }
    // Set before the ray is cast, so a press on an empty part of the scene counts too;
    // PropAimController uses this to cancel its pick aim.
    _hadClickThisFrame = true;
    engine::GameObject* hit = RayHit();
    if (hit == nullptr) {
        return std::nullopt;
    }
    if (AntBoxView* box = hit->GetComponentInParent<AntBoxView>()) {
        // In AnyBoxOrPixel mode a box in front yields nothing, so that mode returns pixel colours
        // alone. Normal and AnyBox are treated alike here.
        if (mode == ClickMode::AnyBoxOrPixel) {
            return std::nullopt;
        }
        return ClickIntent(box);
    }
    if (mode == ClickMode::AnyBoxOrPixel) {
        if (const PixelPointView* pixel = hit->GetComponentInParent<PixelPointView>()) {
            return ClickIntent(pixel->ColorId());
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> PlayerInput::PollHoldTargetColor() const
{
    if (!_camera || !engine::Input::PrimaryPointerHeld()) {
        return std::nullopt;
    }
    if (!LetsSceneTapThrough(engine::Input::PrimaryPointerPosition())) {
        return std::nullopt;
    }
    engine::GameObject* hit = RayHit();
    if (hit == nullptr) {
        return std::nullopt;
    }
    if (const PixelPointView* pixel = hit->GetComponentInParent<PixelPointView>()) {
        return pixel->ColorId();
    }
    // Looked up second, so a collider below both kinds of view reports the pixel's colour.
    if (const AntBigBlockView* block = hit->GetComponentInParent<AntBigBlockView>()) {
        return block->ColorId();
    }
    return std::nullopt;
}

bool PlayerInput::IsHolding() const { return engine::Input::PrimaryPointerHeld(); }

bool PlayerInput::ReleasedThisFrame() const { return engine::Input::PrimaryPointerUp(); }

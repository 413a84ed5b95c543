// The player's side of the test driver: taps, drags, keys and reading what the screen shows.

#include "engine/testing/Driver.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRaycast.h"

#include <string>

namespace engine::testing {

void Driver::PreparePlayerSide()
{
    Screen::Reset();
    LayerMask::ResetNames();
    SortingLayer::SetLayers({"Default"});
    RegisterUiComponents();
}

void Driver::SetScreenSize(int width, int height)
{
    Screen::SetSize(width, height);
    Canvas::ForceUpdateCanvases();
}

void Driver::SetSafeArea(const Rect& area)
{
    Screen::SetSafeArea(area);
    Canvas::ForceUpdateCanvases();
}

std::optional<Vector2> Driver::ScreenPointOf(std::string_view path) const
{
    const GameObject* object = Find(path);
    if (object == nullptr) {
        return std::nullopt;
    }
    return ScreenPointOf(*object);
}

std::optional<Vector2> Driver::ScreenPointOf(const GameObject& gameObject) const
{
    const GameObject* object = &gameObject;
    // Layouts and canvas fits are brought up to date as they would be before the frame is drawn.
    Canvas::ForceUpdateCanvases();
    if (const RectTransform* rect = RectTransform::Of(*object);
        rect != nullptr && object->GetComponentInParent<Canvas>() != nullptr) {
        const Canvas* canvas = object->GetComponentInParent<Canvas>();
        const Vector3 centre = rect->TransformPoint(Vector3(rect->GetRect().Center()));
        return RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), centre);
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    Vector3 centre = object->GetTransform().Position();
    if (const Collider* collider = object->GetComponent<Collider>()) {
        centre = collider->GetBounds().center;
    } else if (const Collider2D* collider2D = object->GetComponent<Collider2D>()) {
        centre = collider2D->GetBounds().center;
    } else if (const Renderer* renderer = object->GetComponent<Renderer>()) {
        centre = renderer->GetBounds().center;
    }
    return Vector2(camera->WorldToScreenPoint(centre));
}

namespace {

// What the main camera's ray through the point meets first among the enabled colliders.
GameObject* MainCameraHit(const Vector2& screenPoint)
{
    const Camera* camera = Camera::Main();
    if (camera == nullptr || !camera->PixelRect().Contains(screenPoint)) {
        return nullptr;
    }
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit) || hit.collider == nullptr) {
        return nullptr;
    }
    return &hit.collider->GetGameObject();
}

bool InsideCanvas(const GameObject& object)
{
    return RectTransform::Of(object) != nullptr && object.GetComponentInParent<Canvas>() != nullptr;
}

} // namespace

GameObject* Driver::ObjectAt(const Vector2& screenPoint) const
{
    Canvas::ForceUpdateCanvases();
    const auto results = UiRaycast::All(screenPoint);
    return results.empty() ? MainCameraHit(screenPoint) : results.front().gameObject.Get();
}

bool Driver::Tap(const GameObject& object)
{
    const std::optional<Vector2> point = ScreenPointOf(object);
    if (!point) {
        Log::Warning("Tap: no way onto the screen for \"" + object.Path() + "\"");
        return false;
    }
    if (InsideCanvas(object)) {
        const GameObject* hit = ObjectAt(*point);
        const bool landed = hit != nullptr && hit->IsChildOf(object) && object.ActiveInHierarchy();
        if (!landed) {
            Log::Warning("Tap on \"" + object.Path() + "\" landed on " +
                         (hit != nullptr ? "\"" + hit->Path() + "\"" : std::string("nothing")));
        }
        TapAt(*point);
        return landed;
    }
    const GameObject* blocker = nullptr;
    for (const RaycastResult& result : UiRaycast::Graphics(*point)) {
        const GameObject* element = result.gameObject.Get();
        if (element != nullptr && !(m_SceneTapRule && m_SceneTapRule(*element))) {
            blocker = element;
            break;
        }
    }
    const GameObject* hit = MainCameraHit(*point);
    const bool landed = blocker == nullptr && hit != nullptr && hit->IsChildOf(object) && object.ActiveInHierarchy();
    if (!landed) {
        const GameObject* shown = blocker != nullptr ? blocker : hit;
        Log::Warning("Tap on \"" + object.Path() + "\" landed on " +
                     (shown != nullptr ? "\"" + shown->Path() + "\"" : std::string("nothing")));
    }
    TapAt(*point);
    return landed;
}

bool Driver::Tap(std::string_view path)
{
    const std::optional<Vector2> point = ScreenPointOf(path);
    if (!point) {
        Log::Warning("Tap: no object on screen at \"" + std::string(path) + "\"");
        return false;
    }
    const GameObject* target = Find(path);
    const GameObject* hit = ObjectAt(*point);
    const bool landed = hit != nullptr && hit->IsChildOf(*target) && target->ActiveInHierarchy();
    if (!landed) {
        Log::Warning("Tap on \"" + std::string(path) + "\" landed on " +
                     (hit != nullptr ? "\"" + hit->Path() + "\"" : std::string("nothing")));
    }
    TapAt(*point);
    return landed;
}

void Driver::TapAt(const Vector2& screenPoint)
{
    PointerDown(screenPoint);
    PointerUp(screenPoint);
}

bool Driver::Drag(std::string_view path, const Vector2& delta, int steps)
{
    const std::optional<Vector2> point = ScreenPointOf(path);
    if (!point) {
        Log::Warning("Drag: no object on screen at \"" + std::string(path) + "\"");
        return false;
    }
    const GameObject* target = Find(path);
    const GameObject* hit = ObjectAt(*point);
    const bool landed = hit != nullptr && hit->IsChildOf(*target);
    if (!landed) {
        Log::Warning("Drag of \"" + std::string(path) + "\" started on " +
                     (hit != nullptr ? "\"" + hit->Path() + "\"" : std::string("nothing")));
    }
    DragAt(*point, *point + delta, steps);
    return landed;
}

void Driver::DragAt(const Vector2& from, const Vector2& to, int steps)
{
    PointerDown(from);
    const int count = steps < 1 ? 1 : steps;
    for (int i = 1; i <= count; ++i) {
        PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(count)));
    }
    PointerUp(to);
}

void Driver::PointerDown(const Vector2& screenPoint)
{
    Input::QueueMousePosition(screenPoint);
    Input::QueueMouseButton(0, true);
    Step(1);
}

void Driver::PointerMove(const Vector2& screenPoint)
{
    Input::QueueMousePosition(screenPoint);
    Step(1);
}

void Driver::PointerUp(const Vector2& screenPoint)
{
    Input::QueueMousePosition(screenPoint);
    Input::QueueMouseButton(0, false);
    Step(1);
}

void Driver::Scroll(const Vector2& screenPoint, float wheel)
{
    Input::QueueMousePosition(screenPoint);
    Input::QueueScroll(wheel);
    Step(1);
}

void Driver::PressKey(KeyCode key)
{
    KeyDown(key);
    KeyUp(key);
}

void Driver::KeyDown(KeyCode key)
{
    Input::QueueKey(key, true);
    Step(1);
}

void Driver::KeyUp(KeyCode key)
{
    Input::QueueKey(key, false);
    Step(1);
}

bool Driver::TypeText(std::string_view path, const std::string& text)
{
    InputField* field = Find<InputField>(path);
    if (field == nullptr) {
        Log::Warning("TypeText: no input field at \"" + std::string(path) + "\"");
        return false;
    }
    Tap(path);
    if (!field->IsFocused()) {
        Log::Warning("TypeText: the tap did not focus \"" + std::string(path) + "\"");
        return false;
    }
    field->SetText(text);
    field->DeactivateInputField();
    Step(1);
    return true;
}

std::optional<std::string> Driver::ReadLabel(std::string_view path) const
{
    const GameObject* object = Find(path);
    const TextGraphic* label = object != nullptr ? object->GetComponent<TextGraphic>() : nullptr;
    if (label == nullptr) {
        return std::nullopt;
    }
    return label->Text();
}

Frame Driver::Render() const { return Frame::Capture(); }

} // namespace engine::testing

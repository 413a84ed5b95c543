// The player's side of the test driver: taps, drags, keys and reading what the screen shows.

#include "engine/testing/Driver.h"

#include "engine/input/Input.h"
#include "engine/input/TapTargets.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiComponents.h"

#include <string>

namespace engine::testing {

// The Driver constructor calls this before it creates the application. All of it is global state,
// so screen sizes and layer names set by an earlier test in the same process do not leak into the
// next one.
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
    // Fits the canvases at once, so a ScreenPointOf or Tap made before the next frame does not
    // work from the old layout.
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

std::optional<Vector2> Driver::ScreenPointOf(const GameObject& object) const
{
    return TapTargets::ScreenPointOf(object);
}

GameObject* Driver::ObjectAt(const Vector2& screenPoint) const { return TapTargets::ObjectAt(screenPoint); }

// The aim, its warning and the result are all settled before the press. The tap runs two frames,
// in which the game may move or destroy the object, so the object is not touched after TapAt.
bool Driver::Tap(const GameObject& object)
{
    const TapTargets::TapAim aim = TapTargets::Aim(object, m_SceneTapRule);
    if (!aim.point) {
        Log::Warning("Tap: no way onto the screen for \"" + object.Path() + "\"");
        return false;
    }
    if (const auto warning = TapTargets::MissWarning(object.Path(), aim)) {
        Log::Warning(*warning);
    }
    TapAt(*aim.point);
    return aim.landed;
}

bool Driver::Tap(std::string_view path)
{
    const GameObject* target = Find(path);
    // A missing object gets an empty aim, so it shares the warning below with an object that has
    // no point on screen.
    const TapTargets::TapAim aim = target != nullptr ? TapTargets::Aim(*target, m_SceneTapRule) : TapTargets::TapAim{};
    if (!aim.point) {
        Log::Warning("Tap: no object on screen at \"" + std::string(path) + "\"");
        return false;
    }
    if (const auto warning = TapTargets::MissWarning(path, aim)) {
        Log::Warning(*warning);
    }
    TapAt(*aim.point);
    return aim.landed;
}

void Driver::TapAt(const Vector2& screenPoint)
{
    PointerDown(screenPoint);
    PointerUp(screenPoint);
}

// Decides what the press would land on before any frame runs, then drags whether or not it is the
// target. The scene tap rule that Tap uses is not consulted here.
bool Driver::Drag(std::string_view path, const Vector2& delta, int steps)
{
    const std::optional<Vector2> point = ScreenPointOf(path);
    if (!point) {
        Log::Warning("Drag: no object on screen at \"" + std::string(path) + "\"");
        return false;
    }
    // Not null here: ScreenPointOf found a point through the same path, and no frame has run
    // since.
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

// Takes one frame for the press, one for each move and one for the release, so 10 steps run 12
// frames.
void Driver::DragAt(const Vector2& from, const Vector2& to, int steps)
{
    PointerDown(from);
    // At least one move, which also keeps the division below from dividing by zero.
    const int count = steps < 1 ? 1 : steps;
    for (int i = 1; i <= count; ++i) {
        // Counting from 1 makes the last move end on the target: from x 0 to 100 in 4 steps the
        // pointer visits 25, 50, 75 and 100.
        PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(count)));
    }
    PointerUp(to);
}

void Driver::PointerDown(const Vector2& screenPoint)
{
    // Position and button are queued for the same frame, so the press happens at this point and
    // not where the pointer was last.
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

// Down and up need a frame each; queued into one frame, the key would never be seen as held
// between them.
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
    // The result of Tap is left aside, because focus decides whether typing can go on.
    Tap(path);
    if (!field->IsFocused()) {
        Log::Warning("TypeText: the tap did not focus \"" + std::string(path) + "\"");
        return false;
    }
    // Sets the whole text in one go, with no key events, then ends the edit and runs a frame so
    // the game can react.
    field->SetText(text);
    field->DeactivateInputField();
    Step(1);
    return true;
}

// A label with no text gives an empty string, while a missing object or one without a label gives
// nothing.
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

#pragma once
// engine::testing::Driver boots an Application headless on a fresh temporary data folder, with a
// manual clock and a fixed random seed, and steps frames at a fixed delta; tests find objects by path
// and drive the game the way a player would. For tests and tools only.
//
//     engine::testing::Driver driver(ANT_RESOURCES_DIR);
//     driver.App().RegisterScene("HomeScene", [] { ... });
//     ASSERT_TRUE(driver.LoadScene("HomeScene"));
//     driver.Step(30);
//     EXPECT_TRUE(driver.IsActive("Canvas/MainUI/BtnPlay"));

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Frame.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::testing {

/// How a Driver sets the application up.
struct DriverOptions {
    /// The resources folder; empty gives an empty temporary one.
    std::filesystem::path resourcesDir;
    /// A data folder to use (kept afterwards); empty gives a fresh temporary one, removed afterwards.
    std::filesystem::path dataDir;
    /// Length of one Step.
    float frameSeconds = 1.0f / 60.0f;
    /// Wall-clock start (unix milliseconds); the clock is manual while the driver lives.
    std::int64_t startUnixMilliseconds = 1'700'000'000'000;
    /// Moves the wall clock by each frame's real delta.
    bool clockFollowsFrames = true;
    /// TZ for the run ("UTC", "Asia/Shanghai"); empty keeps the current one.
    std::string timeZone = "UTC";
    /// Seed of the shared random generator.
    std::uint32_t randomSeed = 12345;
};

/// A headless application under test.
class Driver {
public:
    explicit Driver(DriverOptions options = {});
    /// The default options with a resources folder.
    explicit Driver(std::filesystem::path resourcesDir);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Application& App() { return *m_App; }
    const std::filesystem::path& DataDir() const { return m_DataDir; }
    const std::filesystem::path& ResourcesDir() const { return m_ResourcesDir; }
    float FrameSeconds() const { return m_Options.frameSeconds; }

    /// Runs frames at the default delta.
    void Step(int frames = 1);
    /// Runs frames at delta seconds each.
    void Step(int frames, float deltaSeconds);
    /// Runs frames at the default delta until at least seconds have passed.
    void StepSeconds(float seconds);
    /// Runs frames until done() is true (checked before each frame); false when maxFrames ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    /// Loads a scene and steps until the load completes; its success.
    bool LoadScene(const std::string& name, int maxFrames = 10);

    /// An object by path from a root, "Canvas/Frame/BtnClose" (inactive objects included), or null.
    GameObject* Find(std::string_view path) const;
    /// The first T on the object at path, or null.
    template <class T>
    T* Find(std::string_view path) const
    {
        GameObject* object = Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    /// True when the object at path exists and is active in the hierarchy.
    bool IsActive(std::string_view path) const;

    /// Sends the focus-lost / focus-regained notifications.
    void SetFocus(bool hasFocus) { m_App->SetFocus(hasFocus); }

    // ----- the player's side (DriverPlayer.cpp): the screen, pointer and keys -----
    // A tap is a pointer down at a point, one frame, the pointer up there, one frame; the event system
    // and the raw Input see it as a player's tap. The UI components are registered when a Driver starts.

    /// Sets the screen size (full safe area) and fits the canvases again.
    void SetScreenSize(int width, int height);
    /// Sets the safe area in pixels, origin bottom left.
    void SetSafeArea(const Rect& area);
    /// The screen point at the centre of the object: its rectangle seen through its canvas, else its
    /// collider or renderer bounds (or its position) seen by the main camera; nothing when the object
    /// is missing or has no way onto the screen.
    std::optional<Vector2> ScreenPointOf(std::string_view path) const;
    /// The screen point of an object's centre, as ScreenPointOf(path) finds it.
    std::optional<Vector2> ScreenPointOf(const GameObject& object) const;
    /// The object that a press at the point would land on: the topmost UI element (or scene object of
    /// an event camera), else what the main camera's ray hits first; null for nothing.
    GameObject* ObjectAt(const Vector2& screenPoint) const;
    /// Whether a UI element under a press lets the press through to the scene objects behind it, as the
    /// game's own scene input decides; without a rule no UI element does.
    using SceneTapRule = std::function<bool(const GameObject& uiElement)>;
    void SetSceneTapRule(SceneTapRule rule) { m_SceneTapRule = std::move(rule); }
    /// Taps a scene object where the player sees it, through the main camera. True when the camera's
    /// ray reaches the object (or a child) first and every UI element above lets the tap through (see
    /// SetSceneTapRule); false with a warning otherwise. The tap is made whenever the point exists.
    /// An object inside a canvas is tapped as Tap(path) would.
    bool Tap(const GameObject& object);
    /// Taps the centre of the object at path. False (with a warning naming what was hit) when the
    /// object is missing or the tap lands on something that is neither it nor inside it; the tap is
    /// still made when the point exists, as a player's would be.
    bool Tap(std::string_view path);
    /// Taps a screen point.
    void TapAt(const Vector2& screenPoint);
    /// Presses the object's centre, moves by delta over steps frames, releases; false as for Tap.
    bool Drag(std::string_view path, const Vector2& delta, int steps = 10);
    /// Presses at from, moves to to over steps frames, releases.
    void DragAt(const Vector2& from, const Vector2& to, int steps = 10);
    /// One pointer step each, then a frame: down at a point, moved to a point, up at a point.
    void PointerDown(const Vector2& screenPoint);
    void PointerMove(const Vector2& screenPoint);
    void PointerUp(const Vector2& screenPoint);
    /// Turns the mouse wheel by wheel ("Mouse ScrollWheel" units) over a point, for one frame.
    void Scroll(const Vector2& screenPoint, float wheel);
    /// Key down for one frame, then up for one frame.
    void PressKey(KeyCode key);
    /// Key down (held until KeyUp), then a frame.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    /// Taps the input field at path, types text into it and ends the edit; false when there is no field
    /// there or the tap did not focus it.
    bool TypeText(std::string_view path, const std::string& text);
    /// The text of the plain or rich-text label at path, or nothing.
    std::optional<std::string> ReadLabel(std::string_view path) const;

    /// Draws the frame as it stands now (after the last step) and returns it, with its owner buffer.
    Frame Render() const;

private:
    /// Fresh screen, layer names and sorting layers, and the UI components registered (the input is the
    /// new application's own).
    static void PreparePlayerSide();
    DriverOptions m_Options;
    std::filesystem::path m_DataDir;
    std::filesystem::path m_ResourcesDir;
    std::filesystem::path m_TempRoot;
    std::string m_OldTimeZone;
    bool m_HadTimeZone = false;
    std::unique_ptr<Application> m_App;
    SceneTapRule m_SceneTapRule;
};

} // namespace engine::testing

// The window loop under SDL's offscreen video driver (no display needed): pushed SDL events go
// through the same path a person's mouse does.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/WindowLoop.h"
#include "engine/window/WindowRenderDriver.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kGrid = "Canvas/ScrollLoopDemo/GridList";
constexpr const char* kFocusButton = "Canvas/ScrollLoopDemo/GridList/TestFocusBtn";
constexpr int kWidth = 270;
constexpr int kHeight = 480;

class WindowLoopTest : public ::testing::Test {
protected:
    // Runs before the test body, and so before a window is opened: SDL reads the variable when its
    // video part starts. The last argument, 0, leaves a value that is already set.
    WindowLoopTest()
    {
        // Tests never need a display; a run under "dummy" keeps that driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    // A driver on the demo scene at the test's screen size.
    static std::unique_ptr<engine::testing::Driver> Demo()
    {
        auto driver = std::make_unique<engine::testing::Driver>(ANT_RESOURCES_DIR);
        // Has to come before the scene is loaded, so that the game's own component types are known
        // when the scene names them.
        RegisterGameComponents();
        driver->SetScreenSize(kWidth, kHeight);
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(driver->LoadScene("ScrollLoopDemo"));
        driver->Step(2);
        return driver;
    }

    // SDL copies the event into its queue, so the address of the parameter is enough. A result
    // other than 1 means that it was filtered out or failed.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Takes window pixels with y running down, not screen points. No motion event goes first, so
    // the click's position has to come from the button events themselves.
    static void PushClick(const engine::DesktopWindow& window, int x, int y)
    {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = window.Id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            Push(e);
        }
    }

    static void PushWindowEvent(const engine::DesktopWindow& window, Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window.Id();
        e.window.event = what;
        Push(e);
    }
};

TEST_F(WindowLoopTest, AClickOnTheDemosButtonDoesWhatTheDriversTapDoes)
{
    // The reference result: the grid's position after the driver's own tap, with no window
    // involved. The runs through a window below must arrive at the same value.
    float tapped = 0.0f;
    {
        auto driver = Demo();
        ASSERT_TRUE(driver->Tap(kFocusButton));
        driver->StepSeconds(0.2f);
        tapped = driver->Find<engine::ScrollRect>(kGrid)->VerticalNormalizedPosition();
    }
    // Without this, a button that does nothing would leave both ways of clicking at the same
    // position and the comparison would pass.
    ASSERT_LT(tapped, 0.99f) << "the tap moves the grid";

    for (const float scale : {1.0f, 0.75f, 2.0f}) {
        auto driver = Demo();
        engine::DesktopWindow window;
        engine::DesktopWindowOptions options;
        options.scale = scale;
        ASSERT_TRUE(window.Open(options, kWidth, kHeight));
        engine::WindowLoopOptions loopOptions;
        // Frames advance by a fixed time and do not wait for the clock, so the same number of
        // frames gives the same scroll on a slow machine.
        loopOptions.fixedStep = true;
        loopOptions.paced = false;
        engine::WindowLoop loop(driver->App(), window, std::make_shared<engine::WindowRenderDriver>(), loopOptions);

        // The press and the release arrive together, between two frames, as a quick click does.
        const engine::Vector2 centre = *driver->ScreenPointOf(kFocusButton);
        int x = 0;
        int y = 0;
        window.Mapping().ToWindow(centre, x, y);
        // Rounding to a window pixel shifts the point. Mapping it back shows where the click will
        // land on the screen, so a miss is reported here and not as a grid that fails to move.
        const engine::Vector2 seen = window.Mapping().ToScreen(x, y);
        engine::GameObject* under = driver->ObjectAt(seen);
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->Path(), driver->Find(kFocusButton)->Path()) << "under the cursor at scale " << scale;
        PushClick(window, x, y);
        // Two frames for the press and the release, which the feed keeps apart, then twelve for
        // the 0.2 seconds the reference waited: 0.2 x 60 = 12.
        for (int frame = 0; frame < 2 + 12; ++frame) {
            loop.RunFrame();
        }
        EXPECT_NEAR(driver->Find<engine::ScrollRect>(kGrid)->VerticalNormalizedPosition(), tapped, 1e-4f)
            << "scale " << scale;
        EXPECT_EQ(loop.Stats().frames, 14);
        EXPECT_EQ(loop.Stats().drawn, 14) << "every frame drawn and presented";
    }
}

// Notes the application's focus and pause as its components hear them.
class Listener : public engine::Component {
public:
    void OnApplicationFocus(bool focus) override { notes.push_back(focus ? "focus" : "unfocus"); }
    void OnApplicationPause(bool paused) override { notes.push_back(paused ? "pause" : "resume"); }
    // Grows over the whole test in the order of the calls, so comparing all of it also catches an
    // extra or repeated note.
    std::vector<std::string> notes;
};

TEST_F(WindowLoopTest, FocusMinimisingAndClosingReachTheApplication)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(64, 48);
    auto& listener = engine::GameObject::Create("Listener").AddComponent<Listener>();
    driver.Step(1);
    engine::DesktopWindow window;
    ASSERT_TRUE(window.Open({}, 64, 48));
    engine::WindowLoopOptions options;
    options.fixedStep = true;
    options.paced = false;
    engine::WindowLoop loop(driver.App(), window, std::make_shared<engine::WindowRenderDriver>(), options);

    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    loop.RunFrame();
    // Both events were queued before the frame, and a single frame passes them on in the order
    // they were pushed.
    EXPECT_EQ(listener.notes, (std::vector<std::string>{"unfocus", "pause"}));
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    loop.RunFrame();
    EXPECT_EQ(listener.notes, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));

    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    // The count covers this call alone; the two frames run by hand above are not in it.
    EXPECT_EQ(loop.Run(), 1) << "the frame that hears the close is the last";
    EXPECT_TRUE(driver.App().QuitRequested());
}

} // namespace

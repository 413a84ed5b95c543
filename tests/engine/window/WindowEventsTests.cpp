/*
 * Checks the path from SDL events to the game's input in two stages. First, hand-made events go
 * through the translation and the resulting actions are compared field by field with expected
 * ones, along with the key table and the mapping between window pixels and screen points. Then
 * actions are pushed into a feed that releases them frame by frame, and the tests read the
 * engine's input state, a text field and the application's flags after each frame. The small
 * builders at the top make the events for the first stage and the actions for both.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/Driver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/WindowEvents.h"
#include "engine/window/WindowInputFeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::WindowAction;
using engine::WindowMapping;
using Kind = engine::WindowAction::Kind;

// The event is cleared as a whole before its type is set, so fields the builder leaves alone read
// as zero. Coordinates are window pixels, counted from the top left.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Fills both the precise and the whole-number amount, as SDL does; the cast drops any fraction, so
// 0.5 gives a whole amount of 0.
SDL_Event Wheel(float y, bool flipped = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// A repeat other than 0 marks a key-down that the system sends while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Text(const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the array holds; the cleared event supplies the closing
    // zero. Longer text is cut by bytes, which may fall inside a UTF-8 character.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event Window(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Fields not set here keep the action's defaults. The table test compares them too, so a
// translation that fills an unrelated field fails.
WindowAction At(float x, float y)
{
    WindowAction a;
    a.kind = Kind::MousePosition;
    a.position = {x, y};
    return a;
}

// Buttons use the engine's numbers, not SDL's: 0 is left, 1 right and 2 middle.
WindowAction Press(int button, bool down)
{
    WindowAction a;
    a.kind = Kind::MouseButton;
    a.button = button;
    a.on = down;
    return a;
}

WindowAction KeyAction(KeyCode key, bool down)
{
    WindowAction a;
    a.kind = Kind::Key;
    a.key = key;
    a.on = down;
    return a;
}

// For Focus, on means gained; for Pause, on means paused, so minimising gives true and restoring
// false. Quit leaves it false.
WindowAction Simple(Kind kind, bool on = false)
{
    WindowAction a;
    a.kind = kind;
    a.on = on;
    return a;
}

WindowAction Scroll(float wheel)
{
    WindowAction a;
    a.kind = Kind::Scroll;
    a.wheel = wheel;
    return a;
}

WindowAction Typed(const char* text)
{
    WindowAction a;
    a.kind = Kind::Text;
    a.text = text;
    return a;
}

TEST(WindowEvents, EachEventBecomesTheActionsTheGameReads)
{
    // A 720 x 1280 screen in a window of half its size: one window pixel is two screen pixels.
    const WindowMapping half{720, 1280, 360, 640};
    // At equal sizes the expected numbers show just the flip of y and the half pixel to the
    // centre: pixel (0, 0) gives (0.5, 1280 - 0.5).
    const WindowMapping same{720, 1280, 720, 1280};
    struct Case {
        const char* name;
        SDL_Event event;
        WindowMapping mapping;
        std::vector<WindowAction> expected;
    };
    // At half scale pixel (100, 600) has its centre at (100.5, 600.5); doubled, that is (201,
    // 1201) from the top, and the flip gives y = 1280 - 1201 = 79. An empty list means the event
    // must produce no action at all.
    const Case cases[] = {
        {"left press: position first, y flipped, the centre of the pixel",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0),
         same,
         {At(0.5f, 1279.5f), Press(0, true)}},
        {"release at half scale",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 600),
         half,
         {At(201.0f, 79.0f), Press(0, false)}},
        {"right and middle buttons",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10),
         same,
         {At(10.5f, 1269.5f), Press(1, true)}},
        {"middle", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10), same, {At(10.5f, 1269.5f), Press(2, false)}},
        {"other buttons are not read", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10), same, {}},
        {"motion", Motion(359, 639), half, {At(719.0f, 1.0f)}},
        {"wheel up one notch", Wheel(1.0f), same, {Scroll(0.1f)}},
        {"a flipped wheel", Wheel(2.0f, true), same, {Scroll(-0.2f)}},
        {"no movement", Wheel(0.0f), same, {}},
        {"letter", Key(SDL_KEYDOWN, SDLK_w), same, {KeyAction(KeyCode::W, true)}},
        {"digit", Key(SDL_KEYUP, SDLK_7), same, {KeyAction(KeyCode::Alpha7, false)}},
        {"shift", Key(SDL_KEYDOWN, SDLK_LSHIFT), same, {KeyAction(KeyCode::LeftShift, true)}},
        {"delete", Key(SDL_KEYDOWN, SDLK_DELETE), same, {KeyAction(KeyCode::Delete, true)}},
        {"keypad", Key(SDL_KEYDOWN, SDLK_KP_0), same, {KeyAction(KeyCode::Keypad0, true)}},
        {"function key", Key(SDL_KEYDOWN, SDLK_F12), same, {KeyAction(KeyCode::F12, true)}},
        {"a held key repeats nothing", Key(SDL_KEYDOWN, SDLK_a, 1), same, {}},
        {"keys the game does not read", Key(SDL_KEYDOWN, SDLK_PRINTSCREEN), same, {}},
        {"typed text", Text("名a"), same, {Typed("名a")}},
        {"quit", SDL_Event{SDL_QUIT}, same, {Simple(Kind::Quit)}},
        {"closing the window", Window(SDL_WINDOWEVENT_CLOSE), same, {Simple(Kind::Quit)}},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), same, {Simple(Kind::Focus, false)}},
        {"focus regained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), same, {Simple(Kind::Focus, true)}},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), same, {Simple(Kind::Pause, true)}},
        {"restored", Window(SDL_WINDOWEVENT_RESTORED), same, {Simple(Kind::Pause, false)}},
        {"other window events", Window(SDL_WINDOWEVENT_MOVED), same, {}},
    };
    for (const Case& c : cases) {
        std::vector<WindowAction> actions;
        engine::WindowEvents::Translate(c.event, c.mapping, actions);
        // The loop below indexes both lists, so a difference in size ends the test here; the name
        // tells which case it was.
        ASSERT_EQ(actions.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i].kind, c.expected[i].kind) << c.name;
            EXPECT_NEAR(actions[i].position.x, c.expected[i].position.x, 1e-4f) << c.name;
            EXPECT_NEAR(actions[i].position.y, c.expected[i].position.y, 1e-4f) << c.name;
            EXPECT_EQ(actions[i].button, c.expected[i].button) << c.name;
            EXPECT_EQ(actions[i].on, c.expected[i].on) << c.name;
            EXPECT_NEAR(actions[i].wheel, c.expected[i].wheel, 1e-6f) << c.name;
            EXPECT_EQ(actions[i].key, c.expected[i].key) << c.name;
            EXPECT_EQ(actions[i].text, c.expected[i].text) << c.name;
        }
    }
}

TEST(WindowEvents, EveryLetterAndDigitHasItsKey)
{
    for (int i = 0; i < 26; ++i) {
        // Counts up on both sides at once, so it holds as long as the letters are consecutive in
        // SDL's codes and in KeyCode: i = 22 pairs SDLK_w with KeyCode::W.
        EXPECT_EQ(engine::WindowEvents::KeyOf(SDLK_a + i), static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i));
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(engine::WindowEvents::KeyOf(SDLK_0 + i), static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i));
    }
}

TEST(WindowEvents, AScreenPointAndItsWindowPixelMapBothWays)
{
    // A window smaller than the screen, one twice as large, and one whose sizes do not divide
    // evenly. The points below fit the smallest of the three screens, 540 x 960.
    for (const WindowMapping& m : {WindowMapping{720, 1280, 360, 640}, WindowMapping{540, 960, 1080, 1920},
                                   WindowMapping{720, 1280, 403, 716}}) {
        for (const Vector2 point : {Vector2{0.5f, 0.5f}, Vector2{360.2f, 640.7f}, Vector2{539.5f, 959.5f}}) {
            int x = 0;
            int y = 0;
            // Going to whole pixels loses the fraction. At half size x = 360.2 lies in window
            // pixel 180, whose centre maps back to 361: 0.8 off, within the 0.5 * 720 / 360 = 1
            // allowed.
            m.ToWindow(point, x, y);
            const Vector2 back = m.ToScreen(x, y);
            // Within the screen pixels one window pixel covers.
            EXPECT_NEAR(back.x, point.x, 0.5f * m.screenWidth / m.windowWidth + 1e-3f);
            EXPECT_NEAR(back.y, point.y, 0.5f * m.screenHeight / m.windowHeight + 1e-3f);
        }
    }
}

// The feed hands actions over a frame at a time, as the input step takes them.
class WindowFeed : public ::testing::Test {
protected:
    // Delivery comes before the step, so what Input reports after this call belongs to the actions
    // returned. Those held back stay in the feed for a later call.
    std::vector<WindowAction> Frame()
    {
        std::vector<WindowAction> handed = feed.DeliverFrame(driver.App());
        driver.Step(1);
        return handed;
    }

    engine::testing::Driver driver;
    engine::WindowInputFeed feed;
};

TEST_F(WindowFeed, AQuickClickInOneFrameReachesTheGameOnTwoFrames)
{
    // The release cannot share a frame with the press of the same button, or the game would miss
    // one of them. Delivery stops before the position that belongs to the release: two actions
    // now, the remaining three next time.
    feed.Push({At(10, 20), Press(0, true), At(11, 21), Press(0, false), At(30, 40)});
    EXPECT_EQ(Frame().size(), 2u);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::MousePosition().x, 10.0f) << "the release's position waits with it";
    EXPECT_EQ(Frame().size(), 3u);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::MousePosition().x, 30.0f);
    EXPECT_EQ(feed.Waiting(), 0u);

    // A double click takes four frames; other buttons and keys do not wait for each other.
    feed.Push({Press(0, true), Press(0, false), Press(0, true), Press(0, false)});
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(Frame().size(), 1u) << frame;
    }
    // Two buttons and two keys change once each and go out together; the release of W is a second
    // change of the same key and waits for the next frame.
    feed.Push({Press(0, true), Press(1, true), KeyAction(KeyCode::W, true), KeyAction(KeyCode::A, true),
               KeyAction(KeyCode::W, false)});
    EXPECT_EQ(Frame().size(), 4u);
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::A));
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::W));
}

TEST_F(WindowFeed, WheelTextAndWindowActionsReachTheGame)
{
    engine::RectTransform& rect = engine::RectTransform::CreateObject("Name");
    auto& field = rect.GetGameObject().AddComponent<engine::InputField>();
    std::vector<std::string> ended;
    auto handle = field.OnEndEdit().Subscribe([&ended](const std::string& text) { ended.push_back(text); });
    driver.Step(1);
    // Both go out in one frame, and the text is dropped for good: the field is still empty when it
    // gains focus below.
    feed.Push({Scroll(0.1f), Typed("ignored while no field has focus")});
    Frame();
    EXPECT_NEAR(engine::Input::GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
    EXPECT_EQ(field.Text(), "");

    field.ActivateInputField();
    feed.Push(
        {Typed("Level "), Typed("名字"), KeyAction(KeyCode::Backspace, true), KeyAction(KeyCode::Backspace, false)});
    Frame();
    // The second frame takes the release of Backspace, held back because its press went out in the
    // first.
    Frame();
    // The character removed takes three bytes in UTF-8; deleting a single byte would leave broken
    // text.
    EXPECT_EQ(field.Text(), "Level 名") << "Backspace takes a whole character";
    feed.Push({KeyAction(KeyCode::Return, true)});
    Frame();
    EXPECT_FALSE(field.IsFocused()) << "Return ends the edit";
    // One call with the finished text: the typing and the Backspace before it have not reported an
    // end.
    EXPECT_EQ(ended, std::vector<std::string>{"Level 名"});

    feed.Push({Simple(Kind::Focus, false), Simple(Kind::Pause, true)});
    Frame();
    EXPECT_FALSE(driver.App().HasFocus());
    EXPECT_TRUE(driver.App().IsPaused());
    // Quit raises a flag on the application and nothing more here, so the test can still read the
    // state after the frame.
    feed.Push({Simple(Kind::Focus, true), Simple(Kind::Pause, false), Simple(Kind::Quit)});
    Frame();
    EXPECT_TRUE(driver.App().HasFocus());
    EXPECT_FALSE(driver.App().IsPaused());
    EXPECT_TRUE(driver.App().QuitRequested());
}

} // namespace

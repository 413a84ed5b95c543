/*
 * Holds one process-wide screen state that the static getters read and the setters change. SetSize
 * puts the safe area back to the whole screen, so a custom safe area has to be set after the size.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    Rect safeArea{0.0f, 0.0f, 720.0f, 1280.0f};
    float dpi = 0.0f;
    bool fullScreen = true;
    std::uint64_t revision = 1;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
Rect Screen::SafeArea() { return State().safeArea; }
float Screen::Dpi() { return State().dpi; }
bool Screen::FullScreen() { return State().fullScreen; }
std::uint64_t Screen::Revision() { return State().revision; }

void Screen::SetSize(int width, int height)
{
    ScreenState& s = State();
    // At least one pixel each way, so zero or negative input never gives an empty screen.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    ++s.revision;
}

void Screen::SetSafeArea(const Rect& area)
{
    ScreenState& s = State();
    const float xMin = std::clamp(area.XMin(), 0.0f, static_cast<float>(s.width));
    const float yMin = std::clamp(area.YMin(), 0.0f, static_cast<float>(s.height));
    // The lower limit is xMin, so the width cannot go negative: on a 720 wide screen an area from
    // 800 to 900 becomes 720 to 720, with width 0.
    const float xMax = std::clamp(area.XMax(), xMin, static_cast<float>(s.width));
    const float yMax = std::clamp(area.YMax(), yMin, static_cast<float>(s.height));
    s.safeArea = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    ++s.revision;
}

void Screen::SetResolution(int width, int height, bool fullScreen)
{
    SetSize(width, height);
    State().fullScreen = fullScreen;
}

void Screen::SetDpi(float dpi) { State().dpi = std::max(0.0f, dpi); }

void Screen::Reset()
{
    // Carried over the reset so the count keeps growing: from 5 it goes to 6. Falling back to 1
    // could match a number a canvas remembers and hide the change.
    const std::uint64_t revision = State().revision;
    State() = ScreenState{};
    State().revision = revision + 1;
}

} // namespace engine

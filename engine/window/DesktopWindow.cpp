/*
 * Shows the engine's rendered picture in an SDL window and collects the window's input. Open
 * starts SDL video, chooses a scale and creates the window, renderer and texture in that order;
 * Present then copies each picture into the texture and draws it stretched over the window.
 * FitToScreen must follow a change of screen size, because Present ignores pictures of any other
 * size. The scale is either fixed by the options or worked out from the desktop's usable area.
 */
#include "engine/window/DesktopWindow.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The desktop lends a window less than its usable area: room for the title bar.
constexpr int kDecorationAllowance = 40;

// Rounds to the nearest pixel and never returns less than 1: 1080 at 0.67 is 723.6, which gives
// 724.
int Scaled(int pixels, float scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

} // namespace

// Released in reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window. Each step is checked, so this also cleans up after an Open that stopped
// halfway.
DesktopWindow::~DesktopWindow()
{
    if (m_Texture != nullptr) {
        SDL_DestroyTexture(m_Texture);
    }
    if (m_Renderer != nullptr) {
        SDL_DestroyRenderer(m_Renderer);
    }
    if (m_Window != nullptr) {
        SDL_DestroyWindow(m_Window);
    }
    if (m_VideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

float DesktopWindow::FitScale(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0 || desktopWidth <= 0 || desktopHeight <= 0) {
        return 1.0f;
    }
    // The tighter of the two directions decides. A 320x180 screen on a 1920x1040 area gives min(6,
    // 5.77), rounded down to 5 so that pixels stay whole.
    const double fit =
        std::min(static_cast<double>(desktopWidth) / screenWidth, static_cast<double>(desktopHeight) / screenHeight);
    if (fit >= 1.0) {
        return static_cast<float>(std::floor(fit));
    }
    // Below 1 the scale is cut to hundredths, downwards so that the window still fits: 1920x1080
    // on 1366x728 gives 0.674, hence 0.67. It never drops below 0.1, even if the window is then
    // larger than the desktop.
    return static_cast<float>(std::max(0.1, std::floor(fit * 100.0) / 100.0));
}

float DesktopWindow::ScaleFor(int screenWidth, int screenHeight) const
{
    if (!m_FitDesktop) {
        return m_Scale;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1.0f;
    }
    // If the allowance uses up the whole height, FitScale receives a value of zero or less and
    // answers 1.
    return FitScale(screenWidth, screenHeight, usable.w, usable.h - kDecorationAllowance);
}

bool DesktopWindow::Open(const DesktopWindowOptions& options, int screenWidth, int screenHeight)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: SDL cannot start its video (") + SDL_GetError() +
                   "); without a display set SDL_VIDEODRIVER=offscreen or run under Xvfb");
        return false;
    }
    // Set only after SDL has started, so that the destructor's SDL_QuitSubSystem matches a
    // successful start.
    m_VideoStarted = true;
    // Without a display there is nothing to accelerate: SDL's own software drawing, no GL probe
    // (which would load the GL driver for nothing).
    const std::string driver = VideoDriver();
    const bool headless = driver == "offscreen" || driver == "dummy";
    if (headless) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Zero, a negative number and NaN all select fitting to the desktop; the negated comparison is
    // what catches NaN.
    m_FitDesktop = !(options.scale > 0.0f);
    m_Scale = options.scale;
    m_ScreenWidth = std::max(1, screenWidth);
    m_ScreenHeight = std::max(1, screenHeight);
    // Needs the three members above: ScaleFor returns m_Scale unchanged when the scale is fixed
    // and otherwise replaces it with the fitted one.
    m_Scale = ScaleFor(m_ScreenWidth, m_ScreenHeight);
    m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                Scaled(m_ScreenWidth, m_Scale), Scaled(m_ScreenHeight, m_Scale), SDL_WINDOW_SHOWN);
    if (m_Window == nullptr) {
        Log::Error(std::string("Window: SDL cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    m_Renderer = headless ? nullptr : SDL_CreateRenderer(m_Window, -1, 0);
    // Covers both the headless case and a machine where SDL's default renderer cannot be created.
    if (m_Renderer == nullptr) {
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_Renderer == nullptr) {
        Log::Error(std::string("Window: SDL cannot draw into the window (") + SDL_GetError() + ")");
        return false;
    }
    // SDL sends typed text as events only while text input is on.
    SDL_StartTextInput();
    return MakeTexture();
}

bool DesktopWindow::MakeTexture()
{
    if (m_Texture != nullptr) {
        SDL_DestroyTexture(m_Texture);
    }
    // Bytes r, g, b, a in memory, as the renderer's pixels are.
    m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_ScreenWidth,
                                  m_ScreenHeight);
    if (m_Texture == nullptr) {
        Log::Error(std::string("Window: SDL cannot make the picture's texture (") + SDL_GetError() + ")");
        return false;
    }
    // Whole-number scales keep pixels square and sharp; others are filtered.
    const bool whole = m_Scale >= 1.0f && std::floor(m_Scale) == m_Scale;
    SDL_SetTextureScaleMode(m_Texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The picture replaces what is beneath it, so its alpha values have no effect on the window.
    SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_NONE);
    return true;
}

void DesktopWindow::FitToScreen(int screenWidth, int screenHeight)
{
    if (m_Window == nullptr || (screenWidth == m_ScreenWidth && screenHeight == m_ScreenHeight)) {
        return;
    }
    m_ScreenWidth = std::max(1, screenWidth);
    m_ScreenHeight = std::max(1, screenHeight);
    m_Scale = ScaleFor(m_ScreenWidth, m_ScreenHeight);
    // A fixed scale stays as it was, so the window grows or shrinks with the screen.
    SDL_SetWindowSize(m_Window, Scaled(m_ScreenWidth, m_Scale), Scaled(m_ScreenHeight, m_Scale));
    MakeTexture();
}

void DesktopWindow::Present(const raster::PixelBuffer& picture)
{
    // The copy below takes its row length and row count from the screen size, so a picture of
    // another size would be read outside its rows.
    if (m_Texture == nullptr || picture.Width() != m_ScreenWidth || picture.Height() != m_ScreenHeight) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_Texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    // The picture's row 0 is the bottom; the texture's is the top.
    const std::size_t rowBytes = static_cast<std::size_t>(m_ScreenWidth) * 4;
    for (int y = 0; y < m_ScreenHeight; ++y) {
        // Rows are copied one at a time because the order is reversed and the pitch may exceed the
        // row's own bytes. With a height of 3, texture rows 0, 1, 2 take picture rows 2, 1, 0.
        std::memcpy(static_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                    picture.ColorRow(m_ScreenHeight - 1 - y), rowBytes);
    }
    SDL_UnlockTexture(m_Texture);
    SDL_RenderClear(m_Renderer);
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, nullptr);
    SDL_RenderPresent(m_Renderer);
}

void DesktopWindow::Poll(std::vector<WindowAction>& actions)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The mapping is taken anew for each event, so it reflects the window size at that moment.
        WindowEvents::Translate(event, Mapping(), actions);
    }
}

bool DesktopWindow::Minimised() const
{
    return m_Window != nullptr && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
}

WindowMapping DesktopWindow::Mapping() const
{
    WindowMapping mapping;
    mapping.screenWidth = m_ScreenWidth;
    mapping.screenHeight = m_ScreenHeight;
    if (m_Window != nullptr) {
        SDL_GetWindowSize(m_Window, &mapping.windowWidth, &mapping.windowHeight);
    }
    return mapping;
}

// SDL never gives 0 to a window, so 0 means that none is open.
Uint32 DesktopWindow::Id() const { return m_Window != nullptr ? SDL_GetWindowID(m_Window) : 0; }

std::string DesktopWindow::VideoDriver() const
{
    // SDL returns null until its video has started; that becomes an empty name.
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

} // namespace engine

#pragma once
// The desktop window over SDL2: the screen's picture stretched over a window of the screen's size
// times a scale, presented through a streaming texture, and the window's events. The scale is the
// one asked for, or the largest that fits the desktop (whole numbers from 1 up, hundredths below),
// worked out again when the game changes the screen's size. Without a display SDL's "offscreen" or
// "dummy" video driver (SDL_VIDEODRIVER) runs it all the same.

#include "engine/render/raster/PixelBuffer.h"
#include "engine/window/WindowEvents.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

/// How the window opens.
struct DesktopWindowOptions {
    std::string title = "antgame";
    /// Window pixels per screen pixel; 0 fits the desktop.
    float scale = 0.0f;
};

/// One window showing the screen's picture.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens the window for a screen size; false (with the reason logged) when SDL cannot.
    bool Open(const DesktopWindowOptions& options, int screenWidth, int screenHeight);
    bool IsOpen() const { return m_Window != nullptr; }
    /// Follows a new screen size (nothing when it is the same).
    void FitToScreen(int screenWidth, int screenHeight);
    /// Shows a picture of the screen's size (row 0 at the bottom).
    void Present(const raster::PixelBuffer& picture);
    /// Appends the actions of the events waiting.
    void Poll(std::vector<WindowAction>& actions);
    bool Minimised() const;

    WindowMapping Mapping() const;
    float Scale() const { return m_Scale; }
    /// The SDL id of the window (events pushed by tests name it).
    Uint32 Id() const;
    /// The name of SDL's video driver in use.
    std::string VideoDriver() const;

    /// The largest scale at which a screen fits a desktop area: whole numbers from 1 up, else
    /// hundredths (never below 0.1).
    static float FitScale(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight);

private:
    float ScaleFor(int screenWidth, int screenHeight) const;
    bool MakeTexture();

    bool m_FitDesktop = true;
    float m_Scale = 1.0f;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    bool m_VideoStarted = false;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
};

} // namespace engine

/*
 * Compares the real screen with the design size, casting to float first so that the divisions keep
 * their fractions.
 */
#include "shell/ui/adapters/AppConst.h"

#include "engine/render/Screen.h"

namespace AppConst {

float AspectRatio()
{
    return static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
}

float DesignRatio() { return static_cast<float>(DesignWidth) / static_cast<float>(DesignHeight); }

float WidthRatio() { return static_cast<float>(engine::Screen::Width()) / static_cast<float>(DesignWidth); }

// Equals AspectRatio over DesignRatio: a 1080 x 2400 screen gives 1.5 x 1280 / 2400 = 0.8.
float ScaleFactor()
{
    return WidthRatio() * static_cast<float>(DesignHeight) / static_cast<float>(engine::Screen::Height());
}

} // namespace AppConst

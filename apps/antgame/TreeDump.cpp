/*
 * Prints the active objects of the running application depth first, a parent before its children,
 * each with its path, a tab and its rectangle. AfterFrame acts only on the frames collected in
 * m_Frames and hands each root object to Print, which calls itself for the children.
 */
#include "apps/antgame/TreeDump.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/TapTargets.h"
#include "engine/render/Screen.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// "x,y wxh" in PNG pixels, or "-" for an object that covers nothing on the screen.
std::string RectText(const engine::GameObject& object)
{
    const auto rect = engine::TapTargets::ScreenRectOf(object);
    if (!rect) {
        return "-";
    }
    const auto round = [](float value) { return std::to_string(static_cast<long>(std::lround(value))); };
    // The upper edge is counted from the bottom, the PNG's rows from the top: height 1000 and YMax
    // 900 give row 100.
    const float top = static_cast<float>(engine::Screen::Height()) - rect->YMax();
    return round(rect->XMin()) + "," + round(top) + " " + round(std::fabs(rect->width)) + "x" +
           round(std::fabs(rect->height));
}

void Print(const engine::GameObject& object)
{
    // An inactive object ends its branch: its children are not visited.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const std::string line = engine::TapTargets::TapPathOf(object) + "\t" + RectText(object) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    for (const engine::GameObject* child : object.Children()) {
        Print(*child);
    }
}

} // namespace

void TreeDump::AfterFrame(int frame) const
{
    const engine::Application* app = engine::Application::Instance();
    if (m_Frames.count(frame) == 0 || app == nullptr) {
        return;
    }
    std::printf("tree of frame %d:\n", frame);
    for (const engine::GameObject* root : app->RootObjects()) {
        Print(*root);
    }
    // Pushes the buffered lines out now, so that a reader of the output has the whole tree before
    // the next frame.
    std::fflush(stdout);
}

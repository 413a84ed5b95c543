#pragma once
// Immediate-mode labels and boxes: code calls Gui::Label or Gui::Box during a frame (usually in Update
// or LateUpdate), and the renderer draws that frame's calls last, over everything. Rectangles are in
// screen pixels with the origin at the top left, as immediate-mode layouts count. Calls of an earlier
// frame are dropped, so nothing piles up when no frame is drawn.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

/// How an immediate label's text looks.
struct GuiStyle {
    float fontSize = 14.0f;
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

namespace Gui {

/// One call of the frame.
struct Entry {
    Rect rect;
    std::string text;
    GuiStyle style;
    /// A box: a dark panel under the text.
    bool box = false;
};

/// A text in a rectangle.
void Label(const Rect& rect, std::string text, const GuiStyle& style = {});
/// A dark panel with a text at its top centre.
void Box(const Rect& rect, std::string text = {}, GuiStyle style = {});
/// The calls made in the current frame, in order.
std::vector<Entry> CurrentEntries();

} // namespace Gui

} // namespace engine

/*
 * Collects immediate-mode labels and boxes in one static queue that belongs to a single frame.
 */
#include "engine/render/Gui.h"

#include "engine/core/Time.h"

namespace engine::Gui {

namespace {

struct Queue {
    std::int64_t frame = -1;
    std::vector<Entry> entries;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

std::vector<Entry>& Current()
{
    Queue& q = TheQueue();
    // The first access in a new frame, a read included, drops the older entries.
    if (q.frame != Time::FrameCount()) {
        q.frame = Time::FrameCount();
        q.entries.clear();
    }
    return q.entries;
}

} // namespace

void Label(const Rect& rect, std::string text, const GuiStyle& style)
{
    Current().push_back({rect, std::move(text), style, false});
}

void Box(const Rect& rect, std::string text, GuiStyle style)
{
    // The style is a by-value copy, so the caller's alignment stays untouched.
    style.alignment = TextAnchor::UpperCenter;
    Current().push_back({rect, std::move(text), style, true});
}

std::vector<Entry> CurrentEntries() { return Current(); }

} // namespace engine::Gui

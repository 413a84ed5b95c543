#pragma once
// The scripted taps of --tap: an object by path (PATH, PATH#N for the N-th active sibling of a repeated
// name) or a screen pixel (X,Y, origin top left as in the PNG), each pressed in its frame and released
// in the next, through the same tap service the test driver uses.

#include "engine/math/Vector2.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TapScript {
public:
    /// "PATH@FRAME", "PATH#N@FRAME" or "X,Y@FRAME" (FRAME from 1); false when the text is none of these.
    bool Add(std::string_view text);
    bool Empty() const { return m_Taps.empty(); }
    /// The frame of the last tap (0 without taps).
    int LastFrame() const;
    /// Releases the presses of the frame before and presses this frame's taps, before its tick. A tap on
    /// a path that is missing, or that lands on another object than the one named, is warned about.
    void QueueFrame(int frame);

private:
    struct Tap {
        std::string path;
        /// A pixel tap's point in PNG coordinates.
        std::optional<engine::Vector2> pixel;
    };
    void Press(const engine::Vector2& point);

    std::multimap<int, Tap> m_Taps;
    std::vector<engine::Vector2> m_Held;
};

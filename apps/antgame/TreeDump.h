#pragma once
// --dump-tree FRAME: after that frame, every active object's path (as --tap reads it back) with the
// screen rectangle it covers, in PNG pixels (origin top left), one a line on standard output.

#include <set>

class TreeDump {
public:
    void Add(int frame) { m_Frames.insert(frame); }
    bool Empty() const { return m_Frames.empty(); }
    int LastFrame() const { return m_Frames.empty() ? 0 : *m_Frames.rbegin(); }
    /// Prints the tree when frame is one asked for (call after its tick).
    void AfterFrame(int frame) const;

private:
    std::set<int> m_Frames;
};

#pragma once
// A flip-book of sprites: which frame shows at a moment, at a frame rate, from a phase.

#include <string>
#include <vector>

namespace engine {

/// Sprite names shown one after the other at a frame rate, looping.
class SpriteFrames {
public:
    SpriteFrames() = default;
    SpriteFrames(std::vector<std::string> frames, float framesPerSecond);

    /// Number of frames.
    int Count() const;
    /// Frames per second.
    float FramesPerSecond() const;
    /// The frame index at `seconds`, starting `phase` frames in: whole part of (phase + seconds x rate)
    /// modulo the count, never negative; -1 without frames.
    int IndexAt(double seconds, int phase = 0) const;
    /// The sprite name at `seconds` (empty without frames).
    const std::string& NameAt(double seconds, int phase = 0) const;
    /// Every frame's sprite name.
    const std::vector<std::string>& Frames() const;

private:
    std::vector<std::string> m_Frames;
    float m_FramesPerSecond = 0.f;
};

} // namespace engine

/*
 * Works out the frame of a looping flip-book from the time alone, so no playback position is
 * stored and moments can be asked for in any order.
 */
#include "engine/anim/SpriteFrames.h"

#include <cmath>

namespace engine {

SpriteFrames::SpriteFrames(std::vector<std::string> frames, float framesPerSecond)
    : m_Frames(std::move(frames)), m_FramesPerSecond(framesPerSecond)
{}

int SpriteFrames::Count() const { return static_cast<int>(m_Frames.size()); }

float SpriteFrames::FramesPerSecond() const { return m_FramesPerSecond; }

int SpriteFrames::IndexAt(double seconds, int phase) const
{
    const int count = Count();
    if (count == 0) {
        return -1;
    }
    // Floor keeps times below zero in step: 4 frames at 10 per second and -0.05 seconds give -1,
    // which wraps to 3.
    const long long frame = static_cast<long long>(std::floor(phase + seconds * m_FramesPerSecond));
    const long long wrapped = frame % count;
    return static_cast<int>(wrapped < 0 ? wrapped + count : wrapped);
}

const std::string& SpriteFrames::NameAt(double seconds, int phase) const
{
    static const std::string none;
    const int index = IndexAt(seconds, phase);
    return index < 0 ? none : m_Frames[index];
}

const std::vector<std::string>& SpriteFrames::Frames() const { return m_Frames; }

} // namespace engine

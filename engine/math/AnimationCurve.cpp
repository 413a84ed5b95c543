/*
 * Builds and evaluates a cubic Hermite curve over keys held in time order. The constructor sorts
 * and MoveKey reinserts in place, and Evaluate depends on that order for its end checks and its
 * binary search. Linear and EaseInOut build two-key curves that differ only in their tangents.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys))
{
    // Stability matters for keys of equal time: between the ends of the curve they form a jump,
    // from the first one's value to the last one's.
    std::stable_sort(m_Keys.begin(), m_Keys.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would make the slope below divide by zero.
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    }
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_Keys.empty()) {
        return 0.0f;
    }
    if (time <= m_Keys.front().time) {
        return m_Keys.front().value;
    }
    if (time >= m_Keys.back().time) {
        return m_Keys.back().value;
    }
    // The first key after time; the one before it is at or before time, so the span is never empty.
    const auto next =
        std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *std::prev(next);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. For
    // Linear(0, 0, 2, 10) at time 0.5, s is 0.25 and the terms are 0 + 1.40625 + 1.5625 - 0.46875
    // = 2.5, which is on the line.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || index >= Length()) {
        return -1;
    }
    m_Keys.erase(m_Keys.begin() + index);
    // Searched after the erase, so the index counts without the old key: with keys at 0, 1 and 2,
    // moving index 0 to time 1.5 returns 1.
    const auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), key, EarlierThan);
    return static_cast<int>(std::distance(m_Keys.begin(), m_Keys.insert(at, key)));
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    }
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

} // namespace engine

#pragma once
// A keyframed curve of one float over time: cubic Hermite between neighbouring keys, flat before the
// first key and after the last. Text effects and screens read a value per position along it.

#include <vector>

namespace engine {

/// One key of a curve: the value at a time and the slopes arriving at it and leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out)
    {}

    bool operator==(const Keyframe&) const = default;
};

/// Keys kept in ascending time; keys of equal time keep the order they were given in.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve through the keys, sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The straight line from (timeStart, valueStart) to (timeEnd, valueEnd), both tangents its slope;
    /// equal times give the single key (timeStart, valueStart).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// An S-curve from (timeStart, valueStart) to (timeEnd, valueEnd): both keys with flat tangents;
    /// equal times give the single key (timeStart, valueStart).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// The value at time: 0 without keys, the first key's value up to its time, the last key's from
    /// its time on, and the Hermite spline of the two keys around it in between.
    float Evaluate(float time) const;
    /// The keys in time order.
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    /// Replaces the key at index and puts it back in time order (after the keys of the same time);
    /// its new index, or -1 (nothing changed) for an index outside the keys.
    int MoveKey(int index, const Keyframe& key);
    /// The number of keys.
    int Length() const { return static_cast<int>(m_Keys.size()); }

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace engine

#pragma once
// Value shapes other than a straight ease from start to end: jumps, punches, shakes and rotations.
// Each ends exactly where the shape says (a jump on its end, a punch and a shake back on the start).

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// How a rotation tween turns.
enum class RotateMode {
    Fast,          ///< the shortest way to the end rotation
    FastBeyond360, ///< through the Euler angles as given, so 720 turns twice
    WorldAxisAdd,  ///< by the given angles about the world axes, added to the start
    LocalAxisAdd,  ///< by the given angles about the object's own axes, added to the start
};

/// Hops from the start to the end: `jumps` arcs of height `power` (negative dips) along `up`.
template <class V>
class JumpPlugin final : public TweenPlugin {
public:
    JumpPlugin(std::function<V()> getter, std::function<void(const V&)> setter, V end, V up, float power, int jumps)
        : m_Getter(std::move(getter)),
          m_Setter(std::move(setter)),
          m_End(end),
          m_Up(up),
          m_Power(power),
          m_Jumps(std::max(jumps, 1))
    {}

    void Capture() override { m_Start = m_Getter(); }

    void Apply(double eased, int /*laps*/) override
    {
        if (eased >= 1.0) {
            m_Setter(m_End);
            return;
        }
        const double hop = eased * m_Jumps;
        const double phase = hop - std::floor(hop);
        const float height = static_cast<float>(4.0 * phase * (1.0 - phase)) * m_Power;
        m_Setter(m_Start + (m_End - m_Start) * static_cast<float>(eased) + m_Up * height);
    }

private:
    std::function<V()> m_Getter;
    std::function<void(const V&)> m_Setter;
    V m_End;
    V m_Up;
    float m_Power;
    int m_Jumps;
    V m_Start{};
};

/// Knocks the value by `punch` and lets it swing back `vibrato` times, fading to the start; with
/// elasticity 0 it never swings past the start.
template <class V>
class PunchPlugin final : public TweenPlugin {
public:
    PunchPlugin(std::function<V()> getter, std::function<void(const V&)> setter, V punch, int vibrato, float elasticity)
        : m_Getter(std::move(getter)),
          m_Setter(std::move(setter)),
          m_Punch(punch),
          m_Vibrato(std::max(vibrato, 1)),
          m_Elasticity(std::clamp(elasticity, 0.f, 1.f))
    {}

    void Capture() override { m_Start = m_Getter(); }

    void Apply(double eased, int /*laps*/) override
    {
        if (eased >= 1.0) {
            m_Setter(m_Start);
            return;
        }
        double swing = std::sin(std::numbers::pi * m_Vibrato * eased);
        if (swing < 0.0) {
            swing *= m_Elasticity;
        }
        m_Setter(m_Start + m_Punch * static_cast<float>(swing * (1.0 - eased)));
    }

private:
    std::function<V()> m_Getter;
    std::function<void(const V&)> m_Setter;
    V m_Punch;
    int m_Vibrato;
    float m_Elasticity;
    V m_Start{};
};

/// Shakes the value around its start in the x-y plane: `vibrato` shakes per second of `strength`
/// (per axis), each turning by up to `randomness` degrees from the way back, optionally fading out and
/// snapped to whole numbers. Deterministic: the shake's own generator is seeded by the caller.
template <class V>
class ShakePlugin final : public TweenPlugin {
public:
    ShakePlugin(std::function<V()> getter, std::function<void(const V&)> setter, float duration, Vector2 strength,
                int vibrato, float randomness, bool snapping, bool fadeOut, std::uint32_t seed)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_Snapping(snapping), m_FadeOut(fadeOut)
    {
        RandomGenerator random(seed);
        const int shakes = std::max(1, static_cast<int>(std::lround(std::max(0.f, duration) * std::max(vibrato, 1))));
        float angle = random.Range(0.f, 360.f);
        m_Points.push_back(Vector2::Zero());
        for (int i = 1; i < shakes; ++i) {
            angle += 180.f + random.Range(-randomness, randomness);
            const double radians = angle * std::numbers::pi / 180.0;
            m_Points.push_back({strength.x * static_cast<float>(std::cos(radians)),
                                strength.y * static_cast<float>(std::sin(radians))});
        }
        m_Points.push_back(Vector2::Zero());
    }

    void Capture() override { m_Start = m_Getter(); }

    void Apply(double eased, int /*laps*/) override
    {
        if (eased >= 1.0 || eased <= 0.0) {
            m_Setter(m_Start);
            return;
        }
        const double at = eased * (m_Points.size() - 1);
        const std::size_t index = static_cast<std::size_t>(std::floor(at));
        const float blend = static_cast<float>(at - index);
        Vector2 offset = m_Points[index] + (m_Points[index + 1] - m_Points[index]) * blend;
        if (m_FadeOut) {
            offset *= static_cast<float>(1.0 - eased);
        }
        V value = m_Start;
        value.x += offset.x;
        value.y += offset.y;
        if (m_Snapping) {
            value.x = std::round(value.x);
            value.y = std::round(value.y);
        }
        m_Setter(value);
    }

private:
    std::function<V()> m_Getter;
    std::function<void(const V&)> m_Setter;
    bool m_Snapping;
    bool m_FadeOut;
    std::vector<Vector2> m_Points;
    V m_Start{};
};

/// How a path tween joins its waypoints.
enum class PathType {
    Linear,     ///< straight lines
    CatmullRom, ///< a smooth curve through every point
};

/// Moves along waypoints at an even speed, from the value at the start (added in front when it is not
/// the first waypoint) to the last waypoint. Curves are measured with `resolution` samples per segment.
class PathPlugin final : public TweenPlugin {
public:
    PathPlugin(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
               std::vector<Vector3> waypoints, PathType type, int resolution);

    void Capture() override;
    void Apply(double eased, int laps) override;

private:
    std::function<Vector3()> m_Getter;
    std::function<void(const Vector3&)> m_Setter;
    std::vector<Vector3> m_Waypoints;
    PathType m_Type;
    int m_Resolution;
    std::vector<Vector3> m_Samples;
    std::vector<double> m_Distances;
};

/// Types a text out: the text becomes a growing start of the end text, a character (UTF-8 code point)
/// at a time. With rich text, markup tags ("<color=red>") count as no characters and appear whole.
class TypedTextPlugin final : public TweenPlugin {
public:
    TypedTextPlugin(std::function<void(const std::string&)> setter, std::string end, bool richText);

    void Capture() override;
    void Apply(double eased, int laps) override;

    /// The start of `text` that shows `characters` characters.
    static std::string Prefix(const std::string& text, std::size_t characters, bool richText);
    /// Characters of `text` that show.
    static std::size_t VisibleLength(const std::string& text, bool richText);

private:
    std::function<void(const std::string&)> m_Setter;
    std::string m_End;
    bool m_RichText;
    std::size_t m_Length = 0;
};

/// Turns a rotation read and written as a quaternion (see RotateMode).
class RotatePlugin final : public TweenPlugin {
public:
    RotatePlugin(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter, Vector3 euler,
                 RotateMode mode);

    void Capture() override;
    void Apply(double eased, int laps) override;

private:
    std::function<Quaternion()> m_Getter;
    std::function<void(const Quaternion&)> m_Setter;
    Vector3 m_Euler;
    RotateMode m_Mode;
    Quaternion m_Start = Quaternion::Identity();
    Vector3 m_StartEuler;
};

} // namespace engine

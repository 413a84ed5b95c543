/*
 * Computes the values that path, typed text and rotation tweens show. Capture must run before
 * Apply: it reads the start value or measures the content, and Apply then turns eased progress
 * into a value for the setter. Paths are flattened into samples with running distances so that
 * progress follows length. Text is cut at whole characters, with both the count and the cut going
 * through the same walk, so they agree on what is visible.
 */
#include "engine/tween/TweenPlugins.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bytes of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Walks `text`, calling visit(position, length, isTag) for each character or whole tag.
template <class Visit>
void WalkText(const std::string& text, bool richText, Visit visit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            // A '<' with no '>' after it is no tag and falls through to count as a visible
            // character.
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                if (!visit(i, close + 1 - i, true)) {
                    return;
                }
                i = close + 1;
                continue;
            }
        }
        // The cap keeps a sequence cut off at the end of the text from reaching past it.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (!visit(i, length, false)) {
            return;
        }
        i += length;
    }
}

// The Catmull-Rom point between p1 and p2 at u in [0, 1], with p0 and p3 as the neighbours.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u)
{
    // At u = 0 this gives p1 and at u = 1 it gives p2, so neighbouring segments join without a
    // gap.
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
           0.5f;
}

} // namespace

PathPlugin::PathPlugin(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                       std::vector<Vector3> waypoints, PathType type, int resolution)
    : m_Getter(std::move(getter)),
      m_Setter(std::move(setter)),
      m_Waypoints(std::move(waypoints)),
      m_Type(type),
      m_Resolution(std::max(resolution, 1))
{}

void PathPlugin::Capture()
{
    std::vector<Vector3> points;
    const Vector3 start = m_Getter();
    // A first waypoint equal to the start is not doubled. With no waypoints the path is the start
    // alone, so there is always at least one point.
    if (m_Waypoints.empty() || !(m_Waypoints.front() == start)) {
        points.push_back(start);
    }
    points.insert(points.end(), m_Waypoints.begin(), m_Waypoints.end());
    m_Samples.clear();
    m_Samples.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (m_Type == PathType::Linear) {
            m_Samples.push_back(points[i + 1]);
            continue;
        }
        // The ends borrow themselves as neighbours.
        const Vector3& p0 = i == 0 ? points[i] : points[i - 1];
        const Vector3& p3 = i + 2 < points.size() ? points[i + 2] : points[i + 1];
        // Starts at 1 because the segment's first point is already the last sample. Three points
        // at resolution 10 give 1 + 2 x 10 = 21 samples.
        for (int step = 1; step <= m_Resolution; ++step) {
            m_Samples.push_back(CatmullRom(p0, points[i], points[i + 1], p3, static_cast<float>(step) / m_Resolution));
        }
    }
    // Entry i is the length of the path up to sample i, so both lists have the same size and the
    // last entry is the total.
    m_Distances.assign(1, 0.0);
    for (std::size_t i = 1; i < m_Samples.size(); ++i) {
        m_Distances.push_back(m_Distances.back() + Vector3::Distance(m_Samples[i - 1], m_Samples[i]));
    }
}

void PathPlugin::Apply(double eased, int /*laps*/)
{
    if (m_Samples.empty()) {
        return;
    }
    const double total = m_Distances.back();
    // Eases that overshoot stop at the path's end, and a path of no length shows its first sample
    // until the end. Past this check there are at least two samples.
    if (eased >= 1.0 || total <= 0.0) {
        m_Setter(eased >= 1.0 ? m_Samples.back() : m_Samples.front());
        return;
    }
    const double wanted = std::max(0.0, eased) * total;
    // Finds the first sample beyond the wanted length. With distances 0, 2, 6 and eased 0.5,
    // wanted is 3, index is 2 and blend is (3 - 2) / 4 = 0.25. The clamp keeps index - 1 valid.
    const auto after = std::upper_bound(m_Distances.begin(), m_Distances.end(), wanted);
    const std::size_t index =
        std::min<std::size_t>(std::max<std::ptrdiff_t>(after - m_Distances.begin(), 1), m_Samples.size() - 1);
    const double length = m_Distances[index] - m_Distances[index - 1];
    const float blend = length > 0.0 ? static_cast<float>((wanted - m_Distances[index - 1]) / length) : 1.f;
    m_Setter(m_Samples[index - 1] + (m_Samples[index] - m_Samples[index - 1]) * blend);
}

TypedTextPlugin::TypedTextPlugin(std::function<void(const std::string&)> setter, std::string end, bool richText)
    : m_Setter(std::move(setter)), m_End(std::move(end)), m_RichText(richText)
{}

void TypedTextPlugin::Capture() { m_Length = VisibleLength(m_End, m_RichText); }

void TypedTextPlugin::Apply(double eased, int /*laps*/)
{
    if (eased >= 1.0) {
        m_Setter(m_End);
        return;
    }
    // Rounds to the nearest character: half of 5 is 2.5, which shows 3. The clamp keeps an ease
    // that dips below 0 from giving a negative count.
    const auto shown = static_cast<std::size_t>(std::lround(std::clamp(eased, 0.0, 1.0) * m_Length));
    m_Setter(Prefix(m_End, shown, m_RichText));
}

std::string TypedTextPlugin::Prefix(const std::string& text, std::size_t characters, bool richText)
{
    std::size_t end = 0;
    std::size_t counted = 0;
    WalkText(text, richText, [&](std::size_t position, std::size_t length, bool isTag) {
        if (!isTag) {
            // Stops at the next visible character rather than right after the last one wanted, so
            // tags in between are kept: 2 characters of "<b>Hi</b>!" give "<b>Hi</b>".
            if (counted == characters) {
                return false;
            }
            ++counted;
        }
        end = position + length;
        return true;
    });
    return text.substr(0, end);
}

std::size_t TypedTextPlugin::VisibleLength(const std::string& text, bool richText)
{
    std::size_t count = 0;
    WalkText(text, richText, [&](std::size_t, std::size_t, bool isTag) {
        count += isTag ? 0 : 1;
        return true;
    });
    return count;
}

RotatePlugin::RotatePlugin(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                           Vector3 euler, RotateMode mode)
    : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_Euler(euler), m_Mode(mode)
{}

void RotatePlugin::Capture()
{
    m_Start = m_Getter();
    m_StartEuler = m_Start.EulerAngles();
}

void RotatePlugin::Apply(double eased, int laps)
{
    // Each lap adds the whole change once more: half way through with one lap behind it, the
    // amount is 1.5. Fast leaves laps out and uses the eased value alone.
    const float amount = static_cast<float>(eased + laps);
    switch (m_Mode) {
    case RotateMode::Fast:
        m_Setter(Quaternion::Slerp(m_Start, Quaternion::Euler(m_Euler), static_cast<float>(eased)));
        return;
    case RotateMode::FastBeyond360:
        // Blends the angles themselves, not the orientations, so full turns survive: from 0 to 720
        // the half-way angle is 360.
        m_Setter(Quaternion::Euler(m_StartEuler + (m_Euler - m_StartEuler) * amount));
        return;
    // The side of the product decides the axes: the added turn goes on the left for world axes and
    // on the right for the object's own.
    case RotateMode::WorldAxisAdd: m_Setter(Quaternion::Euler(m_Euler * amount) * m_Start); return;
    case RotateMode::LocalAxisAdd: m_Setter(m_Start * Quaternion::Euler(m_Euler * amount)); return;
    }
}

} // namespace engine

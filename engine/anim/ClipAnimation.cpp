#include "engine/anim/ClipAnimation.h"

#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kMaxCyclesPerStep = 10000.0;
// Times closer than this count as equal, so that sums of float frame times land on event times.
constexpr double kTimeEpsilon = 1e-6;

bool ReadClip(const Json& json, AnimationClipData& clip, std::string& error)
{
    if (!json.is_object()) {
        error = "clips holds something that is not an object";
        return false;
    }
    const Json* name = FindMember(json, "name");
    const Json* length = FindMember(json, "length");
    if (name == nullptr || !name->is_string() || name->get<std::string>().empty()) {
        error = "a clip has no name";
        return false;
    }
    clip.name = name->get<std::string>();
    if (length == nullptr || !length->is_number() || length->get<double>() < 0.0) {
        error = "clip \"" + clip.name + "\" has no length";
        return false;
    }
    clip.length = length->get<float>();
    if (const Json* loop = FindMember(json, "loop"); loop != nullptr && loop->is_boolean()) {
        clip.loop = loop->get<bool>();
    }
    if (const Json* events = FindMember(json, "events")) {
        if (!events->is_array()) {
            error = "clip \"" + clip.name + "\" has events that are not a list";
            return false;
        }
        for (const Json& event : *events) {
            const Json* time = FindMember(event, "time");
            const Json* eventName = FindMember(event, "name");
            if (time == nullptr || !time->is_number() || eventName == nullptr || !eventName->is_string()) {
                error = "clip \"" + clip.name + "\" has an event without a time and a name";
                return false;
            }
            clip.events.push_back({std::clamp(time->get<float>(), 0.f, clip.length), eventName->get<std::string>()});
        }
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
}

} // namespace

ClipAnimation::ClipAnimation(const ClipAnimation& other)
    : ClockedComponent(other),
      m_Clips(other.m_Clips),
      m_AutoClip(other.m_AutoClip),
      m_PlayAutomatically(other.m_PlayAutomatically)
{}

bool ClipAnimation::Play(std::string_view clip, float speed)
{
    const AnimationClipData* found = FindClip(clip);
    if (found == nullptr) {
        Log::Warning("[Animation] " + Name() + " has no clip \"" + std::string(clip) + "\"");
        return false;
    }
    m_Current = found;
    m_CurrentName = found->name;
    m_Time = 0.0;
    m_LastTime = -1.0;
    m_Speed = std::max(0.f, speed);
    ++m_PlaySerial;
    return true;
}

void ClipAnimation::Stop()
{
    m_Current = nullptr;
    m_CurrentName.clear();
    m_Time = 0.0;
    ++m_PlaySerial;
}

bool ClipAnimation::IsPlaying() const { return m_Current != nullptr; }

bool ClipAnimation::IsPlaying(std::string_view clip) const { return m_Current != nullptr && m_CurrentName == clip; }

const std::string& ClipAnimation::CurrentClip() const { return m_CurrentName; }

float ClipAnimation::Time() const { return static_cast<float>(m_Time); }

float ClipAnimation::Speed() const { return m_Speed; }

void ClipAnimation::SetSpeed(float speed) { m_Speed = std::max(0.f, speed); }

void ClipAnimation::AddClip(AnimationClipData clip)
{
    const std::string playing = m_CurrentName;
    const auto found =
        std::find_if(m_Clips.begin(), m_Clips.end(), [&](const AnimationClipData& c) { return c.name == clip.name; });
    if (found != m_Clips.end()) {
        *found = std::move(clip);
    } else {
        m_Clips.push_back(std::move(clip));
    }
    // The list may have moved: find the playing clip again.
    m_Current = playing.empty() ? nullptr : FindClip(playing);
}

const AnimationClipData* ClipAnimation::FindClip(std::string_view name) const
{
    const auto found =
        std::find_if(m_Clips.begin(), m_Clips.end(), [&](const AnimationClipData& c) { return c.name == name; });
    return found == m_Clips.end() ? nullptr : &*found;
}

void ClipAnimation::ReadTemplate(TemplateReader& reader, ClipAnimation& component)
{
    reader("clip", component.m_AutoClip)("playAutomatically", component.m_PlayAutomatically)("unscaledTime",
                                                                                             component.m_UnscaledTime);
    if (const Json* clips = reader.Take("clips")) {
        if (!clips->is_array()) {
            reader.Fail("clips is not a list");
            return;
        }
        for (const Json& json : *clips) {
            AnimationClipData clip;
            std::string error;
            if (!ReadClip(json, clip, error)) {
                reader.Fail(error);
                return;
            }
            component.AddClip(std::move(clip));
        }
    }
}

void ClipAnimation::Awake()
{
    if (m_PlayAutomatically && !m_AutoClip.empty()) {
        Play(m_AutoClip);
    }
}

void ClipAnimation::AnimationTick(float dt)
{
    if (m_Current == nullptr) {
        return;
    }
    const std::uint64_t serial = m_PlaySerial;
    const AnimationClipData& clip = *m_Current;
    const double from = m_LastTime;
    const double to = m_Time + std::max(0.f, dt) * m_Speed;
    m_Time = to;
    m_LastTime = to;
    const double length = clip.length;
    const bool cycles = clip.loop && length > 0.0;
    double cycle = from < 0.0 || length <= 0.0 ? 0.0 : std::floor(from / length);
    if (cycles && (to - std::max(from, 0.0)) / length > kMaxCyclesPerStep) {
        // A step far longer than the clip: only its last cycles are played out.
        cycle = std::floor(to / length) - kMaxCyclesPerStep;
    }
    while (true) {
        const double start = cycle * length;
        for (const ClipEvent& event : clip.events) {
            const double at = start + event.time;
            if (at > from + kTimeEpsilon && at <= to + kTimeEpsilon) {
                EventRaised.Invoke(event.name);
                if (serial != m_PlaySerial) {
                    // A listener played another clip or stopped this one.
                    return;
                }
            }
        }
        if (!cycles || start + length > to + kTimeEpsilon) {
            break;
        }
        cycle += 1.0;
    }
    if (!clip.loop && to + kTimeEpsilon >= length) {
        Stop();
    } else if (cycles) {
        // Wrapped, with the events up to here already raised.
        m_Time = std::fmod(to, length);
        m_LastTime = m_Time;
    }
}

} // namespace engine

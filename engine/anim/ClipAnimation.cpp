/*
 * Plays one clip at a time by moving a clock along its timed events and raising those it passes.
 * ReadTemplate checks the clips and stores them through AddClip, Play picks one by name, and each
 * AnimationTick raises the events between the last reported time and the new one. Play and Stop
 * both raise a serial number, which tells a running tick that a listener has changed what plays.
 */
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

// Gives up at the first fault with a message in error, leaving the clip half filled, so the caller
// must drop it. A "loop" that is not a boolean is passed over and the default stays.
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
            // Clamped into the clip: an event at 2.5 in a clip of length 2 is raised at 2. This is
            // why the length must be read before the events.
            clip.events.push_back({std::clamp(time->get<float>(), 0.f, clip.length), eventName->get<std::string>()});
        }
    }
    // AnimationTick raises events in list order, so the list must be in time order. The stable
    // sort keeps events of equal time in the order the template gives them.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
}

} // namespace

// An unknown name leaves the clip that is playing untouched. Naming the current clip restarts it.
bool ClipAnimation::Play(std::string_view clip, float speed)
{
    const AnimationClipData* found = FindClip(clip);
    if (found == nullptr) {
        Log::Warning("[Animation] " + Name() + " has no clip \"" + std::string(clip) + "\"");
        return false;
    }
    m_Runtime.current = found;
    m_Runtime.currentName = found->name;
    m_Runtime.time = 0.0;
    // A tick leaves out its own starting time, so this must lie below zero for an event at time 0
    // to be raised by the first tick.
    m_Runtime.lastTime = -1.0;
    m_Runtime.speed = std::max(0.f, speed);
    ++m_Runtime.playSerial;
    return true;
}

void ClipAnimation::Stop()
{
    m_Runtime.current = nullptr;
    m_Runtime.currentName.clear();
    m_Runtime.time = 0.0;
    ++m_Runtime.playSerial;
}

bool ClipAnimation::IsPlaying() const { return m_Runtime.current != nullptr; }

bool ClipAnimation::IsPlaying(std::string_view clip) const
{
    return m_Runtime.current != nullptr && m_Runtime.currentName == clip;
}

const std::string& ClipAnimation::CurrentClip() const { return m_Runtime.currentName; }

float ClipAnimation::Time() const { return static_cast<float>(m_Runtime.time); }

float ClipAnimation::Speed() const { return m_Runtime.speed; }

// Zero holds the clip where it stands while IsPlaying stays true; negative speeds become zero, so
// time does not run backwards.
void ClipAnimation::SetSpeed(float speed) { m_Runtime.speed = std::max(0.f, speed); }

// Names stay unique because a clip of the same name is overwritten. If that clip is playing, it
// goes on from its present time with the new length and events.
void ClipAnimation::AddClip(AnimationClipData clip)
{
    const std::string playing = m_Runtime.currentName;
    const auto found = std::find_if(m_Fields.clips.begin(), m_Fields.clips.end(),
                                    [&](const AnimationClipData& c) { return c.name == clip.name; });
    if (found != m_Fields.clips.end()) {
        *found = std::move(clip);
    } else {
        m_Fields.clips.push_back(std::move(clip));
    }
    // The list may have moved: find the playing clip again.
    m_Runtime.current = playing.empty() ? nullptr : FindClip(playing);
}

// The pointer leads into the clip list, so it must not be kept across an AddClip, which may move
// the list.
const AnimationClipData* ClipAnimation::FindClip(std::string_view name) const
{
    const auto found = std::find_if(m_Fields.clips.begin(), m_Fields.clips.end(),
                                    [&](const AnimationClipData& c) { return c.name == name; });
    return found == m_Fields.clips.end() ? nullptr : &*found;
}

void ClipAnimation::ReadTemplate(TemplateReader& reader, ClipAnimation& component)
{
    // The ticker's m_Fields is hidden by this class's own member of that name, hence the qualified
    // access.
    reader("clip", component.m_Fields.autoClip)("playAutomatically", component.m_Fields.playAutomatically)(
        "unscaledTime", component.AnimationTicker::m_Fields.unscaledTime);
    if (const Json* clips = reader.Take("clips")) {
        if (!clips->is_array()) {
            reader.Fail("clips is not a list");
            return;
        }
        for (const Json& json : *clips) {
            AnimationClipData clip;
            std::string error;
            // Clips read before a faulty one stay added.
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
    if (m_Fields.playAutomatically && !m_Fields.autoClip.empty()) {
        Play(m_Fields.autoClip);
    }
}

void ClipAnimation::AnimationTick(float dt)
{
    if (m_Runtime.current == nullptr) {
        return;
    }
    const std::uint64_t serial = m_Runtime.playSerial;
    const AnimationClipData& clip = *m_Runtime.current;
    const double from = m_Runtime.lastTime;
    const double to = m_Runtime.time + std::max(0.f, dt) * m_Runtime.speed;
    m_Runtime.time = to;
    m_Runtime.lastTime = to;
    const double length = clip.length;
    const bool cycles = clip.loop && length > 0.0;
    double cycle = from < 0.0 || length <= 0.0 ? 0.0 : std::floor(from / length);
    // With a length of 0.25 and a step of 5000 seconds from the start, 20000 cycles have passed
    // and the walk begins at cycle 10000.
    if (cycles && (to - std::max(from, 0.0)) / length > kMaxCyclesPerStep) {
        // A step far longer than the clip: only its last cycles are played out.
        cycle = std::floor(to / length) - kMaxCyclesPerStep;
    }
    // Each round lays the clip's events out for one cycle. With length 1, an event at 0.5 and a
    // step from 0.9 to 1.6, cycle 0 puts it at 0.5, already passed, and cycle 1 at 1.5, which is
    // raised; the time then wraps to 0.6.
    while (true) {
        const double start = cycle * length;
        for (const ClipEvent& event : clip.events) {
            const double at = start + event.time;
            if (at > from + kTimeEpsilon && at <= to + kTimeEpsilon) {
                EventRaised.Invoke(event.name);
                if (serial != m_Runtime.playSerial) {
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
    // Stopping comes after the events, so a listener to one at the very end still sees the clip
    // playing. A looping clip of zero length takes neither branch and stays current until it is
    // stopped or replaced.
    if (!clip.loop && to + kTimeEpsilon >= length) {
        Stop();
    } else if (cycles) {
        // Wrapped, with the events up to here already raised.
        m_Runtime.time = std::fmod(to, length);
        m_Runtime.lastTime = m_Runtime.time;
    }
}

} // namespace engine

/*
 * Plays skeleton animations on numbered tracks by moving time forward and reporting what was
 * passed. Each track holds one current TrackEntry, and queued entries hang behind it in a chain
 * through m_Next. Update moves the tracks, Advance finds the events and cycle ends between the old
 * and new time, and SetCurrent swaps entries. Notifications go through Fire, which queues them and
 * delivers them in order. Callbacks may change the tracks, so the code checks with IsCurrent
 * afterwards whether an entry still holds its place.
 */
#include "engine/anim/AnimationState.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kMaxCyclesPerStep = 10000.0;
// Times closer than this count as equal, so that sums of float frame times land on event times.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

// The entry only points to the animation; the skeleton data that the state shares must outlive it.
TrackEntry::TrackEntry(const SkeletonAnimationData& animation, int track, bool loop)
    : m_Animation(&animation), m_Track(track), m_Loop(loop)
{}

const std::string& TrackEntry::AnimationName() const { return m_Animation->name; }

float TrackEntry::AnimationDuration() const { return m_Animation->duration; }

int TrackEntry::TrackIndex() const { return m_Track; }

bool TrackEntry::Loop() const { return m_Loop; }

void TrackEntry::SetLoop(bool loop) { m_Loop = loop; }

float TrackEntry::Delay() const { return static_cast<float>(m_Delay); }

float TrackEntry::TrackTime() const { return static_cast<float>(m_TrackTime); }

float TrackEntry::AnimationTime() const
{
    const double duration = m_Animation->duration;
    if (duration <= 0.0) {
        return 0.f;
    }
    // m_TrackTime itself keeps growing. With a duration of 2 and a track time of 5, a looped entry
    // gives 1 and an unlooped one 2.
    if (m_Loop) {
        return static_cast<float>(std::fmod(m_TrackTime, duration));
    }
    return static_cast<float>(std::min(m_TrackTime, duration));
}

float TrackEntry::TimeScale() const { return m_TimeScale; }

// Zero pauses the entry; negative values become zero, so time does not run backwards.
void TrackEntry::SetTimeScale(float scale) { m_TimeScale = std::max(0.f, scale); }

float TrackEntry::MixDuration() const { return m_MixDuration; }

void TrackEntry::SetMixDuration(float seconds) { m_MixDuration = std::max(0.f, seconds); }

// m_LastTime is not wrapped, so a looped entry stays complete from the end of its first cycle.
bool TrackEntry::IsComplete() const { return m_LastTime + kTimeEpsilon >= m_Animation->duration; }

TrackEntry& TrackEntry::OnStart(std::function<void(TrackEntry&)> callback)
{
    m_OnStart = std::move(callback);
    return *this;
}

TrackEntry& TrackEntry::OnEnd(std::function<void(TrackEntry&)> callback)
{
    m_OnEnd = std::move(callback);
    return *this;
}

TrackEntry& TrackEntry::OnComplete(std::function<void(TrackEntry&)> callback)
{
    m_OnComplete = std::move(callback);
    return *this;
}

TrackEntry& TrackEntry::OnEvent(std::function<void(TrackEntry&, const AnimationEvent&)> callback)
{
    m_OnEvent = std::move(callback);
    return *this;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_Data(std::move(data)) {}

AnimationState::~AnimationState() = default;

const SkeletonData& AnimationState::Data() const { return *m_Data; }

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop)
{
    // Looked up first, so a negative track or unknown name returns null and leaves the current
    // animation and its queue untouched.
    std::shared_ptr<TrackEntry> entry = MakeEntry(track, name, loop);
    if (!entry) {
        return nullptr;
    }
    if (TrackEntry* current = GetCurrent(track)) {
        // What was queued behind the old animation never starts.
        current->m_Next.reset();
        // Worked out before SetCurrent, while the outgoing entry is still at hand to supply its
        // name.
        entry->m_MixDuration = MixBetween(current, *entry);
    }
    TrackEntry* result = entry.get();
    SetCurrent(track, std::move(entry));
    return result;
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay)
{
    std::shared_ptr<TrackEntry> entry = MakeEntry(track, name, loop);
    if (!entry) {
        return nullptr;
    }
    TrackEntry* last = GetCurrent(track);
    if (last == nullptr) {
        // On an empty track the entry becomes current and its Start fires at once; the delay then
        // holds back only its time, in Update.
        entry->m_Delay = std::max(0.f, delay);
        TrackEntry* result = entry.get();
        SetCurrent(track, std::move(entry));
        return result;
    }
    while (last->m_Next) {
        last = last->m_Next.get();
    }
    entry->m_MixDuration = MixBetween(last, *entry);
    double start = delay;
    if (delay <= 0.f) {
        // After the end of the last one's current cycle, less the cross-fade.
        double length = last->m_Animation->duration;
        if (length > 0.0) {
            // Finds the end of the running cycle: a looped entry of 2 s at time 5 is in its third
            // cycle, so the result is 2 * (1 + 2) = 6. Unlooped, it would be the later of 2 and 5.
            length = last->m_Loop ? length * (1.0 + std::floor(std::max(0.0, last->m_TrackTime) / length))
                                  : std::max(length, last->m_TrackTime);
        } else {
            length = std::max(0.0, last->m_TrackTime);
        }
        start += length - entry->m_MixDuration;
    }
    // For a queued entry m_Delay is a time on the previous entry's track, not a wait. An end at 6
    // with a cross-fade of 0.25 and a delay of 0 gives 5.75. The clamp covers a fade longer than
    // the time before it.
    entry->m_Delay = std::max(0.0, start);
    TrackEntry* result = entry.get();
    last->m_Next = std::move(entry);
    return result;
}

TrackEntry* AnimationState::GetCurrent(int track) const
{
    if (track < 0 || track >= static_cast<int>(m_Tracks.size())) {
        return nullptr;
    }
    return m_Tracks[track].get();
}

void AnimationState::ClearTrack(int track)
{
    if (GetCurrent(track) == nullptr) {
        return;
    }
    // The slot is emptied before End fires, so a callback sees no current entry, and an animation
    // it sets there is not overwritten.
    std::shared_ptr<TrackEntry> current = std::move(m_Tracks[track]);
    current->m_Next.reset();
    EndEntry(*current);
}

void AnimationState::ClearTracks()
{
    for (int track = 0; track < static_cast<int>(m_Tracks.size()); ++track) {
        ClearTrack(track);
    }
}

float AnimationState::TimeScale() const { return m_TimeScale; }

void AnimationState::SetTimeScale(float scale) { m_TimeScale = std::max(0.f, scale); }

float AnimationState::DefaultMix() const { return m_DefaultMix; }

void AnimationState::SetDefaultMix(float seconds) { m_DefaultMix = std::max(0.f, seconds); }

void AnimationState::SetMix(const std::string& from, const std::string& to, float seconds)
{
    for (auto& [pair, duration] : m_Mixes) {
        // The pair is directed: a mix from one animation to another says nothing of the way back.
        // Entries already made keep the duration they were given.
        if (pair.first == from && pair.second == to) {
            duration = std::max(0.f, seconds);
            return;
        }
    }
    m_Mixes.push_back({{from, to}, std::max(0.f, seconds)});
}

void AnimationState::Update(float dt)
{
    const double stateDelta = std::max(0.0, static_cast<double>(dt) * m_TimeScale);
    ++m_UpdateSerial;
    m_Updating = true;
    for (int track = 0; track < static_cast<int>(m_Tracks.size()); ++track) {
        // Held here so that an entry replaced by one of its own callbacks lives until its step is over.
        std::shared_ptr<TrackEntry> entry = m_Tracks[track];
        // A callback on an earlier track may have placed this entry during this very Update; it
        // starts moving with the next one.
        if (entry && entry->m_BornInUpdate == m_UpdateSerial) {
            continue;
        }
        double remaining = stateDelta;
        while (entry) {
            double delta = remaining * entry->m_TimeScale;
            if (entry->m_Delay > 0.0 && entry->m_LastTime < 0.0) {
                // A first animation placed with a delay waits before its time runs.
                entry->m_Delay -= delta;
                if (entry->m_Delay > 0.0) {
                    break;
                }
                // Only the time left over after the wait counts: a delay of 0.3 and a delta of 0.5
                // leave 0.2.
                delta = -entry->m_Delay;
                entry->m_Delay = 0.0;
            }
            const std::shared_ptr<TrackEntry> next = entry->m_Next;
            const double switchAt = next ? next->m_Delay : 0.0;
            if (!next || entry->m_TrackTime + delta < switchAt - kTimeEpsilon) {
                Advance(track, *entry, delta);
                break;
            }
            // The queued animation starts within this step; the time past its start carries into it.
            const double part = std::max(0.0, switchAt - entry->m_TrackTime);
            // The old entry is played exactly up to the switch, so its last events and completion
            // come before its End and the next one's Start. False means that a callback has
            // replaced it.
            if (!Advance(track, *entry, part)) {
                break;
            }
            // Track time is converted back to unscaled time, as the next entry has its own scale.
            // With 0.15 remaining, a scale of 2 and a part of 0.1, 0.1 is left. A scale of 0 uses
            // up no time and must not be divided by.
            remaining = entry->m_TimeScale > 0.f ? std::max(0.0, remaining - part / entry->m_TimeScale) : remaining;
            entry->m_Next.reset();
            // The switch time has served its purpose; left in place, it would be taken for the
            // initial wait of a first animation.
            next->m_Delay = 0.0;
            SetCurrent(track, next);
            if (!IsCurrent(track, *next)) {
                break;
            }
            entry = next;
        }
    }
    m_Updating = false;
}

std::uint64_t AnimationState::AddStartListener(EntryListener listener)
{
    return AddListener(Kind::Start, std::move(listener), {});
}

std::uint64_t AnimationState::AddEndListener(EntryListener listener)
{
    return AddListener(Kind::End, std::move(listener), {});
}

std::uint64_t AnimationState::AddCompleteListener(EntryListener listener)
{
    return AddListener(Kind::Complete, std::move(listener), {});
}

std::uint64_t AnimationState::AddEventListener(EventListener listener)
{
    return AddListener(Kind::Event, {}, std::move(listener));
}

void AnimationState::RemoveListener(std::uint64_t id)
{
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.second.id == id; });
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const std::string& name, bool loop)
{
    if (track < 0) {
        Log::Warning("[Skeleton] " + m_Data->Name() + ": no track " + std::to_string(track));
        return nullptr;
    }
    const SkeletonAnimationData* animation = m_Data->FindAnimation(name);
    if (animation == nullptr) {
        Log::Warning("[Skeleton] " + m_Data->Name() + ": no animation \"" + name + "\"");
        return nullptr;
    }
    std::shared_ptr<TrackEntry> entry(new TrackEntry(*animation, track, loop));
    // The stamp lets Update recognise entries created by callbacks while it is running.
    entry->m_BornInUpdate = m_Updating ? m_UpdateSerial : 0;
    return entry;
}

void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry)
{
    if (track >= static_cast<int>(m_Tracks.size())) {
        m_Tracks.resize(track + 1);
    }
    std::shared_ptr<TrackEntry> old = std::move(m_Tracks[track]);
    // The new entry is in place before the old one's End fires, so an End callback finds it as
    // current. If that callback replaces it, its Start is not fired.
    m_Tracks[track] = entry;
    if (old) {
        EndEntry(*old);
    }
    if (IsCurrent(track, *entry)) {
        entry->m_Started = true;
        Fire(Kind::Start, *entry);
    }
}

void AnimationState::EndEntry(TrackEntry& entry)
{
    // Guarantees a single End for each entry.
    if (entry.m_Ended) {
        return;
    }
    entry.m_Ended = true;
    Fire(Kind::End, entry);
}

bool AnimationState::Advance(int track, TrackEntry& entry, double delta)
{
    const double from = entry.m_LastTime;
    const double to = std::max(0.0, entry.m_TrackTime + std::max(0.0, delta));
    // Both times are stored before anything fires, so callbacks read the time at the end of the
    // step.
    entry.m_TrackTime = to;
    entry.m_LastTime = to;
    const SkeletonAnimationData& animation = *entry.m_Animation;
    const double length = animation.duration;
    // Cycle by cycle: events up to the cycle's end, its completion, then the next cycle's events.
    const bool cycles = entry.m_Loop && length > 0.0;
    double cycle = from < 0.0 || length <= 0.0 ? 0.0 : std::floor(from / length);
    // An unlooped entry already past its end has nothing left to report, which keeps Complete to
    // one firing. Its track time has still moved on, as a queued entry with a later switch time
    // needs.
    if (!cycles && from + kTimeEpsilon >= length) {
        return true;
    }
    if (cycles && (to - std::max(from, 0.0)) / length > kMaxCyclesPerStep) {
        // A step far longer than the animation: only its last cycles are played out.
        Log::Warning("[Skeleton] " + m_Data->Name() + ": a step passed too many cycles of \"" + animation.name + "\"");
        // With a length of 0.5, a step from 0 to 6000 covers 12000 cycles; the walk then starts at
        // cycle 2000.
        cycle = std::floor(to / length) - kMaxCyclesPerStep;
    }
    while (true) {
        const double cycleStart = cycle * length;
        for (const AnimationEvent& event : animation.events) {
            const double at = cycleStart + event.time;
            // The lower bound is exclusive and the upper inclusive, so an event exactly on a step
            // boundary fires in the earlier step and not again in the next.
            if (at > from + kTimeEpsilon && at <= to + kTimeEpsilon) {
                Fire(Kind::Event, entry, &event);
                if (!IsCurrent(track, entry)) {
                    return false;
                }
            }
        }
        const double cycleEnd = cycleStart + length;
        if (cycleEnd > from + kTimeEpsilon && cycleEnd <= to + kTimeEpsilon) {
            // Looped with length 1, a step from 0.8 to 2.1 completes at 1 and at 2, then plays the
            // events of the third cycle up to 2.1 and stops.
            Fire(Kind::Complete, entry);
            if (!IsCurrent(track, entry)) {
                return false;
            }
        }
        if (!cycles || cycleEnd > to + kTimeEpsilon) {
            break;
        }
        cycle += 1.0;
    }
    return true;
}

float AnimationState::MixBetween(const TrackEntry* from, const TrackEntry& to) const
{
    if (from != nullptr) {
        // SetMix overwrites an existing pair, so at most one can match.
        for (const auto& [pair, duration] : m_Mixes) {
            if (pair.first == from->AnimationName() && pair.second == to.AnimationName()) {
                return duration;
            }
        }
    }
    return m_DefaultMix;
}

void AnimationState::Fire(Kind kind, TrackEntry& entry, const AnimationEvent* event)
{
    // The shared pointer keeps the entry alive until delivery, even if it has left its track by
    // then.
    m_Pending.push_back({kind, entry.shared_from_this(), event != nullptr ? *event : AnimationEvent{}});
    // A Fire from inside a callback only queues; the outer loop picks it up since it reads the
    // size on each pass. If a Complete callback sets a new animation, the old End and new Start
    // wait until all Complete listeners have run.
    if (m_Delivering) {
        return;
    }
    m_Delivering = true;
    for (std::size_t i = 0; i < m_Pending.size(); ++i) {
        // Copied because a callback may add to m_Pending and move its storage.
        const Pending pending = m_Pending[i];
        Deliver(pending);
    }
    m_Pending.clear();
    m_Delivering = false;
}

void AnimationState::Deliver(const Pending& pending)
{
    TrackEntry& entry = *pending.entry;
    const auto callEntry = [&](const std::function<void(TrackEntry&)>& callback) {
        if (callback) {
            // Called through a copy, since the callback may assign a new one to the same entry
            // while it runs.
            const auto call = callback;
            call(entry);
        }
    };
    switch (pending.kind) {
    case Kind::Start: callEntry(entry.m_OnStart); break;
    case Kind::End: callEntry(entry.m_OnEnd); break;
    case Kind::Complete: callEntry(entry.m_OnComplete); break;
    case Kind::Event:
        if (entry.m_OnEvent) {
            const auto call = entry.m_OnEvent;
            call(entry, pending.event);
        }
        break;
    }
    // A copy: listeners may add or remove listeners; the ones present when the call began are called.
    const auto listeners = m_Listeners;
    // The entry's own callback has run by now; the state's listeners follow in the order they were
    // added.
    for (const auto& [listenerKind, listener] : listeners) {
        if (listenerKind != pending.kind) {
            continue;
        }
        if (pending.kind == Kind::Event) {
            listener.onEvent(entry, pending.event);
        } else {
            listener.onEntry(entry);
        }
    }
}

std::uint64_t AnimationState::AddListener(Kind kind, EntryListener onEntry, EventListener onEvent)
{
    // Kinds share one counter, so RemoveListener needs only the id.
    const std::uint64_t id = m_NextListenerId++;
    m_Listeners.push_back({kind, Listener{id, std::move(onEntry), std::move(onEvent)}});
    return id;
}

// Compares identity, not name: the same animation set again is a different entry.
bool AnimationState::IsCurrent(int track, const TrackEntry& entry) const { return GetCurrent(track) == &entry; }

} // namespace engine

#pragma once
// The animation clock of a skeleton: tracks of timed animations with start, end, complete and named
// events fired at the times the skeleton's description gives.

#include "engine/anim/SkeletonData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationState;

/// One animation placed on a track, playing or queued. Valid until it ends (replaced, cleared or followed
/// by the next one); do not keep it longer.
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    /// The animation's name.
    const std::string& AnimationName() const;
    /// The animation's length in seconds.
    float AnimationDuration() const;
    /// The track it plays on.
    int TrackIndex() const;
    /// True when it starts over at its end.
    bool Loop() const;
    void SetLoop(bool loop);
    /// Seconds still to wait before it starts (queued entries wait for the one before them).
    float Delay() const;
    /// Seconds it has played (entry time scale applied).
    float TrackTime() const;
    /// Where in the animation it stands: wrapped for a loop, held at the end otherwise.
    float AnimationTime() const;
    /// Speed of this entry on top of the state's time scale.
    float TimeScale() const;
    void SetTimeScale(float scale);
    /// Seconds of cross-fade from the entry before it (only shortens when a queued entry starts).
    float MixDuration() const;
    void SetMixDuration(float seconds);
    /// True once it has played to its end at least once.
    bool IsComplete() const;

    /// Sets what is called when it starts playing.
    TrackEntry& OnStart(std::function<void(TrackEntry&)> callback);
    /// Sets what is called when it stops being the track's animation (replaced, cleared, followed).
    TrackEntry& OnEnd(std::function<void(TrackEntry&)> callback);
    /// Sets what is called each time it reaches its end (every cycle of a loop).
    TrackEntry& OnComplete(std::function<void(TrackEntry&)> callback);
    /// Sets what is called for every named event it passes.
    TrackEntry& OnEvent(std::function<void(TrackEntry&, const AnimationEvent&)> callback);

private:
    friend class AnimationState;

    TrackEntry(const SkeletonAnimationData& animation, int track, bool loop);

    const SkeletonAnimationData* m_Animation;
    int m_Track;
    bool m_Loop;
    double m_Delay = 0.0;
    double m_TrackTime = 0.0;
    double m_LastTime = -1.0;
    float m_TimeScale = 1.f;
    float m_MixDuration = 0.f;
    bool m_Started = false;
    bool m_Ended = false;
    std::uint64_t m_BornInUpdate = 0;
    std::shared_ptr<TrackEntry> m_Next;
    std::function<void(TrackEntry&)> m_OnStart;
    std::function<void(TrackEntry&)> m_OnEnd;
    std::function<void(TrackEntry&)> m_OnComplete;
    std::function<void(TrackEntry&, const AnimationEvent&)> m_OnEvent;
};

/// Plays animations of one skeleton on numbered tracks. Events of one step fire in time order: named
/// events up to the end of a cycle, the cycle's completion, then the events after it. What a callback
/// causes (an animation set from a completion) is reported after the callback's own event has reached
/// every listener, and an animation set during an update first moves in the next one.
class AnimationState {
public:
    /// Kinds of listeners of the whole state.
    using EntryListener = std::function<void(TrackEntry&)>;
    using EventListener = std::function<void(TrackEntry&, const AnimationEvent&)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// The description it plays from.
    const SkeletonData& Data() const;

    /// Plays the animation on the track at once, ending what played there and dropping what was queued.
    /// Null (and a warning) for an animation the skeleton lacks.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    /// Queues the animation after the last one of the track; with delay <= 0 it starts when that one
    /// reaches its end (minus the mix, plus the delay). Plays at once on an empty track after `delay`.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    /// The animation playing on the track, or null.
    TrackEntry* GetCurrent(int track) const;
    /// Ends and removes the track's animations.
    void ClearTrack(int track);
    /// Ends and removes every track's animations.
    void ClearTracks();

    /// Speed of the whole state; 0 freezes it.
    float TimeScale() const;
    void SetTimeScale(float scale);
    /// Cross-fade used between animations that have no mix of their own.
    float DefaultMix() const;
    void SetDefaultMix(float seconds);
    /// Cross-fade from one animation to another.
    void SetMix(const std::string& from, const std::string& to, float seconds);

    /// Advances every track by dt seconds (times the time scales), firing events as they are passed.
    void Update(float dt);
    /// True while it updates or calls back: whoever owns it must keep it until that call has returned.
    bool IsBusy() const { return m_Updating || m_Delivering; }

    /// Listeners for every entry; each returns an id for RemoveListener.
    std::uint64_t AddStartListener(EntryListener listener);
    std::uint64_t AddEndListener(EntryListener listener);
    std::uint64_t AddCompleteListener(EntryListener listener);
    std::uint64_t AddEventListener(EventListener listener);
    /// Removes a listener by id; unknown ids are ignored.
    void RemoveListener(std::uint64_t id);

private:
    struct Listener {
        std::uint64_t id = 0;
        EntryListener onEntry;
        EventListener onEvent;
    };
    enum class Kind { Start, End, Complete, Event };
    /// A report waiting for the one being delivered.
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        AnimationEvent event;
    };

    std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void EndEntry(TrackEntry& entry);
    /// Plays the track's entry forward by delta seconds of its own time; false when a callback replaced it.
    bool Advance(int track, TrackEntry& entry, double delta);
    float MixBetween(const TrackEntry* from, const TrackEntry& to) const;
    void Fire(Kind kind, TrackEntry& entry, const AnimationEvent* event = nullptr);
    void Deliver(const Pending& pending);
    std::uint64_t AddListener(Kind kind, EntryListener onEntry, EventListener onEvent);
    bool IsCurrent(int track, const TrackEntry& entry) const;

    std::shared_ptr<const SkeletonData> m_Data;
    std::vector<std::shared_ptr<TrackEntry>> m_Tracks;
    std::vector<std::pair<Kind, Listener>> m_Listeners;
    std::vector<std::pair<std::pair<std::string, std::string>, float>> m_Mixes;
    std::vector<Pending> m_Pending;
    bool m_Delivering = false;
    std::uint64_t m_NextListenerId = 1;
    std::uint64_t m_UpdateSerial = 0;
    bool m_Updating = false;
    float m_TimeScale = 1.f;
    float m_DefaultMix = 0.f;
};

} // namespace engine

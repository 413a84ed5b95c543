#pragma once
// Clip animation: named clips of a given length, played one at a time at a speed, raising the named
// events their template places on them.

#include "engine/anim/ClockedComponent.h"
#include "engine/arch/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateReader;

/// A named event on a clip.
struct ClipEvent {
    float time = 0.f;
    std::string name;
};

/// One clip: its length, whether it loops, and its events in time order.
struct AnimationClipData {
    std::string name;
    float length = 0.f;
    bool loop = false;
    std::vector<ClipEvent> events;
};

/// Plays clips on an object. Template fields: "clips" ([{"name", "length", "loop", "events":
/// [{"time", "name"}]}]), "clip" (played when it wakes, when "playAutomatically" is true).
class ClipAnimation final : public ClockedComponent {
public:
    ClipAnimation() = default;
    /// A copy has the clips and no listeners.
    ClipAnimation(const ClipAnimation& other);

    /// Plays the clip from its start at the speed, replacing the one playing; false (and a warning) for
    /// a clip it does not have.
    bool Play(std::string_view clip, float speed = 1.f);
    /// Stops whatever plays.
    void Stop();
    /// True while a clip plays.
    bool IsPlaying() const;
    /// True while that clip plays.
    bool IsPlaying(std::string_view clip) const;
    /// The clip playing, empty when none.
    const std::string& CurrentClip() const;
    /// Seconds into the current clip.
    float Time() const;
    /// Speed of the current clip.
    float Speed() const;
    void SetSpeed(float speed);

    /// Adds or replaces a clip.
    void AddClip(AnimationClipData clip);
    /// The clip of that name, or null.
    const AnimationClipData* FindClip(std::string_view name) const;

    /// Raised with the event's name when a playing clip passes one of its events.
    Event<const std::string&> EventRaised;

    static void ReadTemplate(TemplateReader& reader, ClipAnimation& component);

protected:
    void Awake() override;
    void AnimationTick(float dt) override;

private:
    std::vector<AnimationClipData> m_Clips;
    std::string m_AutoClip;
    bool m_PlayAutomatically = false;
    const AnimationClipData* m_Current = nullptr;
    std::string m_CurrentName;
    double m_Time = 0.0;
    double m_LastTime = -1.0;
    float m_Speed = 1.f;
    std::uint64_t m_PlaySerial = 0;
};

} // namespace engine

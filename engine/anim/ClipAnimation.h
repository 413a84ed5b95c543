#pragma once
// Clip animation: named clips of a given length, played one at a time at a speed, raising the named
// events their template places on them.

#include "engine/anim/ClockedComponent.h"
#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateReader;

/// A named event on a clip.
struct ClipEvent {
    float time = 0.f;
    std::string name;

    bool operator==(const ClipEvent&) const = default;
};

/// One clip: its length, whether it loops, and its events in time order.
struct AnimationClipData {
    std::string name;
    float length = 0.f;
    bool loop = false;
    std::vector<ClipEvent> events;

    bool operator==(const AnimationClipData&) const = default;
};

/// Plays clips on an object. Template fields: "clips" ([{"name", "length", "loop", "events":
/// [{"time", "name"}]}]), "clip" (played when it wakes, when "playAutomatically" is true).
class ClipAnimation final : public ClockedComponent {
public:
    ClipAnimation() = default;
    /// A copy has the clips and no listeners.
    ClipAnimation(const ClipAnimation& other) = default;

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

    /// Raised with the event's name when a playing clip passes one of its events (a copy has no listeners).
    RuntimeOnly<Event<const std::string&>> EventRaised;

    static void ReadTemplate(TemplateReader& reader, ClipAnimation& component);

protected:
    void Awake() override;
    void AnimationTick(float dt) override;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::vector<AnimationClipData> clips;
        std::string autoClip;
        bool playAutomatically = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        const AnimationClipData* current = nullptr;
        std::string currentName;
        double time = 0.0;
        double lastTime = -1.0;
        float speed = 1.f;
        std::uint64_t playSerial = 0;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

#pragma once
// The description of one skeleton: its animations with their lengths and named events, and its skins.
// Read from a small JSON file per skeleton under resources/ (see engine/README.md for the format).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A named event on an animation's timeline, with the values it carries.
struct AnimationEvent {
    std::string name;
    float time = 0.f;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

/// One animation of a skeleton: its length and its events in time order.
struct SkeletonAnimationData {
    std::string name;
    float duration = 0.f;
    std::vector<AnimationEvent> events;
};

/// What a skeleton holds, as its description file gives it. Immutable once read; shared by every
/// skeleton made from it.
class SkeletonData {
public:
    /// Reads a description; null (and a warning naming `name` and the fault) when the text is broken.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view jsonText, std::string_view name);

    /// The name it was read under (its resource path).
    const std::string& Name() const;
    /// The animation of that name, or null.
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    /// Every animation, in file order.
    const std::vector<SkeletonAnimationData>& Animations() const;
    /// True when the skin exists ("default" always does).
    bool HasSkin(std::string_view name) const;
    /// Skin names in file order, "default" first.
    const std::vector<std::string>& Skins() const;

private:
    std::string m_Name;
    std::vector<SkeletonAnimationData> m_Animations;
    std::vector<std::string> m_Skins;
};

} // namespace engine

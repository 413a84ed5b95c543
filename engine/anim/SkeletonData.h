#pragma once
// The description of one skeleton: bones, slots, skins, bounds, and animations with their lengths and
// named events. Read from a small JSON file per skeleton under resources/ (format in docs/engine.md).

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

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

/// A bone in the setup pose: its parent (-1 for a root) and its position relative to it.
struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    Vector2 position;
};

/// A slot in the setup pose: the bone it hangs on, what it shows and its colour.
struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color color = Color::White();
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
    /// Bones, parents before children; a description without bones has one bone "root".
    const std::vector<SkeletonBoneData>& Bones() const;
    /// Index of the bone of that name, or -1.
    int FindBone(std::string_view name) const;
    /// Slots in drawing order.
    const std::vector<SkeletonSlotData>& Slots() const;
    /// Index of the slot of that name, or -1.
    int FindSlot(std::string_view name) const;
    /// The area the skeleton covers in its setup pose, in skeleton units.
    const Rect& Bounds() const;

private:
    std::string m_Name;
    std::vector<SkeletonAnimationData> m_Animations;
    std::vector<std::string> m_Skins;
    std::vector<SkeletonBoneData> m_Bones;
    std::vector<SkeletonSlotData> m_Slots;
    Rect m_Bounds;
};

} // namespace engine

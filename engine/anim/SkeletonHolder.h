#pragma once
// What the world skeleton (SkeletonAnimation) and the UI skeleton (SkeletonGraphic) share: a
// description loaded by resource path, a posed Skeleton and an AnimationState advanced by the clock.

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateReader;
class Transform;

/// A skeleton held by a component. Template fields: "skeletonData" (resource path of the description),
/// "initialSkin", "animation" and "loop" (played on track 0 when it wakes), "timeScale", "unscaledTime".
class SkeletonHolder {
public:
    /// True when the description loaded.
    bool IsValid() const;
    /// The posed skeleton, or null when not valid.
    Skeleton* GetSkeleton() const;
    /// The animation state, or null when not valid.
    AnimationState* GetAnimationState() const;

    /// Rebuilds skeleton and state from the description (loading it when needed, or again with
    /// overwrite): setup pose, the initial skin, a fresh state without listeners, the initial animation.
    /// Called from one of the state's own callbacks, the new pair takes over at once and the old one is
    /// freed only once that callback's update has returned.
    void Initialize(bool overwrite = false);

    /// Resource path of the description ("Spine/vacuum" is resources/Spine/vacuum.json).
    const std::string& DataPath() const;
    /// Uses another description; takes effect at the next Initialize.
    void SetDataPath(std::string path);
    /// Skin applied by Initialize ("" is the default skin).
    const std::string& InitialSkinName() const;
    void SetInitialSkinName(std::string skin);
    /// Animation played on track 0 by Initialize ("" plays nothing) and whether it loops.
    const std::string& InitialAnimation() const;
    void SetInitialAnimation(std::string animation, bool loop);
    /// Speed of this skeleton on top of its state's time scale; 0 freezes it.
    float TimeScale() const;
    void SetTimeScale(float scale);

    /// A bone's position in the holder's local space (its skeleton position), or nothing.
    std::optional<Vector3> BoneLocalPosition(std::string_view bone) const;
    /// A bone's world position through the holder's transform, or nothing.
    std::optional<Vector3> BoneWorldPosition(std::string_view bone) const;
    /// The transform the skeleton is drawn in.
    virtual Transform& SkeletonTransform() const = 0;

protected:
    SkeletonHolder() = default;
    /// A copy takes the settings and builds its own skeleton when it wakes.
    SkeletonHolder(const SkeletonHolder& other);
    SkeletonHolder& operator=(const SkeletonHolder&) = delete;
    virtual ~SkeletonHolder();

    /// Reads the shared template fields; unscaledTime goes to the owner's ticker flag.
    static void ReadFields(TemplateReader& reader, SkeletonHolder& holder, bool& unscaledTime);
    /// Advances the animation state.
    void TickSkeleton(float dt);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::string dataPath;
        std::string initialSkin;
        std::string initialAnimation;
        bool loop = false;
        float timeScale = 1.f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    /// Frees the replaced pairs whose state no longer runs a call.
    void ReleaseRetired();

    Fields m_Fields;
    std::shared_ptr<const SkeletonData> m_Data;
    /// Replaced while their state was calling back (an Initialize from inside a callback).
    struct Retired {
        std::unique_ptr<Skeleton> skeleton;
        std::unique_ptr<AnimationState> state;
    };
    // What it builds while it runs; a copy starts without it and builds its own skeleton when it wakes.
    struct Runtime {
        std::unique_ptr<Skeleton> skeleton;
        std::unique_ptr<AnimationState> state;
        std::vector<Retired> retired;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine

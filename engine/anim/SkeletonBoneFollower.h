#pragma once
// Ties an object to a bone of the skeleton above it: the object follows the bone, or the bone follows
// the object (a handle that drags a spring bone, a marker placed on a target).

#include "engine/anim/ClockedComponent.h"

#include <string>

namespace engine {

class SkeletonHolder;
class TemplateReader;

/// Which way the tie works.
enum class BoneFollowMode {
    Follow,   ///< the object is placed on the bone
    Override, ///< the bone is placed on the object
};

/// Ties its object to a bone of the nearest skeleton on its object or above it. Template fields:
/// "bone" (name), "mode" ("follow" or "override").
class SkeletonBoneFollower final : public ClockedComponent {
public:
    SkeletonBoneFollower() = default;
    SkeletonBoneFollower(const SkeletonBoneFollower& other) = default;

    const std::string& BoneName() const;
    void SetBoneName(std::string bone);
    BoneFollowMode Mode() const;
    void SetMode(BoneFollowMode mode);
    /// Applies the tie now (the clock does it every frame).
    void Apply();

    static void ReadTemplate(TemplateReader& reader, SkeletonBoneFollower& component);

protected:
    void AnimationTick(float dt) override;

private:
    SkeletonHolder* FindSkeleton() const;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::string bone;
        BoneFollowMode mode = BoneFollowMode::Follow;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine

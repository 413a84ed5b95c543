/*
 * Ties an object to one bone, looked up again on each tick, so a rebuilt skeleton or a changed
 * bone name is picked up without any registration. Following turns the bone's pose into a world
 * position for the object; overriding runs the same path backwards and writes the bone's offset
 * into the pose. If the skeleton or the bone is missing, nothing moves.
 */
#include "engine/anim/SkeletonBoneFollower.h"

#include "engine/anim/SkeletonHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

const std::string& SkeletonBoneFollower::BoneName() const { return m_Fields.bone; }

void SkeletonBoneFollower::SetBoneName(std::string bone) { m_Fields.bone = std::move(bone); }

BoneFollowMode SkeletonBoneFollower::Mode() const { return m_Fields.mode; }

void SkeletonBoneFollower::SetMode(BoneFollowMode mode) { m_Fields.mode = mode; }

void SkeletonBoneFollower::Apply()
{
    SkeletonHolder* owner = FindSkeleton();
    if (owner == nullptr || owner->GetSkeleton() == nullptr) {
        return;
    }
    Skeleton& skeleton = *owner->GetSkeleton();
    SkeletonBone* bone = skeleton.FindBone(m_Fields.bone);
    if (bone == nullptr) {
        return;
    }
    Transform& skeletonTransform = owner->SkeletonTransform();
    if (m_Fields.mode == BoneFollowMode::Follow) {
        const Vector2 at = skeleton.BoneSkeletonPosition(*bone);
        GetTransform().SetPosition(skeletonTransform.TransformPoint(Vector3(at.x, at.y, 0.f)));
        return;
    }
    // The bone's own position is relative to its parent bone, in unscaled skeleton units.
    const Vector3 local = skeletonTransform.InverseTransformPoint(GetTransform().Position());
    // A root bone has a negative parent index, for which BoneAt gives null; its offset is then
    // measured from the skeleton's origin.
    const SkeletonBone* parent = skeleton.BoneAt(bone->parent);
    const Vector2 parentAt = parent != nullptr ? skeleton.BoneSkeletonPosition(*parent) : Vector2::Zero();
    // A zero scale cannot be divided out, so 1 takes its place.
    const float sx = skeleton.ScaleX() != 0.f ? skeleton.ScaleX() : 1.f;
    const float sy = skeleton.ScaleY() != 0.f ? skeleton.ScaleY() : 1.f;
    // Undoes BoneSkeletonPosition. With local x 10, a parent at scaled x 4 and scale 2 this stores
    // 3; the parent's unscaled 2 plus 3, times 2, is 10 again.
    bone->position = {(local.x - parentAt.x) / sx, (local.y - parentAt.y) / sy};
}

void SkeletonBoneFollower::ReadTemplate(TemplateReader& reader, SkeletonBoneFollower& component)
{
    reader("bone", component.m_Fields.bone);
    // Without a "mode" the component keeps the one it has.
    if (const Json* mode = reader.Take("mode")) {
        if (*mode == "follow") {
            component.m_Fields.mode = BoneFollowMode::Follow;
        } else if (*mode == "override") {
            component.m_Fields.mode = BoneFollowMode::Override;
        } else {
            reader.Fail("mode is neither \"follow\" nor \"override\"");
        }
    }
}

void SkeletonBoneFollower::AnimationTick(float /*dt*/) { Apply(); }

SkeletonHolder* SkeletonBoneFollower::FindSkeleton() const
{
    // The nearest object at or above this one that holds a skeleton, world or UI.
    for (GameObject* object = &GetGameObject(); object != nullptr; object = object->Parent()) {
        if (auto* holder = object->GetComponent<SkeletonHolder>()) {
            return holder;
        }
    }
    return nullptr;
}

} // namespace engine

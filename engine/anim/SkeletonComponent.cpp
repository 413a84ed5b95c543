/*
 * Owns a skeleton and its animation state, both built by Initialize from one parsed description.
 * The path, skin and animation settings are only inputs to that build, so changing them does
 * nothing to a running skeleton until Initialize runs again. Ticks drive the animation state,
 * while the bone queries read the skeleton's pose. Until a build succeeds both objects are null,
 * and the queries and ticks cope with that.
 */
#include "engine/anim/SkeletonComponent.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

// Shares the parsed description but not the skeleton or animation state, so the copy has no pose
// until its own Initialize, which can then skip loading.
SkeletonComponent::SkeletonComponent(const SkeletonComponent& other)
    : ClockedComponent(other), m_DataPath(other.m_DataPath), m_InitialSkin(other.m_InitialSkin),
      m_InitialAnimation(other.m_InitialAnimation), m_Loop(other.m_Loop), m_TimeScale(other.m_TimeScale),
      m_Data(other.m_Data) {}

bool SkeletonComponent::IsValid() const {
    return m_Skeleton != nullptr;
}

Skeleton* SkeletonComponent::GetSkeleton() const {
    return m_Skeleton.get();
}

AnimationState* SkeletonComponent::GetAnimationState() const {
    return m_State.get();
}

// Rebuilds skeleton and state on each call; `overwrite` only decides whether a description already
// held is loaded again. Pointers from GetSkeleton and GetAnimationState end here. An empty path, a
// failed load or a failed parse leaves the component without a skeleton.
void SkeletonComponent::Initialize(bool overwrite) {
    if (overwrite || !m_Data) {
        m_Data.reset();
        if (!m_DataPath.empty()) {
            if (const std::optional<std::string> text = Resources::LoadText(m_DataPath)) {
                m_Data = SkeletonData::Parse(*text, m_DataPath);
            }
        }
    }
    m_Skeleton.reset();
    m_State.reset();
    if (!m_Data) {
        return;
    }
    m_Skeleton = std::make_unique<Skeleton>(m_Data);
    m_Skeleton->SetSkin(m_InitialSkin);
    m_State = std::make_unique<AnimationState>(m_Data);
    if (!m_InitialAnimation.empty()) {
        m_State->SetAnimation(0, m_InitialAnimation, m_Loop);
    }
}

const std::string& SkeletonComponent::DataPath() const {
    return m_DataPath;
}

// Dropping the description makes even Initialize(false) load the new path. The current skeleton
// lives on, as it shares ownership of the old one.
void SkeletonComponent::SetDataPath(std::string path) {
    if (path != m_DataPath) {
        m_DataPath = std::move(path);
        m_Data.reset();
    }
}

const std::string& SkeletonComponent::InitialSkinName() const {
    return m_InitialSkin;
}

void SkeletonComponent::SetInitialSkinName(std::string skin) {
    m_InitialSkin = std::move(skin);
}

const std::string& SkeletonComponent::InitialAnimation() const {
    return m_InitialAnimation;
}

void SkeletonComponent::SetInitialAnimation(std::string animation, bool loop) {
    m_InitialAnimation = std::move(animation);
    m_Loop = loop;
}

float SkeletonComponent::TimeScale() const {
    return m_TimeScale;
}

void SkeletonComponent::SetTimeScale(float scale) {
    // Negative scales become 0, which freezes the animation; so does NaN, given this argument
    // order.
    m_TimeScale = std::max(0.f, scale);
}

std::optional<Vector3> SkeletonComponent::BoneLocalPosition(std::string_view bone) const {
    if (!m_Skeleton) {
        return std::nullopt;
    }
    const SkeletonBone* found = m_Skeleton->FindBone(bone);
    if (found == nullptr) {
        return std::nullopt;
    }
    const Vector2 position = m_Skeleton->BoneSkeletonPosition(*found);
    return Vector3(position.x, position.y, 0.f);
}

std::optional<Vector3> SkeletonComponent::BoneWorldPosition(std::string_view bone) const {
    const std::optional<Vector3> local = BoneLocalPosition(bone);
    if (!local) {
        return std::nullopt;
    }
    return GetTransform().TransformPoint(*local);
}

void SkeletonComponent::ReadFields(TemplateReader& reader, SkeletonComponent& component) {
    reader("skeletonData", component.m_DataPath)("initialSkin", component.m_InitialSkin)(
        "animation", component.m_InitialAnimation)("loop", component.m_Loop)("timeScale", component.m_TimeScale)(
        "unscaledTime", component.m_UnscaledTime);
}

void SkeletonComponent::Awake() {
    Initialize(false);
}

void SkeletonComponent::AnimationTick(float dt) {
    if (m_State) {
        // A tick of 0.5 seconds at time scale 2 advances the state by 1 second.
        m_State->Update(dt * m_TimeScale);
    }
}

} // namespace engine

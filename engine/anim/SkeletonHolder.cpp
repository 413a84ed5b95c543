#include "engine/anim/SkeletonHolder.h"

#include "engine/assets/AssetPackages.h"
#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

namespace {

/// A description by resource path, else the text asset at that location of the default asset package
/// (the event screens' skeletons ship in it); nothing, with a warning, when neither has it.
std::optional<std::string> LoadDescription(const std::string& path)
{
    if (std::optional<std::string> text = Resources::TryLoadText(path)) {
        return text;
    }
    if (assets::AssetPackages::Initialized()) {
        if (assets::ResourcePackage* package = assets::AssetPackages::DefaultPackage();
            package != nullptr && package->CheckLocationValid(path)) {
            const std::shared_ptr<assets::AssetHandle> handle = package->LoadAssetSync(path);
            if (const std::shared_ptr<const assets::TextAsset> asset = handle->GetAssetObject<assets::TextAsset>()) {
                return asset->text;
            }
        }
    }
    Log::Warning("Resource not found: \"" + path + "\"");
    return std::nullopt;
}

} // namespace

SkeletonHolder::SkeletonHolder(const SkeletonHolder& other)
    : m_DataPath(other.m_DataPath),
      m_InitialSkin(other.m_InitialSkin),
      m_InitialAnimation(other.m_InitialAnimation),
      m_Loop(other.m_Loop),
      m_TimeScale(other.m_TimeScale),
      m_Data(other.m_Data)
{}

SkeletonHolder::~SkeletonHolder() = default;

bool SkeletonHolder::IsValid() const { return m_Skeleton != nullptr; }

Skeleton* SkeletonHolder::GetSkeleton() const { return m_Skeleton.get(); }

AnimationState* SkeletonHolder::GetAnimationState() const { return m_State.get(); }

void SkeletonHolder::Initialize(bool overwrite)
{
    if (overwrite || !m_Data) {
        m_Data.reset();
        if (!m_DataPath.empty()) {
            if (const std::optional<std::string> text = LoadDescription(m_DataPath)) {
                m_Data = SkeletonData::Parse(*text, m_DataPath);
            }
        }
    }
    if (m_State && m_State->IsBusy()) {
        // Called back from inside the state: it still runs that call, so it goes only afterwards.
        m_Retired.push_back({std::move(m_Skeleton), std::move(m_State)});
    }
    m_Skeleton.reset();
    m_State.reset();
    ReleaseRetired();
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

const std::string& SkeletonHolder::DataPath() const { return m_DataPath; }

void SkeletonHolder::SetDataPath(std::string path)
{
    if (path != m_DataPath) {
        m_DataPath = std::move(path);
        m_Data.reset();
    }
}

const std::string& SkeletonHolder::InitialSkinName() const { return m_InitialSkin; }

void SkeletonHolder::SetInitialSkinName(std::string skin) { m_InitialSkin = std::move(skin); }

const std::string& SkeletonHolder::InitialAnimation() const { return m_InitialAnimation; }

void SkeletonHolder::SetInitialAnimation(std::string animation, bool loop)
{
    m_InitialAnimation = std::move(animation);
    m_Loop = loop;
}

float SkeletonHolder::TimeScale() const { return m_TimeScale; }

void SkeletonHolder::SetTimeScale(float scale) { m_TimeScale = std::max(0.f, scale); }

std::optional<Vector3> SkeletonHolder::BoneLocalPosition(std::string_view bone) const
{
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

std::optional<Vector3> SkeletonHolder::BoneWorldPosition(std::string_view bone) const
{
    const std::optional<Vector3> local = BoneLocalPosition(bone);
    if (!local) {
        return std::nullopt;
    }
    return SkeletonTransform().TransformPoint(*local);
}

void SkeletonHolder::ReadFields(TemplateReader& reader, SkeletonHolder& holder, bool& unscaledTime)
{
    reader("skeletonData", holder.m_DataPath)("initialSkin", holder.m_InitialSkin)(
        "animation", holder.m_InitialAnimation)("loop", holder.m_Loop)("timeScale", holder.m_TimeScale)("unscaledTime",
                                                                                                        unscaledTime);
}

void SkeletonHolder::TickSkeleton(float dt)
{
    if (m_State) {
        m_State->Update(dt * m_TimeScale);
    }
    ReleaseRetired();
}

void SkeletonHolder::ReleaseRetired()
{
    std::erase_if(m_Retired, [](const Retired& retired) { return !retired.state || !retired.state->IsBusy(); });
}

} // namespace engine

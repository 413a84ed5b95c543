/*
 * Loads a skeleton description and keeps a Skeleton and an AnimationState built from it. Setters
 * only change the stored settings; Initialize turns them into a new pair, and TickSkeleton then
 * advances the state. The parsed description in m_Data is kept between calls, so rebuilding
 * normally skips loading. A state that is still running a callback can't be destroyed, so its pair
 * waits in the retired list until a later sweep finds it idle.
 */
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
            // A null asset falls through to the warning below, as does a location the package
            // doesn't know.
            if (const std::shared_ptr<const assets::TextAsset> asset = handle->GetAssetObject<assets::TextAsset>()) {
                return asset->text;
            }
        }
    }
    Log::Warning("Resource not found: \"" + path + "\"");
    return std::nullopt;
}

} // namespace

// Out of line, where the skeleton and state types are complete.
SkeletonHolder::SkeletonHolder(const SkeletonHolder& other) = default;

SkeletonHolder::~SkeletonHolder() = default;

// Initialize creates and drops skeleton and state together, so testing one answers for both.
bool SkeletonHolder::IsValid() const { return m_Runtime.skeleton != nullptr; }

Skeleton* SkeletonHolder::GetSkeleton() const { return m_Runtime.skeleton.get(); }

AnimationState* SkeletonHolder::GetAnimationState() const { return m_Runtime.state.get(); }

void SkeletonHolder::Initialize(bool overwrite)
{
    // m_Data is emptied before loading, so a failed load leaves it null and the next Initialize
    // tries again, even without overwrite.
    if (overwrite || !m_Data) {
        m_Data.reset();
        if (!m_Fields.dataPath.empty()) {
            if (const std::optional<std::string> text = LoadDescription(m_Fields.dataPath)) {
                m_Data = SkeletonData::Parse(*text, m_Fields.dataPath);
            }
        }
    }
    if (m_Runtime.state && m_Runtime.state->IsBusy()) {
        // Called back from inside the state: it still runs that call, so it goes only afterwards.
        m_Runtime.retired.push_back({std::move(m_Runtime.skeleton), std::move(m_Runtime.state)});
    }
    // After a retirement both pointers were already moved from and are null, so these resets do
    // nothing; otherwise they free the old pair here.
    m_Runtime.skeleton.reset();
    m_Runtime.state.reset();
    // A pair retired just above stays, since its state is still busy; only pairs that have gone
    // idle are freed.
    ReleaseRetired();
    // Without a description the holder ends up invalid: the old pair is gone and both getters
    // return null.
    if (!m_Data) {
        return;
    }
    m_Runtime.skeleton = std::make_unique<Skeleton>(m_Data);
    // The skin and animation settings are read only here, so changing them later shows nothing
    // until the next Initialize.
    m_Runtime.skeleton->SetSkin(m_Fields.initialSkin);
    m_Runtime.state = std::make_unique<AnimationState>(m_Data);
    if (!m_Fields.initialAnimation.empty()) {
        m_Runtime.state->SetAnimation(0, m_Fields.initialAnimation, m_Fields.loop);
    }
}

const std::string& SkeletonHolder::DataPath() const { return m_Fields.dataPath; }

void SkeletonHolder::SetDataPath(std::string path)
{
    // Dropping m_Data makes the next Initialize load the new path without overwrite. Until then
    // the current skeleton keeps playing, and setting the same path again costs nothing.
    if (path != m_Fields.dataPath) {
        m_Fields.dataPath = std::move(path);
        m_Data.reset();
    }
}

const std::string& SkeletonHolder::InitialSkinName() const { return m_Fields.initialSkin; }

void SkeletonHolder::SetInitialSkinName(std::string skin) { m_Fields.initialSkin = std::move(skin); }

const std::string& SkeletonHolder::InitialAnimation() const { return m_Fields.initialAnimation; }

void SkeletonHolder::SetInitialAnimation(std::string animation, bool loop)
{
    m_Fields.initialAnimation = std::move(animation);
    m_Fields.loop = loop;
}

float SkeletonHolder::TimeScale() const { return m_Fields.timeScale; }

// Negative speeds become 0, so -0.5 freezes the skeleton instead of playing it backwards.
void SkeletonHolder::SetTimeScale(float scale) { m_Fields.timeScale = std::max(0.f, scale); }

std::optional<Vector3> SkeletonHolder::BoneLocalPosition(std::string_view bone) const
{
    if (!m_Runtime.skeleton) {
        return std::nullopt;
    }
    const SkeletonBone* found = m_Runtime.skeleton->FindBone(bone);
    if (found == nullptr) {
        return std::nullopt;
    }
    const Vector2 position = m_Runtime.skeleton->BoneSkeletonPosition(*found);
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
    // The first five names fill this holder's Fields; the last writes to a flag the caller owns.
    reader("skeletonData", holder.m_Fields.dataPath)("initialSkin", holder.m_Fields.initialSkin)(
        "animation", holder.m_Fields.initialAnimation)("loop", holder.m_Fields.loop)(
        "timeScale", holder.m_Fields.timeScale)("unscaledTime", unscaledTime);
}

void SkeletonHolder::TickSkeleton(float dt)
{
    if (m_Runtime.state) {
        // A dt of 0.02 at time scale 0.5 advances the state by 0.01. A callback in Update may call
        // Initialize, which moves this state into the retired list and so keeps it alive until
        // Update returns.
        m_Runtime.state->Update(dt * m_Fields.timeScale);
    }
    // Runs after Update, when a state replaced during that call can be idle and its pair freed.
    ReleaseRetired();
}

void SkeletonHolder::ReleaseRetired()
{
    std::erase_if(m_Runtime.retired, [](const Retired& retired) { return !retired.state || !retired.state->IsBusy(); });
}

} // namespace engine

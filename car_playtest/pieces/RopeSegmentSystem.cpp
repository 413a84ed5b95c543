/*
 * Hands out rope segment sprites and takes them back, so that ropes which grow and shrink reuse
 * objects. GetSegment pops idle segments off a colour's queue until it meets a live one, and falls
 * back to CreateSegment; PutSegment hides a segment and queues it again. The queues hold idle
 * segments only: one in use belongs to its rope until it is put back. Instance and Awake together
 * keep a single live pool behind s_Instance.
 */
#include "car_playtest/pieces/RopeSegmentSystem.h"

#include "car_playtest/pieces/PieceResources.h"
#include "car_playtest/rules/CarVocabulary.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr int kSegmentSortingOrder = 2;

} // namespace

RopeSegmentSystem& RopeSegmentSystem::Instance()
{
    if (RopeSegmentSystem* alive = s_Instance.Get()) {
        return *alive;
    }
    if (engine::Application* app = engine::Application::Instance()) {
        if (RopeSegmentSystem* found = app->FindObjectOfType<RopeSegmentSystem>()) {
            // Caching the found component here also lets its Awake pass the duplicate test if that
            // runs later, since s_Instance is then already this object.
            s_Instance = found;
            return *found;
        }
    }
    // Awake of the new component makes it the instance, keeps it across loads and loads the sprite.
    engine::GameObject& host = engine::GameObject::Create("RopeSegmentSystem");
    return host.AddComponent<RopeSegmentSystem>();
}

void RopeSegmentSystem::Awake()
{
    // A second pool destroys its own object and stops before it loads anything; the first stays
    // the instance.
    if (s_Instance && s_Instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    s_Instance = this;
    GetGameObject().DontDestroyOnLoad();
    InitRes();
}

void RopeSegmentSystem::OnDestroy()
{
    // Only the current instance clears the reference, so a duplicate going away leaves the real
    // pool reachable.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    mSegmentPools.clear();
}

void RopeSegmentSystem::InitRes()
{
    if (mSegmentSprite == nullptr) {
        mSegmentSprite = PieceResources::Sprite(CarRules::kSegmentSpritePath);
    }
}

void RopeSegmentSystem::ReleaseRes() { mSegmentSprite.reset(); }

engine::SpriteRenderer* RopeSegmentSystem::GetSegment(int type)
{
    std::deque<engine::Ref<engine::SpriteRenderer>>& pool = mSegmentPools[type];
    while (!pool.empty()) {
        engine::Ref<engine::SpriteRenderer> segment = pool.front();
        pool.pop_front();
        // A queued segment may have been destroyed meanwhile; such entries are dropped and the
        // search goes on.
        if (segment && !segment->GetGameObject().IsDestroying()) {
            segment->GetGameObject().SetActive(true);
            return segment.Get();
        }
    }
    return CreateSegment(type);
}

engine::SpriteRenderer* RopeSegmentSystem::CreateSegment(int type)
{
    engine::GameObject& object = engine::GameObject::Create(CarRules::RopeSegmentName(type), &GetGameObject());
    object.GetTransform().SetLocalScale({1, 1, 1});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(mSegmentSprite);
    renderer.SetSortingOrder(kSegmentSortingOrder);
    // The type number is read as a BlockColor to find the material. Without a material the
    // renderer keeps its own colour.
    if (const auto material =
            PieceResources::SharedMaterial(CarRules::PlombBlockMaterialPath(static_cast<BlockColor>(type)))) {
        renderer.SetColor(material->GetColor());
    }
    return &renderer;
}

void RopeSegmentSystem::PutSegment(int type, engine::SpriteRenderer* segment)
{
    // Duplicates are not checked for, so the caller must let go of the segment: put twice, it
    // would be handed to two ropes.
    if (segment == nullptr || segment->GetGameObject().IsDestroying()) {
        return;
    }
    segment->GetGameObject().SetActive(false);
    // Kept under the pool, so that the rope's own destruction does not take it along.
    segment->GetGameObject().SetParent(&GetGameObject(), false);
    mSegmentPools[type].emplace_back(segment);
}

void RopeSegmentSystem::ClearPool(int type)
{
    const auto found = mSegmentPools.find(type);
    if (found == mSegmentPools.end()) {
        return;
    }
    // Segments now held by ropes are not in the queue and survive this.
    for (const engine::Ref<engine::SpriteRenderer>& segment : found->second) {
        if (segment) {
            engine::Destroy(segment->GetGameObject());
        }
    }
    mSegmentPools.erase(found);
}

void RopeSegmentSystem::ClearAllPools()
{
    for (auto& [type, pool] : mSegmentPools) {
        for (const engine::Ref<engine::SpriteRenderer>& segment : pool) {
            if (segment) {
                engine::Destroy(segment->GetGameObject());
            }
        }
    }
    mSegmentPools.clear();
}

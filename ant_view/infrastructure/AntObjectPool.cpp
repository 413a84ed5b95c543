/*
 * Recycles scene objects through one stack per template path. Get takes the most recently parked
 * object still alive or builds a new one, and records it in the set of objects that are out;
 * Release accepts just what that set holds, switches it off and pushes it on the stack. The
 * template path given to Release picks the stack, so it has to be the one the object was got with.
 */
#include "ant_view/infrastructure/AntObjectPool.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

AntObjectPool::AntObjectPool()
{
    engine::GameObject& root = engine::GameObject::Create("[AntPool]");
    root.SetActive(false);
    _poolRoot = engine::Ref<engine::GameObject>(&root);
}

// Defined here, where GameObject is a complete type, because the buckets' unique_ptr prototypes
// need that to be deleted. It leaves the scene nodes standing; Dispose is what destroys them.
AntObjectPool::~AntObjectPool() = default;

AntObjectPool::PoolBucket& AntObjectPool::BucketOf(const std::string& templatePath)
{
    PoolBucket& bucket = _buckets[templatePath];
    if (!bucket.Root && _poolRoot) {
        engine::GameObject& root = engine::GameObject::Create(templatePath, _poolRoot.Get());
        bucket.Root = engine::Ref<engine::GameObject>(&root);
    }
    return bucket;
}

engine::GameObject* AntObjectPool::Get(const std::string& templatePath, const engine::Vector3& position,
                                       const engine::Quaternion& rotation, engine::GameObject* parent)
{
    PoolBucket& bucket = BucketOf(templatePath);
    engine::GameObject* object = nullptr;
    // A parked object may have been destroyed with its scene in the meantime; its reference then
    // gives null and is dropped, and the next one is tried.
    while (object == nullptr && !bucket.Stack.empty()) {
        object = bucket.Stack.back().Get();
        bucket.Stack.pop_back();
    }
    if (object != nullptr) {
        engine::Transform& transform = object->GetTransform();
        engine::Tweens::Kill(transform);
        // The parent is set before the world pose, which would otherwise shift with the new
        // parent. The pool itself restores no scale or component state; that is left to the
        // caller.
        transform.SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
        transform.SetPositionAndRotation(position, rotation);
        object->SetActive(true);
    } else {
        object = NewInstance(bucket, templatePath, position, rotation, parent);
        if (object == nullptr) {
            return nullptr;
        }
    }
    _out.insert(object);
    return object;
}

engine::GameObject* AntObjectPool::NewInstance(PoolBucket& bucket, const std::string& templatePath,
                                               const engine::Vector3& position, const engine::Quaternion& rotation,
                                               engine::GameObject* parent)
{
    // Marked as tried before building, so a template that fails or cannot be copied is not built
    // as a prototype again; later calls instantiate it by path.
    if (!bucket.PrototypeTried) {
        bucket.PrototypeTried = true;
        // A template that does not build fails here with the warning Instantiate would give.
        std::unique_ptr<engine::GameObject> built = engine::Templates::BuildDetached(templatePath);
        if (!built) {
            return nullptr;
        }
        if (engine::Templates::IsCopyable(*built)) {
            bucket.Prototype = std::move(built);
        }
    }
    if (bucket.Prototype) {
        return engine::Instantiate(*bucket.Prototype, position, rotation, parent);
    }
    return engine::Instantiate(templatePath, position, rotation, parent);
}

void AntObjectPool::Release(const std::string& templatePath, engine::GameObject* object)
{
    if (object == nullptr) {
        return;
    }
    // Erasing doubles as the ownership test: a second release of the same object finds nothing to
    // erase, so it cannot land on the stack twice and be handed to two users.
    if (_out.erase(object) == 0) {
        engine::Log::Warning("[Ant] 池拒绝重复归还或非本池对象,已忽略");
        return;
    }
    object->SetActive(false);
    engine::Transform& transform = object->GetTransform();
    engine::Tweens::Kill(transform);
    PoolBucket& bucket = BucketOf(templatePath);
    if (bucket.Root) {
        transform.SetParent(&bucket.Root->GetTransform(), false);
    }
    bucket.Stack.emplace_back(object);
}

void AntObjectPool::Dispose()
{
    if (_poolRoot) {
        engine::Destroy(*_poolRoot);
    }
    _poolRoot = {};
    _buckets.clear();
    _out.clear();
}

std::size_t AntObjectPool::ParkedCount(const std::string& templatePath) const
{
    const auto found = _buckets.find(templatePath);
    return found != _buckets.end() ? found->second.Stack.size() : 0;
}

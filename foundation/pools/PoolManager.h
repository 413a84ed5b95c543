#pragma once
// The pools of often-used copies (reward cells, star animations, effects), keyed by template path.

#include "foundation/pools/ObjectPool.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Scene-object singleton on "PoolManager", kept across scene loads with its pools and free copies.
class PoolManager : public Kestrel::Tools::MonoSingleton<PoolManager> {
public:
    /// A copy from the pool of key, creating the pool with nMin and nMax on first use (later sizes are
    /// ignored); null for an empty key, a pool without template, or a pool of another handle type.
    template <class T>
    T* GetOneFromPool(std::string_view key, std::int32_t nMin, std::int32_t nMax)
    {
        if (key.empty()) {
            return nullptr;
        }
        BasePool* pool = Find(key);
        if (pool == nullptr) {
            pool = Add(key, std::make_unique<::ObjectPool<T>>(key, nMin, nMax, &ObjectPool()));
        }
        auto* typed = dynamic_cast<::ObjectPool<T>*>(pool);
        if (typed == nullptr) {
            engine::Log::Error("PoolManager: the pool of " + std::string(key) + " holds another kind of object");
            return nullptr;
        }
        return typed->GetAvailable();
    }

    /// Creates the pool of key when it does not exist; nothing for an empty key.
    template <class T>
    void PreCreatePool(std::string_view key, std::int32_t nMin, std::int32_t nMax)
    {
        if (!key.empty() && Find(key) == nullptr) {
            Add(key, std::make_unique<::ObjectPool<T>>(key, nMin, nMax, &ObjectPool()));
        }
    }

    /// Returns t to the pool of strKey (deactivated); without such a pool t is destroyed.
    template <class T>
    void Recyle(T* t, std::string_view strKey)
    {
        if (t == nullptr) {
            return;
        }
        TemplateLoadManager::ObjectOf(*t).SetActive(false);
        if (auto* pool = dynamic_cast<::ObjectPool<T>*>(Find(strKey))) {
            pool->Recyle(*t);
            return;
        }
        engine::Destroy(TemplateLoadManager::ObjectOf(*t));
    }

    /// Returns t to the first pool, in table order, of handle type T whose copies bear t's name; without
    /// one (a renamed copy, say) t is destroyed.
    template <class T>
    void Recyle(T* t)
    {
        if (t == nullptr) {
            return;
        }
        engine::GameObject& object = TemplateLoadManager::ObjectOf(*t);
        for (auto& [key, pool] : mapPoolDict) {
            auto* typed = dynamic_cast<::ObjectPool<T>*>(pool.get());
            if (typed != nullptr && typed->m_strName == object.Name()) {
                typed->Recyle(*t);
                return;
            }
        }
        engine::Destroy(object);
    }

    /// Destroys t's object instead of pooling it.
    template <class T>
    void RecyleFail(T* t)
    {
        if (t != nullptr) {
            engine::Destroy(TemplateLoadManager::ObjectOf(*t));
        }
    }

    /// Destroys the pool of key with its holder and free copies, and forgets it.
    void RemoveEmptyPoolByKey(std::string_view key);
    /// No effect: pools and their free copies live on across scene loads.
    void EmptyAllPool() {}
    /// No effect.
    void PreLoad() {}

    /// The placement node of the manager's own object; every pool's holder goes under it.
    engine::Transform& ObjectPool() const { return GetTransform(); }

    /// The pools in the order they were made.
    std::vector<std::pair<std::string, std::unique_ptr<BasePool>>> mapPoolDict;

private:
    BasePool* Find(std::string_view key) const;
    BasePool* Add(std::string_view key, std::unique_ptr<BasePool> pool);
};

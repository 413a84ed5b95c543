/*
 * Keeps the pools in a plain list searched front to back by exact key, so they stay in creation
 * order.
 */
#include "foundation/pools/PoolManager.h"

void PoolManager::RemoveEmptyPoolByKey(std::string_view key)
{
    for (auto it = mapPoolDict.begin(); it != mapPoolDict.end(); ++it) {
        if (it->first == key) {
            if (engine::Transform* holder = it->second->m_TransParent.Get()) {
                engine::Destroy(holder->GetGameObject());
            }
            mapPoolDict.erase(it);
            return;
        }
    }
}

BasePool* PoolManager::Find(std::string_view key) const
{
    for (const auto& [name, pool] : mapPoolDict) {
        if (name == key) {
            return pool.get();
        }
    }
    return nullptr;
}

// Does not check for duplicates, so callers run Find first; the returned pointer survives table
// growth because each pool sits behind a unique_ptr.
BasePool* PoolManager::Add(std::string_view key, std::unique_ptr<BasePool> pool)
{
    mapPoolDict.emplace_back(std::string(key), std::move(pool));
    return mapPoolDict.back().second.get();
}

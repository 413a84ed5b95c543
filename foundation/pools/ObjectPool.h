#pragma once
// Pools of template copies keyed by resource path: free copies wait, inactive, under a holder object
// named after the path.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "foundation/pools/TemplateLoadManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The untyped part of a pool.
class BasePool {
public:
    virtual ~BasePool() = default;

    /// Copies made when the pool is created.
    std::int32_t m_nMin = 0;
    /// Most free copies kept; a copy returned beyond it is destroyed.
    std::int32_t m_nMax = 0;
    /// The holder object, named after the resource path.
    engine::Ref<engine::Transform> m_TransParent;
    /// The name every copy gets: the resource path after its last "/".
    std::string m_strName;
    /// The loaded template, or nothing.
    std::optional<engine::Json> m_Instance;
};

/// A pool whose copies are handled through their T (a component type, or engine::Transform).
template <class T>
class ObjectPool : public BasePool {
public:
    /// Creates the holder under placement, loads the template and makes nMin inactive copies. A missing
    /// template logs "初始化池子失败,请检查资源路径：" with the key; the pool then hands out nothing.
    ObjectPool(std::string_view key, std::int32_t nMin, std::int32_t nMax, engine::Transform* placement)
    {
        m_nMin = nMin;
        m_nMax = nMax;
        m_Key = std::string(key);
        m_listObjectPool.reserve(static_cast<std::size_t>(std::max(nMax, 0)));
        engine::GameObject& holder = engine::GameObject::Create(m_Key);
        holder.GetTransform().SetParent(placement);
        m_TransParent = &holder.GetTransform();
        const std::size_t slash = key.rfind('/');
        m_strName = std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
        m_Instance = TemplateLoadManager::LoadToMemory(key);
        if (!m_Instance) {
            engine::Log::Error("初始化池子失败,请检查资源路径：" + m_Key);
            return;
        }
        for (std::int32_t i = 0; i < nMin; ++i) {
            T* copy = MakeCopy();
            if (copy == nullptr) {
                return;
            }
            TemplateLoadManager::ObjectOf(*copy).SetActive(false);
            TemplateLoadManager::ObjectOf(*copy).GetTransform().SetParent(m_TransParent.Get());
            m_listObjectPool.emplace_back(copy);
        }
    }

    /// The oldest free copy, activated (it stays under the holder until the caller moves it); else a
    /// new active copy at the top of the scene; null when there is no template.
    T* GetAvailable()
    {
        while (!m_listObjectPool.empty()) {
            T* copy = m_listObjectPool.front().Get();
            m_listObjectPool.erase(m_listObjectPool.begin());
            if (copy != nullptr) { // a free copy destroyed elsewhere is passed over
                TemplateLoadManager::ObjectOf(*copy).SetActive(true);
                return copy;
            }
        }
        return m_Instance ? MakeCopy() : nullptr;
    }

    /// Keeps t, inactive under the holder, unless m_nMax copies are free already; then destroys it.
    void Recyle(T& t)
    {
        std::erase_if(m_listObjectPool, [](const engine::Ref<T>& free) { return !free; });
        if (static_cast<std::int32_t>(m_listObjectPool.size()) >= m_nMax || !m_TransParent) {
            engine::Destroy(TemplateLoadManager::ObjectOf(t));
            return;
        }
        TemplateLoadManager::ObjectOf(t).SetActive(false);
        TemplateLoadManager::ObjectOf(t).GetTransform().SetParent(m_TransParent.Get());
        m_listObjectPool.emplace_back(&t);
    }

    /// The free copies, oldest first.
    std::vector<engine::Ref<T>> m_listObjectPool;

private:
    T* MakeCopy()
    {
        engine::GameObject* root = engine::Templates::InstantiateJson(*m_Instance, nullptr, m_Key);
        T* handle = root != nullptr ? TemplateLoadManager::HandleOf<T>(*root) : nullptr;
        if (handle == nullptr) {
            // A template that does not build, or whose root has no T, is no template of this pool.
            if (root != nullptr) {
                engine::Destroy(*root);
            }
            engine::Log::Error("初始化池子失败,请检查资源路径：" + m_Key);
            m_Instance.reset();
            return nullptr;
        }
        root->SetName(m_strName);
        return handle;
    }

    std::string m_Key;
};

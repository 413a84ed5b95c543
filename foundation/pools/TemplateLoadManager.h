#pragma once
// Loading of object templates by resource path and making copies of them.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Material;
} // namespace engine

namespace TemplateLoadManager {

/// The balloon outline material, once TemplateLoadStuff loaded it.
inline std::shared_ptr<engine::Material> m_BloonExtraMeterial;
/// Loads the material "BloonMaterials/Balloon_OutLine" into m_BloonExtraMeterial (null when missing).
void TemplateLoadStuff();

/// The template at strPath, or nothing when it is missing or broken.
std::optional<engine::Json> LoadToMemory(std::string_view strPath);
/// A new copy of g under parent (a root when null).
engine::GameObject* CloneObject(const engine::GameObject& g, engine::GameObject* parent = nullptr);

/// The T of a copy's root: the object itself for engine::GameObject, its transform for
/// engine::Transform, else its first T component (null when it has none).
template <class T>
T* HandleOf(engine::GameObject& root)
{
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return &root;
    } else if constexpr (std::is_same_v<T, engine::Transform>) {
        return &root.GetTransform();
    } else {
        return root.GetComponent<T>();
    }
}

/// The object a handle belongs to.
template <class T>
engine::GameObject& ObjectOf(T& handle)
{
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return handle;
    } else {
        return handle.GetGameObject();
    }
}

/// Builds a copy of the template at strPath under parent and returns its T; when the template is missing
/// (or its root has no T), logs "加载预制体失败：" with the path and returns null.
template <class T = engine::GameObject>
T* CreateFromTemplate(std::string_view strPath, engine::GameObject* parent = nullptr)
{
    engine::GameObject* root = engine::Templates::Exists(strPath) ? engine::Instantiate(strPath, parent) : nullptr;
    T* handle = root != nullptr ? HandleOf<T>(*root) : nullptr;
    if (handle == nullptr) {
        if (root != nullptr) {
            engine::Destroy(*root);
        }
        engine::Log::Error("加载预制体失败：" + std::string(strPath));
    }
    return handle;
}

} // namespace TemplateLoadManager

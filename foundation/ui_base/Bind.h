#pragma once
// Binding one control by name or path, for the members that AutoBindingUI's name prefixes do not
// cover: the object is found with EngineExtension::FindChildByChild (its order is documented there),
// then taken as the kind the member holds.
//
//     engine::Ref<engine::Image> m_Icon;
//     engine::TextGraphic* m_Count = nullptr;
//     Bind(m_Icon, self, "Img_Icon");              // the Image on the first "Img_Icon" below self
//     Bind(m_Count, self, "Frame/TxtCount");       // a path works as well
//     Bind(m_Close, self, "Frame/Close", kAtPath); // only at exactly that path
//     if (auto* row = Lookup<engine::Transform>(self, "Row")) { ... }

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/tools/EngineExtension.h"

#include <string_view>
#include <type_traits>

/// Binds only what sits at exactly that path below root (the direct look-up, no deeper search).
inline constexpr EngineExtension::ChildSearch kAtPath{.directOnly = true};

/// The T of the object found at path below root: the object itself for GameObject, its Transform or
/// RectTransform, else its component T. Null when nothing is found or the object holds no T.
template <class T>
T* Lookup(const engine::GameObject& root, std::string_view path, EngineExtension::ChildSearch search = {})
{
    engine::GameObject* found = EngineExtension::FindChildByChild(root, path, search);
    if (found == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return found;
    } else if constexpr (std::is_same_v<T, engine::Transform>) {
        return &found->GetTransform();
    } else if constexpr (std::is_same_v<T, engine::RectTransform>) {
        return engine::RectTransform::Of(*found);
    } else {
        return found->GetComponent<T>();
    }
}

template <class T>
T* Lookup(const engine::Transform& root, std::string_view path, EngineExtension::ChildSearch search = {})
{
    return Lookup<T>(root.GetGameObject(), path, search);
}

/// The same below a root that may be missing (null then).
template <class T>
T* Lookup(const engine::GameObject* root, std::string_view path, EngineExtension::ChildSearch search = {})
{
    return root != nullptr ? Lookup<T>(*root, path, search) : nullptr;
}

template <class T>
T* Lookup(const engine::Transform* root, std::string_view path, EngineExtension::ChildSearch search = {})
{
    return root != nullptr ? Lookup<T>(root->GetGameObject(), path, search) : nullptr;
}

/// Sets field to Lookup<T>(root, path): null when there is nothing to bind. True when it bound.
template <class T, class Root>
bool Bind(engine::Ref<T>& field, const Root& root, std::string_view path, EngineExtension::ChildSearch search = {})
{
    field = engine::Ref<T>(Lookup<T>(root, path, search));
    return static_cast<bool>(field);
}

template <class T, class Root>
bool Bind(T*& field, const Root& root, std::string_view path, EngineExtension::ChildSearch search = {})
{
    field = Lookup<T>(root, path, search);
    return field != nullptr;
}

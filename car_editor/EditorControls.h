#pragma once
// How the editor's panels find their controls: depth-first below the panel, by name or "a/b" path,
// first match, inactive objects included.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"

#include <string_view>

namespace EditorControls {

inline engine::GameObject* FindUnder(const engine::Transform& transform, std::string_view path)
{
    engine::Transform* found = EngineExtension::FindChildByChild(transform, path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

/// The T on the object found by FindUnder; empty when there is none.
template <class T>
engine::Ref<T> ControlUnder(const engine::Transform& transform, std::string_view path)
{
    engine::GameObject* object = FindUnder(transform, path);
    return engine::Ref<T>(object != nullptr ? object->GetComponent<T>() : nullptr);
}

} // namespace EditorControls

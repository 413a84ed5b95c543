#pragma once
// How the editor's panels find their controls: the screens' one search below the panel (Lookup), by
// name or "a/b" path, first match, inactive objects included.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/ui_base/Bind.h"

#include <string_view>

namespace EditorControls {

inline engine::GameObject* FindUnder(const engine::Transform& transform, std::string_view path)
{
    return Lookup<engine::GameObject>(transform, path);
}

/// The T on the object found by FindUnder; empty when there is none.
template <class T>
engine::Ref<T> ControlUnder(const engine::Transform& transform, std::string_view path)
{
    return engine::Ref<T>(Lookup<T>(transform, path));
}

} // namespace EditorControls

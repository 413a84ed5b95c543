#pragma once
// JSON forms of engine value types for records written by the framework's own mapper conventions.
// The engine maps records at compile time (engine::JsonTraits), so there is no converter table to
// register into; these are the converters themselves.

#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace JsonRegiter {

/// A single-precision number as a double-precision JSON number.
engine::Json ExportFloat(float value);
/// A JSON number narrowed to single precision, or nothing for another kind.
std::optional<float> ImportFloat(const engine::Json& json);
/// {"x", "y", "z"}.
engine::Json ExportVector3(const engine::Vector3& value);
/// {"x", "y"}.
engine::Json ExportVector2(const engine::Vector2& value);
/// {"x", "y", "z", "w"}.
engine::Json ExportQuaternion(const engine::Quaternion& value);
/// {"name": the object's name}, or {"name": "Prefab为Null"} for an absent object.
engine::Json ExportSceneObject(const engine::GameObject* value);

} // namespace JsonRegiter

/// The framework's second, identical set.
namespace Modules::ModulesJsonRegiter {
using namespace ::JsonRegiter;
} // namespace Modules::ModulesJsonRegiter

/*
 * Builds JSON nodes from floats, vectors, quaternions and scene objects; only the float has a way
 * back, through ImportFloat.
 */
#include "foundation/tools/JsonRegiter.h"

namespace JsonRegiter {

// Widening is exact, so ImportFloat restores the same float, but the double shows the float's real
// value: 0.1f becomes about 0.100000001.
engine::Json ExportFloat(float value) { return engine::Json(static_cast<double>(value)); }

std::optional<float> ImportFloat(const engine::Json& json)
{
    if (!json.is_number()) {
        return std::nullopt;
    }
    return static_cast<float>(json.get<double>());
}

engine::Json ExportVector3(const engine::Vector3& value) { return {{"x", value.x}, {"y", value.y}, {"z", value.z}}; }

engine::Json ExportVector2(const engine::Vector2& value) { return {{"x", value.x}, {"y", value.y}}; }

engine::Json ExportQuaternion(const engine::Quaternion& value)
{
    return {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}};
}

engine::Json ExportSceneObject(const engine::GameObject* value)
{
    return {{"name", value != nullptr ? value->Name() : std::string("Prefab为Null")}};
}

} // namespace JsonRegiter

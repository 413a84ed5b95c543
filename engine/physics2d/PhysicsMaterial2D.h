#pragma once
// PhysicsMaterial2D: how a 2D collider rubs and bounces. Written as JSON {"friction": 0.4,
// "bounciness": 0}; a template can carry one inline, and a resource or package file can hold one.

#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Friction and bounciness of a 2D collider.
struct PhysicsMaterial2D {
    /// Coulomb friction, 0 or more; contacts mix it as the geometric mean of the two colliders'.
    float friction = 0.4f;
    /// Restitution, 0 (dead) to 1 (elastic); contacts take the larger of the two.
    float bounciness = 0.0f;

    /// The material of a JSON object; none, with the reason, for anything else or a negative value.
    static std::optional<PhysicsMaterial2D> FromJson(const Json& json, std::string* error = nullptr);
    /// The material of a JSON text (a package's material file).
    static std::optional<PhysicsMaterial2D> FromText(std::string_view text, std::string* error = nullptr);
    /// The material at a resources path; none with a warning when it is missing or does not read.
    static std::optional<PhysicsMaterial2D> Load(std::string_view resourcePath);
};

} // namespace engine

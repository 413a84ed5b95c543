/*
 * Turns JSON into a material through three layers: Load fetches the text, FromText parses it and
 * FromJson checks the fields. Each layer returns nullopt on failure, and the reason travels up
 * through the optional error pointer until Load logs it.
 */
#include "engine/physics2d/PhysicsMaterial2D.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <cmath>

namespace engine {

namespace {

// An absent key counts as success and leaves out alone, so the caller's default stands:
// {"bounciness": 0.5} yields friction 0.4 and bounciness 0.5. Only a present but unusable value
// returns false.
bool ReadNumber(const Json& json, const char* key, float& out, std::string& error)
{
    const Json* value = FindMember(json, key);
    if (value == nullptr) {
        return true;
    }
    if (!value->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    const float read = value->get<float>();
    // The finite test is needed besides the sign test, since NaN compares false with 0 and would
    // pass as not negative.
    if (!std::isfinite(read) || read < 0.0f) {
        error = std::string("\"") + key + "\" must be a finite number of 0 or more";
        return false;
    }
    out = read;
    return true;
}

} // namespace

std::optional<PhysicsMaterial2D> PhysicsMaterial2D::FromJson(const Json& json, std::string* error)
{
    std::string why;
    PhysicsMaterial2D material;
    if (!json.is_object()) {
        why = "a material is a JSON object";
    } else if (ReadNumber(json, "friction", material.friction, why) &&
               ReadNumber(json, "bounciness", material.bounciness, why)) {
        return material;
    }
    // Callers may pass null when they don't need the reason. It names the first bad field only,
    // because the && above stops there.
    if (error != nullptr) {
        *error = why;
    }
    return std::nullopt;
}

std::optional<PhysicsMaterial2D> PhysicsMaterial2D::FromText(std::string_view text, std::string* error)
{
    const JsonParseResult parsed = ParseJson(text);
    if (!parsed.error.empty()) {
        if (error != nullptr) {
            *error = parsed.error;
        }
        return std::nullopt;
    }
    return FromJson(parsed.value, error);
}

std::optional<PhysicsMaterial2D> PhysicsMaterial2D::Load(std::string_view resourcePath)
{
    const std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    std::optional<PhysicsMaterial2D> material = FromText(*text, &error);
    if (!material) {
        Log::Warning("The physics material " + std::string(resourcePath) + " does not read: " + error);
    }
    return material;
}

} // namespace engine

#pragma once

#include "engine/math/Vector3.h"

#include <string_view>

namespace engine {
class GameObject;
}

// A particle effect played once: the template is built at a point (identity rotation), its root system
// played with its children, and the instance destroyed after the system's duration + longest start
// lifetime + 0.5 s, or after 2 s when the root has no particle system.
namespace OneShotEffect {

// The instance, or null when the template does not build.
engine::GameObject* Play(std::string_view templatePath, const engine::Vector3& position, engine::GameObject* parent);
// Plays an already built instance the same way.
void PlayInstance(engine::GameObject& instance);
// Sets the start colour of the particle system on the instance's child "1" to the colour's table entry
// (alpha 1); nothing for an unknown colour or without that child.
void Tint(engine::GameObject& instance, int colorId);

} // namespace OneShotEffect

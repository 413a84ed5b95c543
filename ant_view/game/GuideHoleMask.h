#pragma once

#include "engine/math/Vector2.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <string>

namespace engine {
class FadeGroup;
class GameObject;
class Image;
class Material;
class RectTransform;
class Shader;
} // namespace engine

// The dark layer of the HUD guides: a mask stretched over the HUD whose hole shader leaves a rounded
// window clear. The prop guide and the first-level guide build theirs from these pieces.
namespace GuideHoleMask {

constexpr const char* ShaderPath = "Ant/Shader/GuideHoleMask";

// The hole shader, loaded once per run; null, with the warning, while it is missing.
std::shared_ptr<const engine::Shader> LoadShader(const std::string& warning);

// A new mask object stretched over the HUD, with a fade group that blocks pointer input or not.
engine::GameObject& CreateRoot(const std::string& name, engine::RectTransform& hud, bool blocksRaycasts,
                               engine::FadeGroup*& fadeGroup);

// The mask material: 60 % black outside a rounded rectangle (HUD units).
std::shared_ptr<engine::Material> CreateMaterial(const std::shared_ptr<const engine::Shader>& shader,
                                                 const engine::Vector2& holeCenter, const engine::Vector2& holeHalfSize,
                                                 float cornerRadius);

// The child "GuideHole": an image stretched over the mask drawn with the material.
engine::Image& AddHoleImage(engine::GameObject& mask, std::shared_ptr<engine::Material> material, bool raycastTarget);

// Fades the group in from 0 over 0.3 s.
engine::TweenHandle FadeIn(engine::FadeGroup* fadeGroup);

} // namespace GuideHoleMask

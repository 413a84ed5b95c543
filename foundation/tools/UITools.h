#pragma once
// Screen helpers shared by many screens: greying a button out and back (keyed to its pointer
// listener's disable flag, so either call made twice acts once), the two name styles of ranking lists,
// and the child list of a transform.

#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class Material;
class Transform;
} // namespace engine

namespace UITools {

/// Greys a button object out: its pointer listener, press tint and images (on it and its active
/// descendants). Nothing without a listener or when it is already disabled.
void SetUIGray(engine::GameObject& obj);
/// Undoes SetUIGray. Nothing without a listener or when it is not disabled.
void ResetUI(engine::GameObject& obj);
/// Gives one image the grey material.
void SetUIGray(engine::Image& image);
/// Gives one image the default material back.
void ResetUI(engine::Image& image);
/// The grey material (made once from the shader "Custom/UI-Gray"), or null when the shader is missing.
std::shared_ptr<engine::Material> GetGrayMat();
/// The name material "Materials/M_UserName" (loaded once), or null when missing.
std::shared_ptr<engine::Material> m_UI_FollowLight();

/// Season-pass name style: gold text, a brown outline, a copy of the name material. Nothing for null.
void AddTextFlowEffect(engine::Label* text);
/// A copy of the name material with the glow colour (kept when flowColor is white) and the mask speed.
void AddTextFlowEffect(engine::Label* text, const engine::Color& flowColor, float Speed);
/// Plain name style: dark brown, no outline, the default material. Nothing for null.
void UserNameDefaultEffect(engine::Label* text);
/// Plain name style in the given colour.
void UserNameDefaultEffect(engine::Label* text, const engine::Color& textColor);

/// The objects of the transform's direct children, in child order.
std::vector<engine::GameObject*> GetPartAll(const engine::Transform& transform);

} // namespace UITools

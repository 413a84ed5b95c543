#pragma once
// The shaders the renderer knows, by name: each name stands for one of a few span functions and
// set-ups. Unknown names draw as the default, with one warning per name.
//   default   texture x vertex colour x "_Color" ("UI/Default", "Sprites/Default", "Custom/Rope", ...)
//   unlit     texture x "_Color", vertex colours ignored ("Unlit/...")
//   lit       default under a fixed light from above and in front ("Standard", "...Diffuse")
//   grey      default turned to its luminance ("Custom/UI-Gray")
//   hole mask "_Color" except inside a rounded rectangle ("Ant/Shader/GuideHoleMask": "_HoleCenter",
//             "_HoleHalfSize", "_CornerRadius", "_Softness", in the element's own units)
//   text      glyph coverage in the face colour with the outline behind it (labels)
//   outline   the mesh pushed out along its normals by "_OutlineWidth", front faces culled, in
//             "_OutlineColor" ("Custom/Outline")
//   additive  default, added to what is below ("...Additive")
//   blur      five taps along "_Offset" (x, y in texture units) ("Custom/Blur")

#include "engine/math/Color.h"
#include "engine/render/raster/Rasterizer.h"

#include <string_view>

namespace engine {

class Material;
class MaterialPropertyBlock;

enum class ShaderKind { Default, Unlit, Lit, Grey, HoleMask, Text, Outline, Additive, Blur };

namespace ShaderKinds {

/// The kind a shader name stands for.
ShaderKind Of(std::string_view shaderName);
/// The kind of a material (null: fallback).
ShaderKind Of(const Material* material, ShaderKind fallback);
/// "_Color" of the material (white without one), the property block's over it.
Color TintOf(const Material* material, const MaterialPropertyBlock* block = nullptr);
/// Sets the span function, blend and the hole mask's or blur's numbers for a kind.
void Apply(ShaderKind kind, const Material* material, raster::DrawState& state);

} // namespace ShaderKinds

} // namespace engine

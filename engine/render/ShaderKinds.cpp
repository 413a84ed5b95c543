/*
 * Turns shader names into a small set of kinds, and kinds into rasterizer settings. A name is
 * matched exactly first, then by substring, and falls back to the default kind with a warning. The
 * material overload adds a caller's fallback on top of the name lookup, and Apply then writes the
 * settings of the resulting kind into a draw state. The tint is worked out separately and is not
 * part of that state.
 */
#include "engine/render/ShaderKinds.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperties.h"

#include <array>
#include <set>
#include <string>
#include <utility>

namespace engine::ShaderKinds {

namespace {

// The shader names resources/ and the tests use; other names fall to the substring rules below.
constexpr std::array<std::pair<std::string_view, ShaderKind>, 13> kNamed = {{
    {"", ShaderKind::Default},
    {"UI/Default", ShaderKind::Default},
    {"Sprites/Default", ShaderKind::Default},
    {"Default", ShaderKind::Default},
    {"Custom/Rope", ShaderKind::Default},
    {"Custom/UI-FollowLight", ShaderKind::Default},
    {"Unlit/Color", ShaderKind::Unlit},
    {"Standard", ShaderKind::Lit},
    {"Custom/UI-Gray", ShaderKind::Grey},
    {"Ant/Shader/GuideHoleMask", ShaderKind::HoleMask},
    {"Custom/Outline", ShaderKind::Outline},
    {"Custom/Blur", ShaderKind::Blur},
    {"UI/Default Font", ShaderKind::Text},
}};

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

} // namespace

ShaderKind Of(std::string_view name)
{
    // Exact names go first so that the table overrides the substring rules. The empty name is in
    // it, so an unnamed shader gives Default without a warning.
    for (const auto& [known, kind] : kNamed) {
        if (known == name) {
            return kind;
        }
    }
    // The first matching rule wins, so the order matters for names that fit several: "FX/Outline
    // Additive" is Additive, not Outline. Matching is case-sensitive, so "Unlit" does not contain
    // "Lit".
    if (Contains(name, "Additive")) {
        return ShaderKind::Additive;
    }
    if (Contains(name, "Outline")) {
        return ShaderKind::Outline;
    }
    if (Contains(name, "Gray") || Contains(name, "Grey")) {
        return ShaderKind::Grey;
    }
    if (Contains(name, "Blur")) {
        return ShaderKind::Blur;
    }
    if (Contains(name, "Unlit")) {
        return ShaderKind::Unlit;
    }
    if (Contains(name, "Diffuse") || Contains(name, "Lit")) {
        return ShaderKind::Lit;
    }
    static std::set<std::string, std::less<>> warned;
    // insert reports true just for a name not yet in the set, which keeps a shader looked up every
    // frame from filling the log.
    if (warned.insert(std::string(name)).second) {
        Log::Warning("[Render] shader \"" + std::string(name) + "\" is not known; it draws as the default");
    }
    return ShaderKind::Default;
}

ShaderKind Of(const Material* material, ShaderKind fallback)
{
    if (material == nullptr || material->GetShader() == nullptr) {
        return fallback;
    }
    const ShaderKind kind = Of(material->GetShader()->Name());
    // Default can mean an empty name or a real one. The fallback replaces it for the empty name
    // alone: with a Text fallback, an unnamed shader gives Text, while "UI/Default" or an unknown
    // name stays Default.
    return kind == ShaderKind::Default && material->GetShader()->Name().empty() ? fallback : kind;
}

Color TintOf(const Material* material, const MaterialPropertyBlock* block)
{
    Color tint = Color::White();
    if (material != nullptr && material->HasProperty("_Color")) {
        tint = material->GetColor("_Color");
    }
    // The block's colour replaces the material's; the two are not multiplied.
    if (block != nullptr && block->Has("_Color")) {
        tint = block->GetColor("_Color");
    }
    return tint;
}

// Writes just the fields its kind needs. Blend is set for Additive alone, so the state must come
// in with the blend wanted for the other kinds. Without a material, the hole and blur numbers stay
// as the caller left them.
void Apply(ShaderKind kind, const Material* material, raster::DrawState& state)
{
    switch (kind) {
    case ShaderKind::Grey: state.shader = raster::SpanShader::Grey; break;
    case ShaderKind::HoleMask: {
        state.shader = raster::SpanShader::HoleMask;
        if (material != nullptr) {
            const Vector4 centre = material->GetVector("_HoleCenter");
            const Vector4 half = material->GetVector("_HoleHalfSize");
            state.hole = {centre.x,
                          centre.y,
                          half.x,
                          half.y,
                          material->GetFloat("_CornerRadius"),
                          material->GetFloat("_Softness")};
        }
        break;
    }
    case ShaderKind::Text: state.shader = raster::SpanShader::Text; break;
    case ShaderKind::Additive:
        state.shader = raster::SpanShader::Textured;
        state.blend = raster::BlendMode::Additive;
        break;
    case ShaderKind::Blur:
        state.shader = raster::SpanShader::Blur;
        if (material != nullptr) {
            const Vector4 offset = material->GetVector("_Offset");
            state.blurOffsetU = offset.x;
            state.blurOffsetV = offset.y;
        }
        break;
    // Default, Unlit, Lit and Outline share the textured span; nothing here tells them apart, so a
    // caller must still act on the kind itself.
    default: state.shader = raster::SpanShader::Textured; break;
    }
}

} // namespace engine::ShaderKinds

/*
 * Looks up, clears and merges named properties held in four separate maps, one per kind. A name
 * may therefore exist in several kinds at once, and lookups don't add entries, so reading an unset
 * name leaves IsEmpty and Has unchanged.
 */
#include "engine/render/MaterialProperties.h"

namespace engine {

float MaterialProperties::GetFloat(std::string_view name) const
{
    const auto it = m_Floats.find(name);
    return it != m_Floats.end() ? it->second : 0.0f;
}

Color MaterialProperties::GetColor(std::string_view name) const
{
    const auto it = m_Colors.find(name);
    return it != m_Colors.end() ? it->second : Color::Clear();
}

Vector4 MaterialProperties::GetVector(std::string_view name) const
{
    const auto it = m_Vectors.find(name);
    return it != m_Vectors.end() ? it->second : Vector4{};
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const
{
    const auto it = m_Textures.find(name);
    return it != m_Textures.end() ? it->second : nullptr;
}

void MaterialProperties::Clear()
{
    m_Floats.clear();
    m_Colors.clear();
    m_Vectors.clear();
    m_Textures.clear();
}

// On a shared name the value from other wins; names only present here stay. A null texture in
// other also overwrites.
void MaterialProperties::Merge(const MaterialProperties& other)
{
    for (const auto& [name, value] : other.m_Floats) {
        m_Floats[name] = value;
    }
    for (const auto& [name, value] : other.m_Colors) {
        m_Colors[name] = value;
    }
    for (const auto& [name, value] : other.m_Vectors) {
        m_Vectors[name] = value;
    }
    for (const auto& [name, value] : other.m_Textures) {
        m_Textures[name] = value;
    }
}

} // namespace engine

#pragma once
// Named shader properties (floats, colours, vectors, textures), as materials and per-renderer
// property blocks hold them.

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

/// A set of named shader properties.
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value) { m_Floats[std::string(name)] = value; }
    /// The float, or 0 when unset.
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value) { m_Colors[std::string(name)] = value; }
    /// The colour, or clear black when unset.
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value) { m_Vectors[std::string(name)] = value; }
    /// The vector, or zero when unset.
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
    {
        m_Textures[std::string(name)] = std::move(texture);
    }
    /// The texture, or null when unset.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    bool HasFloat(std::string_view name) const { return m_Floats.find(name) != m_Floats.end(); }
    bool HasColor(std::string_view name) const { return m_Colors.find(name) != m_Colors.end(); }
    bool HasVector(std::string_view name) const { return m_Vectors.find(name) != m_Vectors.end(); }
    bool HasTexture(std::string_view name) const { return m_Textures.find(name) != m_Textures.end(); }
    /// True when any kind of property has the name.
    bool Has(std::string_view name) const
    {
        return HasFloat(name) || HasColor(name) || HasVector(name) || HasTexture(name);
    }

    bool IsEmpty() const { return m_Floats.empty() && m_Colors.empty() && m_Vectors.empty() && m_Textures.empty(); }
    void Clear();
    /// Copies every property of other over these.
    void Merge(const MaterialProperties& other);

    const std::map<std::string, float, std::less<>>& Floats() const { return m_Floats; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return m_Colors; }
    const std::map<std::string, Vector4, std::less<>>& Vectors() const { return m_Vectors; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Textures() const { return m_Textures; }

private:
    std::map<std::string, float, std::less<>> m_Floats;
    std::map<std::string, Color, std::less<>> m_Colors;
    std::map<std::string, Vector4, std::less<>> m_Vectors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_Textures;
};

/// Per-renderer overrides of material properties (set on a renderer, read back, cleared).
class MaterialPropertyBlock : public MaterialProperties {};

} // namespace engine

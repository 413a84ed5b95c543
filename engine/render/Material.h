#pragma once
// Materials as data: a shader name and named properties. Materials loaded by resource path are
// shared (the same object for the same path); renderers copy one when code asks for their own.
//
// A material resource is JSON: {"shader": "Custom/UI-Gray", "renderQueue": 3000,
//   "floats": {"_LerpMax_Z": 0}, "colors": {"_Color": "#FFFFFFFF"}, "vectors": {"_HoleCenter": [0, 0, 0, 0]},
//   "textures": {"_MainTex": "atlas"}, "keywords": ["OUTLINE_ON"]}

#include "engine/render/MaterialProperties.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// A shader by name (headless: only the name).
class Shader {
public:
    explicit Shader(std::string name) : m_Name(std::move(name)) {}
    const std::string& Name() const { return m_Name; }

    /// The shader of that name (one object per name); null for an empty name.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    /// The shader a resource names: JSON {"shader": "Ant/Shader/GuideHoleMask"} at the resource path.
    /// Null, with a warning, when the resource is missing, broken or names no shader.
    static std::shared_ptr<const Shader> Load(std::string_view path);

private:
    std::string m_Name;
};

/// A shader with property values.
class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader);
    /// A copy: same shader, properties, keywords and name, new identity.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    /// The shared material at a resource path (loaded once); null with a warning when missing or broken.
    static std::shared_ptr<Material> Load(std::string_view path);
    /// Forgets loaded materials.
    static void ClearCache();

    std::uint64_t InstanceId() const { return m_InstanceId; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::shared_ptr<const Shader>& GetShader() const { return m_Shader; }
    void SetShader(std::shared_ptr<const Shader> shader) { m_Shader = std::move(shader); }
    int RenderQueue() const { return m_RenderQueue; }
    void SetRenderQueue(int queue) { m_RenderQueue = queue; }

    float GetFloat(std::string_view name) const { return m_Properties.GetFloat(name); }
    void SetFloat(std::string_view name, float value) { m_Properties.SetFloat(name, value); }
    int GetInt(std::string_view name) const { return static_cast<int>(m_Properties.GetFloat(name)); }
    void SetInt(std::string_view name, int value) { m_Properties.SetFloat(name, static_cast<float>(value)); }
    Color GetColor(std::string_view name) const { return m_Properties.GetColor(name); }
    void SetColor(std::string_view name, const Color& value) { m_Properties.SetColor(name, value); }
    /// "_Color", white until set.
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    Vector4 GetVector(std::string_view name) const { return m_Properties.GetVector(name); }
    void SetVector(std::string_view name, const Vector4& value) { m_Properties.SetVector(name, value); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return m_Properties.GetTexture(name); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
    {
        m_Properties.SetTexture(name, std::move(texture));
    }
    /// "_MainTex".
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    bool HasProperty(std::string_view name) const { return m_Properties.Has(name); }
    const MaterialProperties& Properties() const { return m_Properties; }

    void EnableKeyword(std::string_view keyword) { m_Keywords.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return m_Keywords.find(keyword) != m_Keywords.end(); }

    /// Takes every property and keyword of other (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

private:
    std::uint64_t m_InstanceId;
    std::string m_Name;
    std::shared_ptr<const Shader> m_Shader;
    int m_RenderQueue = 2000;
    MaterialProperties m_Properties;
    std::set<std::string, std::less<>> m_Keywords;
};

} // namespace engine

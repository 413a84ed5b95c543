/*
 * Builds materials from JSON resources and keeps one shared object per path, and likewise one
 * shader object per name. Material::Load looks in the cache, reads the JSON, creates the material
 * with its shader, and lets ReadMaterial check and apply the fields. Only a material that read
 * without error enters the cache, so a failed path is read again on the next call. Both caches and
 * the id counter last as long as the process; ClearCache empties only the material cache.
 */
#include "engine/render/Material.h"

#include "engine/json/JsonMath.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <atomic>
#include <map>

namespace engine {

namespace {

std::uint64_t NextMaterialId()
{
    // Counting starts at 1, so 0 is not handed out as an id, and the atomic increment keeps ids
    // distinct across threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::map<std::string, std::shared_ptr<Material>, std::less<>>& LoadedMaterials()
{
    // The std::less<> comparator lets find take a string_view without building a std::string for
    // each lookup.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    return materials;
}

template <class T>
bool ReadPropertyTable(const Json& description, std::string_view key, std::string& error,
                       const std::function<void(const std::string&, const T&)>& set)
{
    const Json* table = FindMember(description, key);
    if (table == nullptr) {
        // The table is optional: without it nothing is set and reading goes on.
        return true;
    }
    if (!table->is_object()) {
        error = "\"" + std::string(key) + "\" must be an object";
        return false;
    }
    for (const auto& [name, value] : table->items()) {
        T parsed{};
        std::string valueError;
        if (!JsonTraits<T>::Read(value, parsed, valueError)) {
            // The message gives table, entry and reason, as in "floats._LerpMax_Z: ...". Entries
            // before the bad one have already been set, so after false the caller must discard the
            // target.
            error = std::string(key) + "." + name + ": " + valueError;
            return false;
        }
        set(name, parsed);
    }
    return true;
}

bool ReadMaterial(const Json& description, Material& material, std::string& error)
{
    if (!description.is_object()) {
        error = "a material is a JSON object";
        return false;
    }
    // Field names are checked before anything is applied, so a misspelt "colour" fails the load
    // instead of being ignored. A new field must be added to this set as well as read below.
    for (const auto& [key, value] : description.items()) {
        static const std::set<std::string, std::less<>> known = {"name",   "shader",  "renderQueue", "floats",
                                                                 "colors", "vectors", "textures",    "keywords"};
        if (known.find(key) == known.end()) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    }
    if (const Json* name = FindMember(description, "name"); name != nullptr && name->is_string()) {
        material.SetName(name->get<std::string>());
    }
    if (const Json* queue = FindMember(description, "renderQueue"); queue != nullptr) {
        if (!queue->is_number_integer()) {
            error = "\"renderQueue\" must be an integer";
            return false;
        }
        material.SetRenderQueue(queue->get<int>());
    }
    // The || chain stops at the first table that fails, which keeps its error text from being
    // overwritten. A "_Color" entry here replaces the white the constructor put in.
    if (!ReadPropertyTable<float>(description, "floats", error,
                                  [&](const std::string& n, const float& v) { material.SetFloat(n, v); }) ||
        !ReadPropertyTable<Color>(description, "colors", error,
                                  [&](const std::string& n, const Color& v) { material.SetColor(n, v); }) ||
        !ReadPropertyTable<Vector4>(description, "vectors", error,
                                    [&](const std::string& n, const Vector4& v) { material.SetVector(n, v); }) ||
        !ReadPropertyTable<std::string>(description, "textures", error,
                                        [&](const std::string& n, const std::string& v) {
                                            // Each entry gets a Texture object of its own, even
                                            // when two entries hold the same text.
                                            material.SetTexture(n, std::make_shared<Texture>(v));
                                        })) {
        return false;
    }
    if (const Json* keywords = FindMember(description, "keywords"); keywords != nullptr) {
        if (!keywords->is_array()) {
            error = "\"keywords\" must be a list";
            return false;
        }
        for (const Json& keyword : *keywords) {
            if (!keyword.is_string()) {
                error = "\"keywords\" holds texts";
                return false;
            }
            material.EnableKeyword(keyword.get<std::string>());
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name)
{
    if (name.empty()) {
        return nullptr;
    }
    // Entries are never removed, so two lookups of one name give the same pointer for the whole
    // run.
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
    const auto it = shaders.find(name);
    if (it != shaders.end()) {
        return it->second;
    }
    auto shader = std::make_shared<const Shader>(std::string(name));
    shaders.emplace(std::string(name), shader);
    return shader;
}

std::shared_ptr<const Shader> Shader::Load(std::string_view path)
{
    // LoadJson warns about a missing or broken resource itself.
    const std::optional<Json> description = Resources::LoadJson(path);
    if (!description) {
        return nullptr;
    }
    const Json* name = FindMember(*description, "shader");
    if (name == nullptr || !name->is_string() || name->get<std::string>().empty()) {
        Log::Warning("Shader \"" + std::string(path) + "\": no shader name");
        return nullptr;
    }
    return Find(name->get<std::string>());
}

Material::Material(std::shared_ptr<const Shader> shader) : m_InstanceId(NextMaterialId()), m_Shader(std::move(shader))
{
    // Set here because an unset colour reads as clear, not white.
    m_Properties.SetColor("_Color", Color::White());
}

// Textures and shader are held by shared_ptr, so the copy points to the same objects, while its
// numbers, colours and keywords are its own. The copy is not entered in the cache.
Material::Material(const Material& other)
    : m_InstanceId(NextMaterialId()),
      m_Name(other.m_Name),
      m_Shader(other.m_Shader),
      m_RenderQueue(other.m_RenderQueue),
      m_Properties(other.m_Properties),
      m_Keywords(other.m_Keywords)
{}

std::shared_ptr<Material> Material::Load(std::string_view path)
{
    auto& loaded = LoadedMaterials();
    if (const auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    const std::optional<Json> description = Resources::LoadJson(path);
    if (!description) {
        return nullptr;
    }
    const Json* shaderName = FindMember(*description, "shader");
    auto material = std::make_shared<Material>(
        Shader::Find(shaderName != nullptr && shaderName->is_string() ? shaderName->get<std::string>() : "Standard"));
    const std::size_t slash = path.rfind('/');
    // The last path segment is the default name: "ui/icons/Gray" gives "Gray", and a path without
    // a slash is used whole. This comes before ReadMaterial so that a "name" field can replace it.
    material->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    std::string error;
    if (!ReadMaterial(*description, *material, error)) {
        Log::Warning("Material \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    loaded.emplace(std::string(path), material);
    return material;
}

// Materials still held elsewhere stay alive, but a later Load of the same path makes a separate
// object with a new id.
void Material::ClearCache() { LoadedMaterials().clear(); }

void Material::DisableKeyword(std::string_view keyword)
{
    // Erasing goes through the iterator because std::set::erase accepts a string_view key only
    // from C++23 on.
    if (const auto it = m_Keywords.find(keyword); it != m_Keywords.end()) {
        m_Keywords.erase(it);
    }
}

// Replaces both sets whole, so properties that other lacks disappear here, unlike with
// MaterialProperties::Merge. Name, render queue and id stay too.
void Material::CopyPropertiesFromMaterial(const Material& other)
{
    m_Properties = other.m_Properties;
    m_Keywords = other.m_Keywords;
}

} // namespace engine

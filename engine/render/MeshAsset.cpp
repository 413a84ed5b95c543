/*
 * Turns JSON descriptions into meshes and caches them by resource path. Load returns a cached mesh
 * or reads the JSON and passes it to FromJson, which checks the fields, fills a new mesh and
 * returns null with a reason at the first error. The half-filled mesh is dropped in that case and
 * nothing is cached, so the next Load tries again. Vertices are read first because normals,
 * triangle indices and uv lists are checked against their count.
 */
#include "engine/json/JsonMath.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& LoadedMeshes()
{
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    return meshes;
}

bool ReadVectors(const Json& description, std::string_view key, std::vector<Vector3>& out, std::string& error)
{
    const Json* list = FindMember(description, key);
    if (list == nullptr) {
        // A missing list is no error and leaves out empty, so a description without "vertices"
        // gives a mesh without any.
        return true;
    }
    if (!list->is_array()) {
        error = "\"" + std::string(key) + "\" must be a list";
        return false;
    }
    out.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        Vector3 v;
        std::string valueError;
        // The length is checked before the values are read. The reader's own message is replaced
        // by one that names the position, such as "normals[4] must be [x, y, z]".
        if (!(*list)[i].is_array() || (*list)[i].size() != 3 || !JsonTraits<Vector3>::Read((*list)[i], v, valueError)) {
            error = std::string(key) + "[" + std::to_string(i) + "] must be [x, y, z]";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// One uv channel: every entry a list of the same 2, 3 or 4 numbers.
bool ReadUvChannel(const Json& list, std::string_view key, std::size_t vertexCount, int& dimension,
                   std::vector<Vector4>& out, std::string& error)
{
    if (!list.is_array() || list.size() != vertexCount) {
        error = "\"" + std::string(key) + "\" must list one entry per vertex";
        return false;
    }
    dimension = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        // A dimension of 0 means no entry has been accepted yet, so the first one fixes the size.
        // In [[0, 0], [1, 0, 0]] the second entry fails, because 3 differs from 2.
        const bool sized = entry.is_array() && entry.size() >= 2 && entry.size() <= 4 &&
                           (dimension == 0 || static_cast<int>(entry.size()) == dimension);
        // Starting from sized keeps the loop from indexing an entry that is not a list of fitting
        // length.
        bool numbers = sized;
        for (std::size_t k = 0; numbers && k < entry.size(); ++k) {
            numbers = entry[k].is_number();
        }
        if (!numbers) {
            error = std::string(key) + "[" + std::to_string(i) + "] must be 2 to 4 numbers, as many as the others";
            return false;
        }
        dimension = static_cast<int>(entry.size());
        // Components the entry lacks stay 0.
        Vector4 v(0, 0, 0, 0);
        v.x = entry[0].get<float>();
        v.y = entry[1].get<float>();
        if (dimension > 2) {
            v.z = entry[2].get<float>();
        }
        if (dimension > 3) {
            v.w = entry[3].get<float>();
        }
        out.push_back(v);
    }
    return true;
}

} // namespace

std::shared_ptr<Mesh> Mesh::FromJson(const Json& description, std::string& error)
{
    if (!description.is_object()) {
        error = "a mesh is a JSON object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    if (const Json* name = FindMember(description, "name"); name != nullptr && name->is_string()) {
        mesh->SetName(name->get<std::string>());
    }
    if (const Json* readable = FindMember(description, "readable"); readable != nullptr) {
        if (!readable->is_boolean()) {
            error = "\"readable\" must be true or false";
            return nullptr;
        }
        mesh->SetReadable(readable->get<bool>());
    }
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    if (!ReadVectors(description, "vertices", vertices, error) ||
        !ReadVectors(description, "normals", normals, error)) {
        return nullptr;
    }
    // Normals may be left out, but a partial list is refused.
    if (!normals.empty() && normals.size() != vertices.size()) {
        error = "\"normals\" must list one entry per vertex";
        return nullptr;
    }
    std::vector<int> triangles;
    if (const Json* list = FindMember(description, "triangles"); list != nullptr) {
        if (!list->is_array() || list->size() % 3 != 0) {
            error = "\"triangles\" must be a list of index triples";
            return nullptr;
        }
        for (const Json& index : *list) {
            // The range is tested as long long before the value is narrowed to int, so a huge
            // index can't wrap into a valid one. With 4 vertices, 0 to 3 pass and 4 fails.
            if (!index.is_number_integer() || index.get<long long>() < 0 ||
                index.get<long long>() >= static_cast<long long>(vertices.size())) {
                error = "a triangle index is not a vertex";
                return nullptr;
            }
            triangles.push_back(index.get<int>());
        }
    }
    // The count is taken before the move below empties the vector, as the uv check still needs it.
    const std::size_t vertexCount = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    for (int channel = 0; channel < kUvChannels; ++channel) {
        const std::string key = "uv" + std::to_string(channel);
        const Json* list = FindMember(description, key);
        if (list == nullptr) {
            continue;
        }
        int dimension = 0;
        std::vector<Vector4> values;
        if (!ReadUvChannel(*list, key, vertexCount, dimension, values, error)) {
            return nullptr;
        }
        // Values are cut back to their real size because the SetUVs overload decides the stored
        // dimension; passing the Vector4 list directly would record 4. Dimension 0, from an empty
        // list on a mesh without vertices, leaves the channel unset.
        if (dimension == 2) {
            std::vector<Vector2> uvs;
            for (const Vector4& v : values) {
                uvs.emplace_back(v.x, v.y);
            }
            mesh->SetUVs(channel, uvs);
        } else if (dimension == 3) {
            std::vector<Vector3> uvs;
            for (const Vector4& v : values) {
                uvs.emplace_back(v.x, v.y, v.z);
            }
            mesh->SetUVs(channel, uvs);
        } else if (dimension == 4) {
            mesh->SetUVs(channel, values);
        }
    }
    // Normals are computed only when the description gave none, so authored ones are kept.
    if (mesh->Normals().empty() && !mesh->Triangles().empty()) {
        mesh->RecalculateNormals();
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Callers with the same path get the same modifiable object, so an edit by one is seen by all;
// copy the mesh to change it alone. Paths are compared as plain text.
std::shared_ptr<Mesh> Mesh::Load(std::string_view path)
{
    auto& loaded = LoadedMeshes();
    if (const auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    const std::optional<Json> description = Resources::LoadJson(path);
    if (!description) {
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Mesh> mesh = FromJson(*description, error);
    if (mesh == nullptr) {
        Log::Warning("Mesh \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    // Only a mesh without a name takes the last path segment: "props/crate" gives "crate".
    if (mesh->Name().empty()) {
        const std::size_t slash = path.rfind('/');
        mesh->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    }
    loaded.emplace(std::string(path), mesh);
    return mesh;
}

// Meshes that callers still hold live on, separate from what a later Load of the path returns.
void Mesh::ClearCache() { LoadedMeshes().clear(); }

} // namespace engine

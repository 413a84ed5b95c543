/*
 * Converts the manifest between JSON and a map sorted by bundle name, and answers dependency and
 * hash queries from that map. FromJson is all or nothing: the first malformed bundle drops
 * everything read so far and leaves its reason in error. Dependencies are plain names that are not
 * checked against the map, so a query may return a name for which Contains is false.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <set>

namespace engine::assets {

std::optional<AssetBundleManifest> AssetBundleManifest::FromJson(const Json& json, std::string& error)
{
    const Json* bundles = FindMember(json, "AssetBundles");
    if (bundles == nullptr || !bundles->is_object()) {
        error = "the manifest has no \"AssetBundles\" object";
        return std::nullopt;
    }
    AssetBundleManifest manifest;
    for (const auto& [name, value] : bundles->items()) {
        const Json* hashText = FindMember(value, "Hash");
        const Json* dependencies = FindMember(value, "Dependencies");
        // Stays empty when Hash is missing, is not a string or does not parse, so the one test
        // below covers all three.
        std::optional<Hash128> hash;
        if (hashText != nullptr && hashText->is_string()) {
            hash = Hash128::Parse(hashText->get<std::string>());
        }
        if (!hash) {
            error = "the bundle \"" + name + "\" has no hash of 32 hex digits";
            return std::nullopt;
        }
        Bundle bundle{*hash, {}};
        // A missing or null list counts as no dependencies; any other non-array is refused.
        if (dependencies != nullptr && !dependencies->is_null()) {
            if (!dependencies->is_array()) {
                error = "the dependencies of \"" + name + "\" are not a list";
                return std::nullopt;
            }
            for (const Json& dependency : *dependencies) {
                if (!dependency.is_string()) {
                    error = "a dependency of \"" + name + "\" is not a name";
                    return std::nullopt;
                }
                bundle.dependencies.push_back(dependency.get<std::string>());
            }
        }
        manifest.m_Bundles[name] = std::move(bundle);
    }
    return manifest;
}

Json AssetBundleManifest::ToJson() const
{
    Json bundles = Json::object();
    for (const auto& [name, bundle] : m_Bundles) {
        bundles[name] = Json{{"Hash", bundle.hash.ToString()}, {"Dependencies", bundle.dependencies}};
    }
    return Json{{"AssetBundles", bundles}};
}

void AssetBundleManifest::Set(const std::string& name, Bundle bundle) { m_Bundles[name] = std::move(bundle); }

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_Bundles) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const
{
    const auto found = m_Bundles.find(name);
    return found == m_Bundles.end() ? std::vector<std::string>{} : found->second.dependencies;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const
{
    // Breadth first, each bundle once; a cycle ends where it meets a bundle already listed.
    std::vector<std::string> all;
    // Starting with the bundle's own name keeps it out of its own result when a cycle leads back
    // to it.
    std::set<std::string, std::less<>> seen{std::string(name)};
    std::vector<std::string> frontier = GetDirectDependencies(name);
    while (!frontier.empty()) {
        std::vector<std::string> next;
        // With a needing b and c, b needing d, and c needing b and d, the first round lists b, c
        // and gathers d, b, d; the second lists d and skips the other two, giving b, c, d.
        for (const std::string& dependency : frontier) {
            if (!seen.insert(dependency).second) {
                continue;
            }
            all.push_back(dependency);
            // The strings are moved out of a returned copy, so the manifest keeps its own; a name
            // not in the map yields none.
            for (std::string& further : GetDirectDependencies(dependency)) {
                next.push_back(std::move(further));
            }
        }
        frontier = std::move(next);
    }
    return all;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view name) const
{
    const auto found = m_Bundles.find(name);
    return found == m_Bundles.end() ? Hash128() : found->second.hash;
}

bool AssetBundleManifest::Contains(std::string_view name) const { return m_Bundles.find(name) != m_Bundles.end(); }

} // namespace engine::assets

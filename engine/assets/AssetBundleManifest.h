#pragma once
// The manifest of a bundle set: every bundle's name, its direct dependencies and its content hash. It
// is stored as the asset "AssetBundleManifest" (kind Manifest) of the set's manifest bundle, as JSON:
//
//   {"AssetBundles": {"decoration": {"Hash": "<32 hex>", "Dependencies": []},
//                     "area_2": {"Hash": "<32 hex>", "Dependencies": ["common"]}}}

#include "engine/assets/Hash128.h"
#include "engine/json/Json.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

/// Names, dependencies and hashes of a bundle set.
class AssetBundleManifest {
public:
    /// The asset name of the manifest inside its bundle.
    static constexpr const char* kAssetName = "AssetBundleManifest";

    struct Bundle {
        Hash128 hash;
        std::vector<std::string> dependencies;
    };

    /// The manifest of its JSON; nothing (error set) when it is malformed.
    static std::optional<AssetBundleManifest> FromJson(const Json& json, std::string& error);
    Json ToJson() const;

    /// Adds or replaces a bundle.
    void Set(const std::string& name, Bundle bundle);

    /// Every bundle name, sorted.
    std::vector<std::string> GetAllAssetBundles() const;
    /// The bundle's dependencies and theirs, each once, nearest first; empty for an unknown name.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    /// The bundle's own dependencies.
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    /// The content hash; an invalid (zero) hash for an unknown name.
    Hash128 GetAssetBundleHash(std::string_view name) const;
    bool Contains(std::string_view name) const;

private:
    std::map<std::string, Bundle, std::less<>> m_Bundles;
};

} // namespace engine::assets

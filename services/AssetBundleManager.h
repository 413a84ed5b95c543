#pragma once
// The decoration-bundle cache. This header holds only what the configuration models ask; until the
// bundles are downloaded and cached nothing is cached, so every table comes from the resources.

#include "foundation/tools/MonoSingleton.h"

#include <optional>
#include <string>
#include <string_view>

/// Scene-object singleton of the decoration bundles.
class AssetBundleManager : public Kestrel::Tools::MonoSingleton<AssetBundleManager> {
public:
    /// The bundle holding the area list.
    static constexpr const char* decoration = "decoration";

    /// True when the cache holds the bundle's file.
    bool bAssetBundleExist(std::string_view abName) const;
    /// The text asset loaded from a cached bundle, or nothing.
    std::optional<std::string> LoadAssetBundleSync(std::string_view abName, std::string_view assetName) const;
};

/*
 * Turns the loosely typed JSON parts of the game service's configuration into typed records and
 * derives a package's effective copy option and download tags. The two lookup functions go through
 * one shared reader, so a configuration that is absent, null or unreadable gives nothing. They
 * convert anew on each call.
 */
#include "services/content/HotUpdateAssetsConfig.h"

#include "services/GameService.h"

#include "engine/log/Log.h"

namespace {

template <class T>
std::optional<T> FromServiceConfig(const std::optional<engine::Json>& json, const char* name)
{
    // Absent or null is a normal case and stays silent; a value that is present but does not
    // convert is logged.
    if (!json || json->is_null()) {
        return std::nullopt;
    }
    T record;
    std::string error;
    if (!engine::FromJson(*json, record, &error)) {
        engine::Log::Warning(std::string("GameServiceConfig: \"") + name + "\" does not read: " + error);
        return std::nullopt;
    }
    return record;
}

} // namespace

PackageCopyBuildinFileOption HotUpdatePackageConfig::GetCopyBuildinFileOption() const
{
    if (copyBuildinFileOption != PackageCopyBuildinFileOption::None) {
        return copyBuildinFileOption;
    }
    return copyBuildinFileTags.empty() ? PackageCopyBuildinFileOption::OnlyCopyAll
                                       : PackageCopyBuildinFileOption::OnlyCopyByTags;
}

std::optional<std::vector<std::string>> HotUpdatePackageConfig::GetPatchDownloadTags() const
{
    // Nothing and an empty list differ: UpdatePackage downloads without a tag filter for nothing,
    // while text of separators alone, such as ";", gives an empty list.
    if (patchDownloadTags.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> tags;
    std::size_t start = 0;
    for (;;) {
        // For "a;;b;" the cuts are at 1, 2 and 4, giving "a", an empty piece and "b"; the last
        // start, 5, equals the length, where substr still returns empty text. The result is "a",
        // "b".
        const std::size_t cut = patchDownloadTags.find(';', start);
        std::string piece = patchDownloadTags.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        if (!piece.empty()) {
            tags.push_back(std::move(piece));
        }
        if (cut == std::string::npos) {
            return tags;
        }
        start = cut + 1;
    }
}

std::string HotUpdatePackageConfig::ToString() const
{
    return packageName + " : " + packgeDescription + " : " + version + " ";
}

std::optional<HotUpdateAssetsConfig> GameServiceHotUpdateConfig()
{
    const std::optional<GameServiceConfig>& config = GameService::Instance().gameServiceConfig();
    return config ? FromServiceConfig<HotUpdateAssetsConfig>(config->hotUpdateAssetsConfig, "hotUpdateAssetsConfig")
                  : std::nullopt;
}

std::optional<AssetsPackConfig> GameServiceAssetsPackConfig()
{
    const std::optional<GameServiceConfig>& config = GameService::Instance().gameServiceConfig();
    return config ? FromServiceConfig<AssetsPackConfig>(config->assetsPackConfig, "assetsPackConfig") : std::nullopt;
}

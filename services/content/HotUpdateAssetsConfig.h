#pragma once
// The asset-package configuration records: the hot-update settings and the offline package list of
// the game service's configuration ("hotUpdateAssetsConfig", "assetsPackConfig" of
// "App/GameServiceConfig"), and one package's record.

#include "engine/assets/ResourcePackage.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

/// How the built-in files of a package are copied.
enum class PackageCopyBuildinFileOption : std::int32_t {
    None = 0,
    ClearAndCopyAll = 1,
    ClearAndCopyByTags = 2,
    OnlyCopyAll = 3,
    OnlyCopyByTags = 4,
};

/// The hot-update settings.
struct HotUpdateAssetsConfig {
    bool useHotUpdateHostServer = false;
    engine::assets::EPlayMode PlayMode = engine::assets::EPlayMode::OfflinePlayMode;
    std::string testHotUpdateHostServer;

    const std::string& GetTestHotUpdateHostServer() const { return testHotUpdateHostServer; }
};

/// One package.
struct HotUpdatePackageConfig {
    std::string packageName;
    std::string packgeDescription;
    std::string version;
    engine::assets::EPlayMode playMode = engine::assets::EPlayMode::HostPlayMode;
    PackageCopyBuildinFileOption copyBuildinFileOption = PackageCopyBuildinFileOption::OnlyCopyAll;
    std::string copyBuildinFileTags;
    std::string patchDownloadTags;

    /// The option unless None; then OnlyCopyAll without tags and OnlyCopyByTags with them.
    PackageCopyBuildinFileOption GetCopyBuildinFileOption() const;
    const std::string& GetCopyBuildinFileTags() const { return copyBuildinFileTags; }
    /// None for empty text, else the text cut at ";" without empty pieces.
    std::optional<std::vector<std::string>> GetPatchDownloadTags() const;
    /// packageName + " : " + packgeDescription + " : " + version + " ".
    std::string ToString() const;
};

/// The offline package list.
struct AssetsPackConfig {
    std::vector<HotUpdatePackageConfig> OfflineAssetsPacks;
    bool IsPad = false;
};

template <class A>
void JsonFields(A& a, HotUpdateAssetsConfig& r)
{
    a("useHotUpdateHostServer", r.useHotUpdateHostServer)("PlayMode", r.PlayMode)("testHotUpdateHostServer",
                                                                                  r.testHotUpdateHostServer);
}

template <class A>
void JsonFields(A& a, HotUpdatePackageConfig& r)
{
    a("packageName", r.packageName)("packgeDescription", r.packgeDescription)("version", r.version)(
        "playMode", r.playMode)("copyBuildinFileOption", r.copyBuildinFileOption)(
        "copyBuildinFileTags", r.copyBuildinFileTags)("patchDownloadTags", r.patchDownloadTags);
}

template <class A>
void JsonFields(A& a, AssetsPackConfig& r)
{
    a("OfflineAssetsPacks", r.OfflineAssetsPacks)("IsPad", r.IsPad);
}

/// The game service's hot-update settings, when its configuration has readable ones.
std::optional<HotUpdateAssetsConfig> GameServiceHotUpdateConfig();
/// The game service's offline package list, when its configuration has a readable one.
std::optional<AssetsPackConfig> GameServiceAssetsPackConfig();

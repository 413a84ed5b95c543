#pragma once
// The decoration bundles: the bundle manifest, the decoration table bundle and the area bundles the
// decoration feature asks for, downloaded from the content server, kept in the cache folder
// <data>/Ab/ with one content hash per bundle (saved as "AssetBundleVersion", "name:hash#name:hash"),
// and loaded synchronously with their dependencies.
//
// Remote bundles: the setting "ContentServer" of "App/AssetBundleManagerConfig" (plain HTTP in this
// system; https is verified when configured) + "/CDN/Game_Resource/" ("/CDN/Game_Resource_Test/" in
// debug mode) + "/Wimbrelle/" + "Android/" + the bundle name -- the double slash is the server's layout.
//
// Bundle names come from a downloaded manifest and a downloaded table, so a name becomes a file name
// only when it is plain (letters, digits, "_", "-", "."; not "." or ".."); another name is refused with
// a warning, like a failed download. Bundles are data only. A failed request is logged and dropped (no
// retry); a group with a failed member never reports completion in that run. Main thread.
//
// A cached bundle is used only while its file's content hash is the one saved for it (checked once a
// run); one that does not match is fetched again. A bundle is written to "<name>.tmp" beside its file
// and takes the file's place after its hash entry is saved, so a kill at any point leaves either the
// old file or a file the check refuses.

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Hash128.h"
#include "engine/net/HttpClient.h"
#include "foundation/tools/MonoSingleton.h"
#include "foundation/tools/StringTools.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The content server's address.
struct AssetBundleManagerConfig {
    std::string ContentServer;
};

template <class A>
void JsonFields(A& a, AssetBundleManagerConfig& c)
{
    a("ContentServer", c.ContentServer);
}

/// Scene-object singleton of the decoration bundles.
class AssetBundleManager : public Kestrel::Tools::MonoSingleton<AssetBundleManager> {
public:
    /// The bundle holding the area list.
    static constexpr const char* decoration = "decoration";
    /// The manifest bundle and the manifest inside it.
    static constexpr const char* AbManifestName = "Android";
    static constexpr const char* AbManifestAssetName = "AssetBundleManifest";
    /// EncryptSet key of the hash map.
    static constexpr const char* kVersionKey = "AssetBundleVersion";
    static constexpr const char* kConfigPath = "App/AssetBundleManagerConfig";
    /// Seconds one bundle request may take.
    static constexpr float kRequestTimeoutSeconds = 60.0f;

    /// Called back with a finished download.
    using ResponseCallback = std::function<void(const engine::HttpResponse&)>;

    /// Init(), then the manifest download (the decoration feature calls this once).
    void OnInit() override;
    /// Makes the loaded-bundle map and reads the saved hash map, each when absent.
    void Init();

    /// True when the cache holds the bundle's file.
    bool bAssetBundleExist(std::string_view AbName) const;
    /// True when the file is missing, the saved hash text differs from the hash's, or the file's
    /// content does not match the saved hash.
    bool bAbNeedToDownLoad(std::string_view abName, const engine::assets::Hash128& hash);
    /// True when the cached file's content hash is the hash saved for it (the manifest bundle, which
    /// has no entry, only needs its file). Checked once a run for each bundle written or read.
    bool CachedBundleIsSound(std::string_view abName);
    /// Sets the name's hash and saves the whole map.
    void SaveAbHashCodeVersion(std::string_view abName, const engine::assets::Hash128& hash);

    /// Downloads the bundle and its dependencies when needed (side by side); onCallBack gets the bundle's
    /// own response. A missing manifest is taken from the cached manifest bundle.
    void StartToDownLoadAssetBundle(std::string_view abName,
                                    std::shared_ptr<const engine::assets::AssetBundleManifest> maniAbManifest,
                                    bool bSave, ResponseCallback onCallBack);
    /// StartToDownLoadAssetBundle(abName, the manifest, true, ...) that calls onCallBack on success.
    void DownDecoreateLayerAndConfig(std::string_view abName, std::function<void()> onCallBack);
    /// A group download; an empty list calls onCallBack at once, a non-empty one ends only through the
    /// decoration feature's DownAllAssetSuccess.
    void DownAllAsset(const std::vector<std::string>& allAssetID, std::function<void()> onCallBack);
    /// Writes a downloaded bundle into the cache (and, but for the manifest, records its hash): the
    /// bytes go to a temporary file that replaces the bundle's file once the hash entry is saved.
    void SaveDownloadAssetBundleToLocal(const engine::HttpResponse* uwr, std::string_view abName,
                                        const engine::assets::Hash128& hash128);

    /// The loaded bundle with its dependencies, loading from the cache as needed; null when it cannot
    /// be loaded (with a warning when the cache has no manifest).
    std::shared_ptr<engine::assets::AssetBundle> LoadABPackageSync(std::string_view abName);
    /// The asset of that name and type from the bundle, or null.
    template <class T>
    std::shared_ptr<const T> LoadAssetBundleSync(std::string_view AbName, std::string_view AssetName)
    {
        const std::shared_ptr<engine::assets::AssetBundle> bundle = LoadABPackageSync(AbName);
        return bundle ? bundle->LoadAsset<T>(AssetName) : nullptr;
    }
    /// The text asset's text from a cached bundle, or nothing.
    std::optional<std::string> LoadAssetBundleSync(std::string_view AbName, std::string_view AssetName);

    void UnLoad(std::string_view abName, bool bFreeAll);
    void UnLoadAll(bool bFreeAll);

    bool bIsInDownloadingList(std::string_view abName) const;
    void AddOrRemoveDowningList(std::string_view abName, bool bAdd);

    /// The remote base and the cache folder (both end in "/").
    std::string RemoteAssetBundlePath();
    std::string LocalAssetBundlePath() const;

    /// The manifest in use, the names downloading, the group pending, the saved hashes.
    const std::shared_ptr<const engine::assets::AssetBundleManifest>& MainAbManifest() const
    {
        return m_MainAbManifest;
    }
    std::vector<std::string> DownloadingList() const { return m_mapAbDowningList.value_or(std::vector<std::string>{}); }
    const std::optional<std::vector<std::string>>& GroupDownloadingList() const { return m_GroupDownloadingList; }
    std::string SavedHash(std::string_view abName) const;
    /// Requests sent and not yet answered.
    std::size_t InFlight() const { return m_Client.InFlight(); }

    /// Replaces the content server's address (tests and tools); the setting is read when none is set.
    void SetConfig(std::optional<AssetBundleManagerConfig> config) { m_Config = std::move(config); }

private:
    void DownloadManifest();
    void OnManifest(const engine::HttpResponse& response);
    void DownloadBundle(const std::string& abName,
                        const std::shared_ptr<const engine::assets::AssetBundleManifest>& manifest, bool bSave,
                        ResponseCallback onSuccess);
    void DownLoadingSuccess(const std::string& abName);
    /// The cached file of a plain name (none, with a warning, for any other name).
    std::optional<std::filesystem::path> CacheFile(std::string_view abName) const;
    void SaveHashMap();

    std::optional<std::vector<std::string>> m_mapAbDowningList;
    std::optional<std::map<std::string, std::shared_ptr<engine::assets::AssetBundle>, std::less<>>>
        m_mapLoadedAssetBundleDict;
    std::shared_ptr<engine::assets::AssetBundle> m_MainAb;
    std::shared_ptr<const engine::assets::AssetBundleManifest> m_MainAbManifest;
    std::optional<FlatTextMap<std::string, std::string>> m_mapAssetBundleHash128;
    std::optional<std::vector<std::string>> m_GroupDownloadingList;
    std::optional<AssetBundleManagerConfig> m_Config;
    // Bundles whose cached file was found to match its saved hash in this run.
    std::vector<std::string> m_SoundBundles;
    engine::HttpClient m_Client;
};

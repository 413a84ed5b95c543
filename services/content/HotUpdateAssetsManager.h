#pragma once
// Loading from the asset packages by package name and asset location, as every event screen does; and
// the remote package-update queue (host play with a content server), which this system carries but
// never starts: nothing calls InitHotUpdateServer or EnsureRemoteDownloadPump, nothing fills the queue,
// and nothing creates the instance, so its per-frame pump never runs. Main thread.

#include "services/content/GameDecryptionServices.h"
#include "services/content/HotUpdateAssetsConfig.h"

#include "engine/assets/AssetPackages.h"
#include "engine/core/Routine.h"
#include "engine/log/Log.h"
#include "foundation/tools/MonoSingleton.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Component singleton (for the queue's pump); the loaders are process-wide.
class HotUpdateAssetsManager : public Kestrel::Tools::MonoSingleton<HotUpdateAssetsManager> {
public:
    /// The decryption hook of the packages this manager opens: the same answers as the packaged set's.
    class GameDecryptionServices : public ::GameDecryptionServices {};

    /// The host-play hook: whether a file ships inside the app.
    class GameQueryServices : public engine::assets::IQueryServices {
    public:
        /// StreamingAssetsHelper::FileExists(the built-in folder name + "/" + fileName).
        bool QueryStreamingAssets(const std::string& fileName) override;
    };

    // ----- loaders -----

    /// The object template at loadPath; none (isReady false) when the package is missing or the asset
    /// is no template.
    static std::shared_ptr<const engine::assets::ObjectTemplate>
    LoadPrefabSync(std::string_view packageName, std::string_view loadPath, bool& isReady);
    /// The asset at location as T (none when it is of another kind); the callback gets it after a
    /// successful load. A missing package logs an error and gives none.
    template <class T>
    static std::shared_ptr<const T>
    LoadAssetSync(std::string_view packageName, std::string_view location,
                  std::function<void(std::shared_ptr<const T>)> loadSuccessCallBack = {});
    /// Each path's asset as T, failed loads left out; the callback gets the list only when every path
    /// loaded. A missing package logs an error and gives an empty list.
    template <class T>
    static std::vector<std::shared_ptr<const T>>
    LoadAssetSync(std::string_view packageName, const std::vector<std::string>& loadPaths,
                  std::function<void(const std::vector<std::shared_ptr<const T>>&)> loadSuccessCallBack = {});
    /// Loads in the background; the callback gets the asset as T after a successful load.
    template <class T>
    static void LoadAssetAsync(std::string_view packageName, std::string_view location,
                               std::function<void(std::shared_ptr<const T>)> loadSuccessCallBack);
    /// The package's asset descriptions with the tag; isReady when there is at least one.
    static std::vector<engine::assets::AssetInfo> GetAssetInfos(std::string_view packageName,
                                                                std::string_view assetsTag, bool& isReady);
    /// Every sprite with the tag, by name, in a new map; whether the tag had any.
    static bool GetTagAllSprite(std::string_view packageName, std::string_view assetsTag,
                                std::map<std::string, std::shared_ptr<const engine::Sprite>>& spritesDict);

    // ----- the remote update queue -----

    static inline std::function<void()> OnUpdateBeforeCallBack;
    static inline std::function<void(std::int32_t, std::int32_t, std::int64_t, std::int64_t)>
        OnDownloadProgressCallBack;
    static inline std::function<void(const HotUpdatePackageConfig&, const engine::assets::PackageOperation&)>
        OnGetStaticVersionErrorCallBack;
    static inline std::function<void(const HotUpdatePackageConfig&, const engine::assets::PackageOperation&)>
        OnRequestUpdateManifestErrorCallBack;
    static inline std::function<void(const std::string&, const std::string&)> OnDownloadFailCallBack;
    static inline std::function<void(const HotUpdatePackageConfig&)> OnEachPackageUpdateSuccessCallBack;
    static inline std::function<void(const HotUpdatePackageConfig&)> OnEachPackageInitializationSuccessCallBack;

    /// Once, and only with host-server settings: stores the address, sets the time slice, starts.
    static void InitHotUpdateServer(std::string_view hotUpdateServerIP);
    /// The same without the once-guard; an empty base keeps the old address.
    static void EnsureRemoteDownloadPump(std::string_view hostServerBase);
    static void SetHostServerIP(std::string_view ip) { hostServerIP = ip; }
    static void Run();
    /// Queues a package (the listed record of that name, else a new one) unless it was queued before.
    static void AddUpdateQueue(std::string_view packageName, std::string_view version);
    /// Queues a new record with the given play mode.
    static void AddUpdateQueue2(std::string_view packageName, std::string_view version,
                                engine::assets::EPlayMode playMode);
    /// True only when the package is initialised, fully downloaded and at the target version; otherwise
    /// queues what is needed.
    static bool CheckHotUpdateAssetsVersion(std::string_view packageName, std::string_view targetAssetVersion);
    /// The same, queueing with the given play mode.
    static bool CheckHotUpdateAssetsVersion2(std::string_view packageName, std::string_view targetAssetVersion,
                                             engine::assets::EPlayMode playMode);
    /// hostServerIP + "/CDN/Android/" + package name + "/" + version.
    static std::string GetHostServerURL();
    /// The package being updated ("" when none).
    static std::string packageName();
    /// The play mode of the game service's hot-update settings (offline without them).
    static engine::assets::EPlayMode PlayMode();

    /// The queue's state.
    static inline std::optional<HotUpdatePackageConfig> hotUpdatePackageConfig;
    static inline std::deque<HotUpdatePackageConfig> updateQueue;
    static inline std::vector<std::string> finishUpdatePackages;
    static inline std::string packageVersion;
    static inline std::shared_ptr<engine::assets::ResourceDownloaderOperation> Downloader;
    static inline bool isInitFlag = false;
    static inline bool updating = false;
    static inline bool _isRun = false;
    static inline std::string hostServerIP;

    /// Back to the state of a new process (tests).
    static void ResetForTests();

protected:
    /// The pump: starts the next queued package when none is updating.
    void Update() override;

private:
    static bool QueueRecord(HotUpdatePackageConfig record);
    static bool Queued(std::string_view packageName);
    engine::Routine UpdatePackage(HotUpdatePackageConfig record);

    static inline bool s_ServerInitialised = false;
    /// Packages whose files are all downloaded.
    static inline std::vector<std::string> s_Downloaded;
};

// ----- templates -----

template <class T>
std::shared_ptr<const T>
HotUpdateAssetsManager::LoadAssetSync(std::string_view packageName, std::string_view location,
                                      std::function<void(std::shared_ptr<const T>)> loadSuccessCallBack)
{
    engine::assets::ResourcePackage* package = engine::assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr) {
        engine::Log::Error("GetAssetsPackage:" + std::string(packageName) + " is null");
        return nullptr;
    }
    const std::shared_ptr<engine::assets::AssetHandle> handle = package->LoadAssetSync(location);
    if (handle->Status() != engine::assets::EOperationStatus::Succeed) {
        return nullptr;
    }
    std::shared_ptr<const T> asset = handle->GetAssetObject<T>();
    if (loadSuccessCallBack) {
        loadSuccessCallBack(asset);
    }
    return asset;
}

template <class T>
std::vector<std::shared_ptr<const T>> HotUpdateAssetsManager::LoadAssetSync(
    std::string_view packageName, const std::vector<std::string>& loadPaths,
    std::function<void(const std::vector<std::shared_ptr<const T>>&)> loadSuccessCallBack)
{
    std::vector<std::shared_ptr<const T>> assets;
    engine::assets::ResourcePackage* package = engine::assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr) {
        // The list form had no guard of its own: a missing package is an error line and an empty list.
        engine::Log::Error("GetAssetsPackage:" + std::string(packageName) + " is null");
        return assets;
    }
    bool all = true;
    for (const std::string& path : loadPaths) {
        const std::shared_ptr<engine::assets::AssetHandle> handle = package->LoadAssetSync(path);
        if (handle->Status() == engine::assets::EOperationStatus::Succeed) {
            assets.push_back(handle->GetAssetObject<T>());
        } else {
            all = false;
        }
    }
    if (all && loadSuccessCallBack) {
        loadSuccessCallBack(assets);
    }
    return assets;
}

template <class T>
void HotUpdateAssetsManager::LoadAssetAsync(std::string_view packageName, std::string_view location,
                                            std::function<void(std::shared_ptr<const T>)> loadSuccessCallBack)
{
    engine::assets::ResourcePackage* package = engine::assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr) {
        engine::Log::Error("GetAssetsPackage:" + std::string(packageName) + " is null");
        return;
    }
    const std::shared_ptr<engine::assets::AssetHandle> handle = package->LoadAssetAsync(location);
    handle->Completed([handle, loadSuccessCallBack](const engine::assets::PackageOperation& done) {
        if (done.Status() == engine::assets::EOperationStatus::Succeed && loadSuccessCallBack) {
            loadSuccessCallBack(handle->GetAssetObject<T>());
        }
    });
}

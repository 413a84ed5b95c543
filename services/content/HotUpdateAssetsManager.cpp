/*
 * Loads assets from named packages and brings packages up to date from a remote server, one at a
 * time. Requests pass through AddUpdateQueue or AddUpdateQueue2 into updateQueue; Update takes the
 * front record and starts UpdatePackage, which initialises the package, fetches version and
 * manifest, downloads files and clears the cache. The version checks decide whether a package is
 * usable and queue it if not. The queue moves only after InitHotUpdateServer or
 * EnsureRemoteDownloadPump has set isInitFlag, and the updating flag keeps a second update from
 * starting.
 */
#include "services/content/HotUpdateAssetsManager.h"

#include "services/content/StreamingAssetsHelper.h"

#include "engine/core/Time.h"
#include "engine/text/Format.h"

#include <algorithm>

namespace assets = engine::assets;

bool HotUpdateAssetsManager::GameQueryServices::QueryStreamingAssets(const std::string& fileName)
{
    return StreamingAssetsHelper::FileExists(std::string(assets::AssetPackages::kBuildinFolderName) + "/" + fileName);
}

// ----- loaders -----

std::shared_ptr<const assets::ObjectTemplate>
HotUpdateAssetsManager::LoadPrefabSync(std::string_view packageName, std::string_view loadPath, bool& isReady)
{
    // Set before the first return, so a missing package cannot leave the caller's old value
    // standing.
    isReady = false;
    assets::ResourcePackage* package = assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr) {
        engine::Log::Info("GetAssetsPackage:" + std::string(packageName) +
                          " is null,loadPath:" + std::string(loadPath));
        return nullptr;
    }
    std::shared_ptr<const assets::ObjectTemplate> prefab =
        package->LoadAssetSync(loadPath)->GetAssetObject<assets::ObjectTemplate>();
    // Also false when the package exists but the path gives no object template.
    isReady = prefab != nullptr;
    return prefab;
}

std::vector<assets::AssetInfo> HotUpdateAssetsManager::GetAssetInfos(std::string_view packageName,
                                                                     std::string_view assetsTag, bool& isReady)
{
    isReady = false;
    assets::ResourcePackage* package = assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr) {
        engine::Log::Error("GetAssetsPackage:" + std::string(packageName) + " is null");
        return {};
    }
    std::vector<assets::AssetInfo> infos = package->GetAssetInfos(assetsTag);
    // A tag without assets counts as not ready, just like a missing package.
    isReady = !infos.empty();
    return infos;
}

bool HotUpdateAssetsManager::GetTagAllSprite(std::string_view packageName, std::string_view assetsTag,
                                             std::map<std::string, std::shared_ptr<const engine::Sprite>>& spritesDict)
{
    // The caller's map is emptied even when the call then fails.
    spritesDict = {};
    bool isReady = false;
    const std::vector<assets::AssetInfo> infos = GetAssetInfos(packageName, assetsTag, isReady);
    if (!isReady) {
        return false;
    }
    for (const assets::AssetInfo& info : infos) {
        if (std::shared_ptr<const engine::Sprite> sprite = LoadAssetSync<engine::Sprite>(packageName, info.AssetPath)) {
            // The key is the sprite's own name, not its asset path, so of two sprites with the
            // same name the later one stays.
            spritesDict[sprite->name] = std::move(sprite);
        }
    }
    // True means the tag has assets; those that do not load as sprites are left out of the map
    // without a sign.
    return true;
}

// ----- the remote update queue -----

void HotUpdateAssetsManager::InitHotUpdateServer(std::string_view hotUpdateServerIP)
{
    if (s_ServerInitialised) {
        return;
    }
    // The settings are checked before the call is marked as done, so a call made while the host
    // server is switched off can be repeated later.
    const std::optional<HotUpdateAssetsConfig> settings = GameServiceHotUpdateConfig();
    if (!settings || !settings->useHotUpdateHostServer) {
        return;
    }
    s_ServerInitialised = true;
    if (hotUpdateServerIP.empty()) {
        engine::Log::Error("HotUpdateAssetsManager: InitHotUpdateServer without a server address");
    }
    hostServerIP = hotUpdateServerIP;
    assets::AssetPackages::SetOperationSystemMaxTimeSlice(30);
    Run();
    // Records may be queued before this point; Update leaves them waiting until the flag is set.
    isInitFlag = true;
}

// Unlike InitHotUpdateServer, this may be called repeatedly, for instance to change the server
// address; an empty address keeps the current one. It leaves s_ServerInitialised alone, so a first
// InitHotUpdateServer afterwards still takes effect and replaces the address.
void HotUpdateAssetsManager::EnsureRemoteDownloadPump(std::string_view hostServerBase)
{
    const std::optional<HotUpdateAssetsConfig> settings = GameServiceHotUpdateConfig();
    if (!settings || !settings->useHotUpdateHostServer) {
        return;
    }
    if (!hostServerBase.empty()) {
        hostServerIP = hostServerBase;
    }
    assets::AssetPackages::SetOperationSystemMaxTimeSlice(30);
    Run();
    isInitFlag = true;
}

// Marks the queue as running and gives the before-update callback its one call, so that callback
// must be set before the first Run. Later calls do nothing. The records themselves are worked off
// by Update.
void HotUpdateAssetsManager::Run()
{
    if (_isRun) {
        return;
    }
    _isRun = true;
    if (OnUpdateBeforeCallBack) {
        OnUpdateBeforeCallBack();
    }
    engine::Log::Info("HotUpdateAssetsManager: the update queue runs");
}

// Looks in the list of names, not in updateQueue: a name stays listed after its record was taken
// out, so a package being updated or already updated is not queued again.
bool HotUpdateAssetsManager::Queued(std::string_view packageName)
{
    return std::find(finishUpdatePackages.begin(), finishUpdatePackages.end(), packageName) !=
           finishUpdatePackages.end();
}

bool HotUpdateAssetsManager::QueueRecord(HotUpdatePackageConfig record)
{
    if (Queued(record.packageName)) {
        return false;
    }
    // The name is copied before the record is moved away; in the other order it would be read from
    // a moved-from record.
    finishUpdatePackages.push_back(record.packageName);
    updateQueue.push_back(std::move(record));
    return true;
}

void HotUpdateAssetsManager::AddUpdateQueue(std::string_view packageName, std::string_view version)
{
    const std::optional<HotUpdateAssetsConfig> settings = GameServiceHotUpdateConfig();
    if (!settings || !settings->useHotUpdateHostServer || packageName.empty() || version.empty()) {
        return;
    }
    HotUpdatePackageConfig record;
    bool listed = false;
    if (const std::optional<AssetsPackConfig> packs = GameServiceAssetsPackConfig()) {
        for (const HotUpdatePackageConfig& pack : packs->OfflineAssetsPacks) {
            if (pack.packageName == packageName) {
                // A package in the offline list is queued with its listed record, including that
                // record's version and tags. The version passed in serves only packages that are
                // not listed.
                record = pack;
                listed = true;
                break;
            }
        }
    }
    if (!listed) {
        record.packageName = packageName;
        record.version = version;
        record.playMode = settings->PlayMode;
    }
    QueueRecord(std::move(record));
}

// Builds the record from the arguments alone, without consulting the offline list, so the caller
// decides version and play mode. The record has no download tags, which means a download without a
// tag filter.
void HotUpdateAssetsManager::AddUpdateQueue2(std::string_view packageName, std::string_view version,
                                             assets::EPlayMode playMode)
{
    const std::optional<HotUpdateAssetsConfig> settings = GameServiceHotUpdateConfig();
    if (!settings || !settings->useHotUpdateHostServer || packageName.empty() || version.empty()) {
        return;
    }
    HotUpdatePackageConfig record;
    record.packageName = packageName;
    record.version = version;
    record.playMode = playMode;
    QueueRecord(std::move(record));
}

namespace {

// Returns true only for a package that is initialised, recorded as downloaded and at the target
// version. Otherwise it calls queue, except while that very package is being updated to another
// version. With target "1.2", a downloaded package at "1.1" is destroyed, queued again and
// reported as false; a later check returns true once the update has brought it to "1.2".
bool CheckVersion(std::string_view packageName, std::string_view target, const std::function<void()>& queue,
                  const std::vector<std::string>& downloaded)
{
    assets::ResourcePackage* package = assets::AssetPackages::TryGetPackage(packageName);
    if (package == nullptr || package->InitializeStatus() != assets::EOperationStatus::Succeed) {
        queue();
        return false;
    }
    // An initialised package may still lack files, so it counts as usable only after UpdatePackage
    // has recorded its download.
    if (std::find(downloaded.begin(), downloaded.end(), packageName) == downloaded.end()) {
        queue();
        HotUpdateAssetsManager::Run();
        return false;
    }
    if (package->GetPackageVersion() != target) {
        engine::Log::Info(engine::Format("HotUpdateAssetsManager: {0} is at version {1}, wanted {2}", packageName,
                                         package->GetPackageVersion(), target));
        const auto& current = HotUpdateAssetsManager::hotUpdatePackageConfig;
        // UpdatePackage holds a pointer to this package across its waits, so the package must not
        // be destroyed under it.
        if (HotUpdateAssetsManager::updating && current && current->packageName == packageName) {
            return false;
        }
        assets::AssetPackages::DestroyPackage(packageName);
        auto& finished = HotUpdateAssetsManager::finishUpdatePackages;
        // The name has to go before queue is called, or QueueRecord would take the package for
        // queued and refuse it.
        finished.erase(std::remove(finished.begin(), finished.end(), packageName), finished.end());
        queue();
        return false;
    }
    return true;
}

} // namespace

bool HotUpdateAssetsManager::CheckHotUpdateAssetsVersion(std::string_view packageName,
                                                         std::string_view targetAssetVersion)
{
    // The lambda may capture by reference because CheckVersion calls it before returning and does
    // not keep it.
    return CheckVersion(
        packageName, targetAssetVersion, [&] { AddUpdateQueue(packageName, targetAssetVersion); }, s_Downloaded);
}

bool HotUpdateAssetsManager::CheckHotUpdateAssetsVersion2(std::string_view packageName,
                                                          std::string_view targetAssetVersion,
                                                          assets::EPlayMode playMode)
{
    return CheckVersion(
        packageName, targetAssetVersion, [&] { AddUpdateQueue2(packageName, targetAssetVersion, playMode); },
        s_Downloaded);
}

// Builds the address from the record being updated: server "host", package "Main" and version
// "1.2" give "host/CDN/Android/Main/1.2". Update must have set hotUpdatePackageConfig first;
// without it, name and version are empty.
std::string HotUpdateAssetsManager::GetHostServerURL()
{
    const std::string name = hotUpdatePackageConfig ? hotUpdatePackageConfig->packageName : std::string();
    const std::string version = hotUpdatePackageConfig ? hotUpdatePackageConfig->version : std::string();
    return hostServerIP + "/CDN/Android/" + name + "/" + version;
}

std::string HotUpdateAssetsManager::packageName()
{
    return hotUpdatePackageConfig ? hotUpdatePackageConfig->packageName : std::string();
}

assets::EPlayMode HotUpdateAssetsManager::PlayMode()
{
    const std::optional<HotUpdateAssetsConfig> settings = GameServiceHotUpdateConfig();
    return settings ? settings->PlayMode : assets::EPlayMode::OfflinePlayMode;
}

void HotUpdateAssetsManager::Update()
{
    if (updateQueue.empty() || updating || !isInitFlag) {
        return;
    }
    HotUpdatePackageConfig record = std::move(updateQueue.front());
    updateQueue.pop_front();
    // Set before the routine starts, because UpdatePackage clears it on every way out; set
    // afterwards, it could stay true after a routine that ended at once and block the queue.
    updating = true;
    // A copy, since the record itself is moved into the routine below; GetHostServerURL and
    // CheckVersion read this one.
    hotUpdatePackageConfig = record;
    packageVersion = record.version;
    StartRoutine(UpdatePackage(std::move(record)));
}

// Takes the record by value because the routine outlives the call that started it, and a reference
// could dangle after the first wait. Every exit must clear updating, or Update would never start
// the next package.
engine::Routine HotUpdateAssetsManager::UpdatePackage(HotUpdatePackageConfig record)
{
    const std::string name = record.packageName;
    assets::ResourcePackage* package = assets::AssetPackages::TryGetPackage(name);
    if (package == nullptr) {
        package = assets::AssetPackages::CreatePackage(name);
    }
    if (package == nullptr) {
        updating = false;
        co_return;
    }
    assets::AssetPackages::SetDefaultPackage(package);
    // A package initialised earlier goes straight to the version request, and the initialisation
    // callback is not called for it.
    if (package->InitializeStatus() != assets::EOperationStatus::Succeed) {
        assets::InitializeParameters parameters;
        if (record.playMode == assets::EPlayMode::HostPlayMode) {
            parameters = assets::HostPlayModeParameters(std::make_shared<GameDecryptionServices>(),
                                                        std::make_shared<GameQueryServices>(), GetHostServerURL(),
                                                        GetHostServerURL());
        } else if (record.playMode == assets::EPlayMode::OfflinePlayMode) {
            parameters = assets::OfflinePlayModeParameters(std::make_shared<GameDecryptionServices>());
        } else {
            parameters = assets::EditorSimulateModeParameters();
        }
        const std::shared_ptr<assets::PackageOperation> initialise = package->InitializeAsync(parameters);
        co_await initialise->Task();
        if (initialise->Status() != assets::EOperationStatus::Succeed) {
            engine::Log::Error("HotUpdateAssetsManager: " + name + " does not initialise: " + initialise->Error());
            updating = false;
            co_return;
        }
        if (OnEachPackageInitializationSuccessCallBack) {
            OnEachPackageInitializationSuccessCallBack(record);
        }
    }
    const std::shared_ptr<assets::PackageOperation> version = package->UpdatePackageVersionAsync(60);
    co_await version->Task();
    if (version->Status() != assets::EOperationStatus::Succeed) {
        // Cleared before the callback, so that a version check made from inside it does not see
        // this update as still running.
        updating = false;
        if (OnGetStaticVersionErrorCallBack) {
            OnGetStaticVersionErrorCallBack(record, *version);
        }
        co_return;
    }
    // The manifest asked for is that of the queued record's version; the version request above
    // only has to succeed.
    const std::shared_ptr<assets::PackageOperation> manifest = package->UpdatePackageManifestAsync(record.version, 60);
    co_await manifest->Task();
    if (manifest->Status() != assets::EOperationStatus::Succeed) {
        updating = false;
        if (OnRequestUpdateManifestErrorCallBack) {
            OnRequestUpdateManifestErrorCallBack(record, *manifest);
        }
        co_return;
    }
    const std::optional<std::vector<std::string>> tags = record.GetPatchDownloadTags();
    Downloader = tags ? package->CreateResourceDownloader(*tags, 10, 3, 60) : package->CreateResourceDownloader(10, 3);
    if (Downloader->TotalDownloadCount > 0) {
        // While files are missing the package must not count as downloaded. If the download fails
        // it stays off the list, and CheckVersion keeps reporting it as not usable.
        s_Downloaded.erase(std::remove(s_Downloaded.begin(), s_Downloaded.end(), name), s_Downloaded.end());
        Downloader->OnDownloadProgressCallback = [](std::int32_t totalCount, std::int32_t currentCount,
                                                    std::int64_t totalBytes, std::int64_t currentBytes) {
            // Limits the log to frames divisible by 30: a report in frame 90 is logged, one in
            // frame 91 is not. The callback below still receives every report.
            if (engine::Time::FrameCount() % 30 == 0) {
                engine::Log::Info(engine::Format("HotUpdateAssetsManager: {0}/{1} files, {2}/{3} bytes", currentCount,
                                                 totalCount, currentBytes, totalBytes));
            }
            if (OnDownloadProgressCallBack) {
                OnDownloadProgressCallBack(totalCount, currentCount, totalBytes, currentBytes);
            }
        };
        Downloader->OnDownloadErrorCallback = [](const std::string& fileName, const std::string& error) {
            if (OnDownloadFailCallBack) {
                OnDownloadFailCallBack(fileName, error);
            }
        };
        Downloader->BeginDownload();
        co_await Downloader->Task();
        if (Downloader->Status() != assets::EOperationStatus::Succeed) {
            updating = false;
            co_return;
        }
    }
    // Also reached when there was nothing to download, so a package whose files are all present is
    // recorded too. The search keeps a name from being listed twice.
    if (std::find(s_Downloaded.begin(), s_Downloaded.end(), name) == s_Downloaded.end()) {
        s_Downloaded.push_back(name);
    }
    // Runs after the package was recorded, and its status is not consulted: the success callback
    // follows however the clean-up ends.
    const std::shared_ptr<assets::PackageOperation> clear = package->ClearUnusedCacheFilesAsync();
    co_await clear->Task();
    updating = false;
    if (OnEachPackageUpdateSuccessCallBack) {
        OnEachPackageUpdateSuccessCallBack(record);
    }
}

// This state is static and outlives a single test, so queue, flags and callbacks are all put back;
// a callback left set would fire in the next test.
void HotUpdateAssetsManager::ResetForTests()
{
    hotUpdatePackageConfig.reset();
    updateQueue.clear();
    finishUpdatePackages.clear();
    packageVersion.clear();
    Downloader.reset();
    isInitFlag = false;
    updating = false;
    _isRun = false;
    hostServerIP.clear();
    s_ServerInitialised = false;
    s_Downloaded.clear();
    OnUpdateBeforeCallBack = {};
    OnDownloadProgressCallBack = {};
    OnGetStaticVersionErrorCallBack = {};
    OnRequestUpdateManifestErrorCallBack = {};
    OnDownloadFailCallBack = {};
    OnEachPackageUpdateSuccessCallBack = {};
    OnEachPackageInitializationSuccessCallBack = {};
}

#pragma once
// One asset package: initialised once in a play mode, then read by asset location, synchronously or
// asynchronously, and described by asset tags. Offline play reads the package shipped in the built-in
// folder (AssetPackages::BuildinRoot() / package name), each bundle through the form its manifest
// gives and the package's decryption hook, each checked against its content hash. Host play (a content
// server) and editor simulation cannot run in this build: their initialisation and the remote update
// operations end failed with a message saying so. Main thread.

#include "engine/assets/Assets.h"
#include "engine/assets/DecryptionServices.h"
#include "engine/assets/PackageManifest.h"
#include "engine/core/AsyncOperation.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

/// Where an operation is.
enum class EOperationStatus { None, Processing, Succeed, Failed };
/// "None", "Processing", "Succeed", "Failed".
std::string_view StatusName(EOperationStatus status);

/// How a package is opened.
enum class EPlayMode { EditorSimulateMode = 0, OfflinePlayMode = 1, HostPlayMode = 2 };

/// The parameters of a package's initialisation.
struct InitializeParameters {
    EPlayMode PlayMode = EPlayMode::OfflinePlayMode;
    std::shared_ptr<IDecryptionServices> DecryptionServices;
    /// Host play only.
    std::shared_ptr<IQueryServices> QueryServices;
    std::string DefaultHostServer;
    std::string FallbackHostServer;
};

/// Offline play with a decryption hook.
InitializeParameters OfflinePlayModeParameters(std::shared_ptr<IDecryptionServices> decryption);
/// Host play with its hooks and servers.
InitializeParameters HostPlayModeParameters(std::shared_ptr<IDecryptionServices> decryption,
                                            std::shared_ptr<IQueryServices> query, std::string defaultHostServer,
                                            std::string fallbackHostServer);
InitializeParameters EditorSimulateModeParameters();

/// Work that ends later: its status and error, and a task a routine can co_await.
class PackageOperation {
public:
    EOperationStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    bool IsDone() const { return m_Status == EOperationStatus::Succeed || m_Status == EOperationStatus::Failed; }
    const AsyncOperation& Task() const { return m_Task; }
    /// Runs callback when the operation ends (at once when it has).
    void Completed(std::function<void(const PackageOperation&)> callback);

    /// Producer side.
    void Start() { m_Status = EOperationStatus::Processing; }
    void Finish(bool success, std::string error = {});

private:
    EOperationStatus m_Status = EOperationStatus::None;
    std::string m_Error;
    AsyncOperation m_Task;
    std::vector<std::function<void(const PackageOperation&)>> m_Callbacks;
};

/// One asset's description.
struct AssetInfo {
    std::string AssetPath;
    std::string BundleName;
    AssetKind AssetType = AssetKind::Bytes;
    std::vector<std::string> AssetTags;
};

/// A load by location: its status, and the asset once it succeeded.
class AssetHandle : public PackageOperation {
public:
    const std::optional<AssetInfo>& GetAssetInfo() const { return m_Info; }
    /// The asset as T (TextAsset, ObjectTemplate, Sprite); null while loading, after a failure, or when
    /// the asset is of another kind.
    template <class T>
    std::shared_ptr<const T> GetAssetObject() const
    {
        if (Status() != EOperationStatus::Succeed || !m_Entry) {
            return nullptr;
        }
        std::string error;
        return MakeAsset<T>(*m_Entry, error);
    }

    void SetResult(std::optional<AssetInfo> info, std::shared_ptr<const BundleEntry> entry)
    {
        m_Info = std::move(info);
        m_Entry = std::move(entry);
    }

private:
    std::optional<AssetInfo> m_Info;
    std::shared_ptr<const BundleEntry> m_Entry;
};

/// The download of a package's remote files (host play only).
class ResourceDownloaderOperation : public PackageOperation {
public:
    std::int32_t TotalDownloadCount = 0;
    std::int64_t TotalDownloadBytes = 0;
    /// (total files, current files, total bytes, current bytes).
    std::function<void(std::int32_t, std::int32_t, std::int64_t, std::int64_t)> OnDownloadProgressCallback;
    /// (file name, error).
    std::function<void(const std::string&, const std::string&)> OnDownloadErrorCallback;
    void BeginDownload();
};

/// One package.
class ResourcePackage {
public:
    explicit ResourcePackage(std::string packageName);

    const std::string& PackageName() const { return m_Name; }
    /// Starts the initialisation; it ends during a later frame. A second call fails at once.
    std::shared_ptr<PackageOperation> InitializeAsync(const InitializeParameters& parameters);
    EOperationStatus InitializeStatus() const { return m_InitializeStatus; }
    /// The manifest's version once initialised; "" before.
    std::string GetPackageVersion() const;

    /// Loads the asset at location (exact, or without its extension when that names one asset).
    std::shared_ptr<AssetHandle> LoadAssetSync(std::string_view location);
    /// The same, ending during a later frame.
    std::shared_ptr<AssetHandle> LoadAssetAsync(std::string_view location);
    /// The descriptions of the assets with the tag, in manifest order.
    std::vector<AssetInfo> GetAssetInfos(std::string_view tag) const;
    /// With any of the tags.
    std::vector<AssetInfo> GetAssetInfos(const std::vector<std::string>& tags) const;
    bool CheckLocationValid(std::string_view location) const;

    // Remote updates need host play; they end failed here.
    std::shared_ptr<PackageOperation> UpdatePackageVersionAsync(int timeoutSeconds);
    std::shared_ptr<PackageOperation> UpdatePackageManifestAsync(std::string_view version, int timeoutSeconds);
    std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(const std::vector<std::string>& tags,
                                                                          int downloadingMaxNumber, int failedTryAgain,
                                                                          int timeout);
    std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain);
    std::shared_ptr<PackageOperation> ClearUnusedCacheFilesAsync();

    /// Bundles read so far (tests).
    std::size_t LoadedBundleCount() const { return m_Bundles.size(); }

private:
    void Initialize(const InitializeParameters& parameters, const std::shared_ptr<PackageOperation>& operation);
    const PackageAsset* FindAsset(std::string_view location) const;
    /// The bundle's assets, read through its form and checked; null (error set) when that fails.
    const std::vector<BundleEntry>* LoadBundle(const PackageBundle& bundle, std::string& error);
    void Load(std::string_view location, AssetHandle& handle);
    std::shared_ptr<PackageOperation> Unavailable(const char* what);

    std::string m_Name;
    EOperationStatus m_InitializeStatus = EOperationStatus::None;
    EPlayMode m_PlayMode = EPlayMode::OfflinePlayMode;
    std::shared_ptr<IDecryptionServices> m_Decryption;
    std::optional<PackageManifest> m_Manifest;
    std::filesystem::path m_Folder;
    std::map<std::string, std::vector<BundleEntry>, std::less<>> m_Bundles;
};

} // namespace engine::assets

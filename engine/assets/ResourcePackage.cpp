/*
 * Opens a package from its manifest on disk and answers loads by location with a handle that
 * reports how they ended. InitializeAsync and LoadAssetAsync post their work to MainThread, while
 * LoadAssetSync runs the same Load at once. Load goes from the location to the manifest's asset,
 * then to the bundle, which LoadBundle reads, restores, checks and keeps in m_Bundles, and last to
 * the entry inside it. Initialisation has to succeed before a load can. Failures travel as text
 * into the operation's Finish, which also runs the waiting callbacks.
 */
#include "engine/assets/ResourcePackage.h"

#include "engine/assets/AssetPackages.h"
#include "engine/assets/Hash128.h"
#include "engine/core/MainThread.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine::assets {

namespace {

// Indexed by the numeric value of EOperationStatus, so the order here must follow the enum.
constexpr std::array<std::string_view, 4> kStatusNames{"None", "Processing", "Succeed", "Failed"};
// A stream bundle larger than this is refused (a hook that never reaches the end).
constexpr std::size_t kMaxBundleBytes = 1024u * 1024u * 1024u;

// An empty file gives empty Bytes, not nullopt; error is written on failure and otherwise left
// alone.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

std::string_view WithoutExtension(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" stays whole, while
    // "UI/Icon.prefab" becomes "UI/Icon". One extension goes at most, so "a.prefab.json" becomes
    // "a.prefab".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return path;
    }
    return path.substr(0, dot);
}

AssetInfo InfoOf(const PackageAsset& asset)
{
    return {asset.AssetPath, asset.BundleName, asset.AssetType, asset.AssetTags};
}

} // namespace

std::string_view StatusName(EOperationStatus status) { return kStatusNames[static_cast<std::size_t>(status)]; }

InitializeParameters OfflinePlayModeParameters(std::shared_ptr<IDecryptionServices> decryption)
{
    InitializeParameters parameters;
    parameters.PlayMode = EPlayMode::OfflinePlayMode;
    parameters.DecryptionServices = std::move(decryption);
    return parameters;
}

InitializeParameters HostPlayModeParameters(std::shared_ptr<IDecryptionServices> decryption,
                                            std::shared_ptr<IQueryServices> query, std::string defaultHostServer,
                                            std::string fallbackHostServer)
{
    InitializeParameters parameters;
    parameters.PlayMode = EPlayMode::HostPlayMode;
    parameters.DecryptionServices = std::move(decryption);
    parameters.QueryServices = std::move(query);
    parameters.DefaultHostServer = std::move(defaultHostServer);
    parameters.FallbackHostServer = std::move(fallbackHostServer);
    return parameters;
}

InitializeParameters EditorSimulateModeParameters()
{
    InitializeParameters parameters;
    parameters.PlayMode = EPlayMode::EditorSimulateMode;
    return parameters;
}

// ----- operations -----

void PackageOperation::Completed(std::function<void(const PackageOperation&)> callback)
{
    // Calling an empty std::function throws, so one is dropped here and Finish can call what it
    // holds unchecked.
    if (!callback) {
        return;
    }
    if (IsDone()) {
        callback(*this);
        return;
    }
    m_Callbacks.push_back(std::move(callback));
}

void PackageOperation::Finish(bool success, std::string error)
{
    // The first result stands; a later Finish changes neither status nor error and runs no
    // callback again.
    if (IsDone()) {
        return;
    }
    // Status and error are set before the task completes and the callbacks run, so whoever is
    // woken reads the final result.
    m_Status = success ? EOperationStatus::Succeed : EOperationStatus::Failed;
    m_Error = std::move(error);
    m_Task.Complete(success);
    // The list is moved out before the loop. A callback that calls Completed on this operation is
    // run at once, because IsDone already holds, and the list being walked stays unchanged.
    std::vector<std::function<void(const PackageOperation&)>> callbacks = std::move(m_Callbacks);
    for (const auto& callback : callbacks) {
        callback(*this);
    }
}

void ResourceDownloaderOperation::BeginDownload()
{
    // Until this call a downloader stays at None, so callbacks given to Completed wait; they run
    // inside this call, with the failure.
    Start();
    Finish(false, "remote downloads need host play with a content server, which this build does not have");
}

// ----- the package -----

ResourcePackage::ResourcePackage(std::string packageName) : m_Name(std::move(packageName)) {}

std::shared_ptr<PackageOperation> ResourcePackage::InitializeAsync(const InitializeParameters& parameters)
{
    auto operation = std::make_shared<PackageOperation>();
    operation->Start();
    // Anything but None is refused, so a package whose initialisation failed cannot be initialised
    // again through the same object.
    if (m_InitializeStatus != EOperationStatus::None) {
        operation->Finish(false, "the package " + m_Name + " is initialised already");
        return operation;
    }
    // Set before the work is posted, so that a second call in the same frame is already refused.
    m_InitializeStatus = EOperationStatus::Processing;
    // Ends during the next frame, as the library's work does; a package destroyed meanwhile fails it.
    MainThread::Post([name = m_Name, parameters, operation] {
        // The package is looked up by name when the work runs; a captured this could dangle by
        // then.
        if (ResourcePackage* package = AssetPackages::TryGetPackage(name)) {
            package->Initialize(parameters, operation);
        } else {
            operation->Finish(false, "the package " + name + " was destroyed");
        }
    });
    return operation;
}

void ResourcePackage::Initialize(const InitializeParameters& parameters,
                                 const std::shared_ptr<PackageOperation>& operation)
{
    const auto fail = [&](std::string error) {
        // The package's status changes first, because Finish runs callbacks that may ask for it.
        m_InitializeStatus = EOperationStatus::Failed;
        operation->Finish(false, std::move(error));
    };
    if (parameters.PlayMode == EPlayMode::HostPlayMode) {
        return fail("host play needs a content server, which this build does not have");
    }
    if (parameters.PlayMode == EPlayMode::EditorSimulateMode) {
        return fail("editor simulation needs the asset sources, which this build does not have");
    }
    // The name becomes a folder under the built-in root, so it is checked before the path is
    // built; ".." would otherwise lead out of it.
    if (!IsPlainName(m_Name)) {
        return fail("the package name \"" + m_Name + "\" is not a plain name");
    }
    m_Folder = AssetPackages::BuildinRoot() / m_Name;
    std::string error;
    const std::optional<Bytes> text = ReadWholeFile(m_Folder / PackageManifest::kFileName, error);
    if (!text) {
        return fail("no manifest: " + error);
    }
    std::optional<PackageManifest> manifest = PackageManifest::Parse(ToText(*text), error);
    if (!manifest) {
        return fail("the manifest of " + m_Name + " does not read: " + error);
    }
    // Guards against a manifest copied into another package's folder.
    if (manifest->PackageName != m_Name) {
        return fail("the manifest in " + m_Folder.string() + " is of the package \"" + manifest->PackageName + "\"");
    }
    // The manifest is stored after every check has passed, so m_Manifest stays empty after a
    // failure. Manifest, hook and status are all in place before Finish, and a completion callback
    // can therefore load assets straight away.
    m_Manifest = std::move(manifest);
    m_PlayMode = parameters.PlayMode;
    m_Decryption = parameters.DecryptionServices;
    m_InitializeStatus = EOperationStatus::Succeed;
    operation->Finish(true);
}

std::string ResourcePackage::GetPackageVersion() const { return m_Manifest ? m_Manifest->PackageVersion : ""; }

const PackageAsset* ResourcePackage::FindAsset(std::string_view location) const
{
    if (!m_Manifest) {
        return nullptr;
    }
    // An exact path wins even when a loose match came earlier in the list. With "UI/Icon.png" and
    // "UI/Icon.prefab", the location "UI/Icon" counts two loose matches and gives null; with one
    // of them alone it finds that one. The pointer returned points into m_Manifest.
    const PackageAsset* loose = nullptr;
    int looseCount = 0;
    for (const PackageAsset& asset : m_Manifest->Assets) {
        if (asset.AssetPath == location) {
            return &asset;
        }
        if (WithoutExtension(asset.AssetPath) == location) {
            loose = &asset;
            ++looseCount;
        }
    }
    return looseCount == 1 ? loose : nullptr;
}

bool ResourcePackage::CheckLocationValid(std::string_view location) const { return FindAsset(location) != nullptr; }

const std::vector<BundleEntry>* ResourcePackage::LoadBundle(const PackageBundle& bundle, std::string& error)
{
    // A bundle is read and checked once, then served from here. Failures are not stored, so the
    // next load tries the file again.
    if (const auto cached = m_Bundles.find(bundle.BundleName); cached != m_Bundles.end()) {
        return &cached->second;
    }
    const std::filesystem::path file = m_Folder / bundle.FileName;
    const DecryptFileInfo info{bundle.BundleName, file.string()};
    std::optional<Bytes> bytes;
    // The hook is supplied from outside, so its exceptions are turned into an error text here and
    // the load ends as failed instead of unwinding through the caller.
    try {
        // Plain bundles need no hook. For the other forms this check is what lets the cases below
        // use m_Decryption without testing it.
        if (bundle.Form != BundleForm::Plain && !m_Decryption) {
            error = "the package has no decryption hook for the " + std::string(BundleFormName(bundle.Form)) +
                    " bundle " + bundle.BundleName;
            return nullptr;
        }
        switch (bundle.Form) {
        case BundleForm::Plain: bytes = ReadWholeFile(file, error); break;
        case BundleForm::Offset: {
            const std::uint64_t offset = m_Decryption->LoadFromFileOffset(info);
            bytes = ReadWholeFile(file, error);
            // Erasing past the end would be undefined behaviour, so the offset is compared first.
            // With a file of 132 bytes and an offset of 32, the last 100 bytes remain.
            if (bytes && offset > bytes->size()) {
                error = "the data offset " + std::to_string(offset) + " lies past the end of " + bundle.FileName;
                bytes.reset();
            } else if (bytes) {
                bytes->erase(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(offset));
            }
            break;
        }
        case BundleForm::Stream: {
            const std::unique_ptr<FileStream> stream = m_Decryption->LoadFromStream(info);
            const std::uint32_t size = m_Decryption->GetManagedReadBufferSize();
            if (!stream || !stream->IsOpen()) {
                error = "the hook gave no open stream for " + bundle.FileName +
                        (stream ? ": " + stream->Error() : std::string());
                break;
            }
            if (size == 0) {
                error = "the hook's read buffer is empty";
                break;
            }
            Bytes buffer(size);
            Bytes all;
            for (;;) {
                // Read gives a count of bytes, 0 at the end and a negative number on failure. A
                // stream of 1000 bytes that fills a buffer of 400 gives 400, 400, 200 and then 0,
                // and that 0 is what hands the collected bytes over.
                const int read = stream->Read(buffer, 0, static_cast<int>(size));
                if (read < 0) {
                    error = "the stream of " + bundle.FileName + " failed";
                    break;
                }
                if (read == 0) {
                    bytes = std::move(all);
                    break;
                }
                all.insert(all.end(), buffer.begin(), buffer.begin() + read);
                // Checked after each append, so exactly 1 GiB still passes. Leaving the loop here
                // keeps bytes unset, which the check after the switch treats as failure.
                if (all.size() > kMaxBundleBytes) {
                    error = "the stream of " + bundle.FileName + " does not end";
                    break;
                }
            }
            break;
        }
        case BundleForm::Memory: bytes = m_Decryption->LoadFromMemory(info); break;
        }
    } catch (const std::exception& raised) {
        error = "the decryption hook failed for " + bundle.BundleName + ": " + raised.what();
        return nullptr;
    }
    if (!bytes) {
        return nullptr;
    }
    // The hash is taken over the restored bytes, after the offset is cut or the stream decoded, so
    // it describes the container and not the file on disk. It comes before parsing, so altered
    // content is refused before BundleFile sees it.
    if (Hash128::Of(*bytes).ToString() != Hash128::Parse(bundle.FileHash)->ToString()) {
        error = "the bundle " + bundle.BundleName + " does not match its content hash";
        return nullptr;
    }
    std::optional<std::vector<BundleEntry>> entries = BundleFile::Read(*bytes, error);
    if (!entries) {
        error = "the bundle " + bundle.BundleName + " does not read: " + error;
        return nullptr;
    }
    // Elements of a std::map stay where they are when others are added, so the returned pointer
    // remains valid as more bundles are loaded.
    return &m_Bundles.emplace(bundle.BundleName, std::move(*entries)).first->second;
}

// Shared by the synchronous and asynchronous loads; each way out finishes the handle, so a waiter
// is not left hanging.
void ResourcePackage::Load(std::string_view location, AssetHandle& handle)
{
    // Processing is refused too: a synchronous load made right after InitializeAsync fails,
    // because the posted work has not run yet.
    if (m_InitializeStatus != EOperationStatus::Succeed) {
        handle.Finish(false, "the package " + m_Name + " is not initialised");
        return;
    }
    const PackageAsset* asset = FindAsset(location);
    if (asset == nullptr) {
        handle.Finish(false, "no asset at " + std::string(location) + " in " + m_Name);
        return;
    }
    std::string error;
    const std::vector<BundleEntry>* entries = LoadBundle(*m_Manifest->FindBundle(asset->BundleName), error);
    if (entries == nullptr) {
        handle.Finish(false, error);
        return;
    }
    // Entries are matched by the manifest's full path, not by the location asked for, so a
    // location without its extension works here as well.
    const auto entry = std::find_if(entries->begin(), entries->end(),
                                    [asset](const BundleEntry& e) { return e.name == asset->AssetPath; });
    if (entry == entries->end()) {
        handle.Finish(false, "the bundle " + asset->BundleName + " lacks " + asset->AssetPath);
        return;
    }
    // The result goes in before Finish, whose callbacks may read it. The entry is copied, so the
    // handle can still give its asset after the package and its cached bundles are gone.
    handle.SetResult(InfoOf(*asset), std::make_shared<const BundleEntry>(*entry));
    handle.Finish(true);
}

std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetSync(std::string_view location)
{
    auto handle = std::make_shared<AssetHandle>();
    // The handle is finished on return, so a callback added afterwards runs immediately.
    handle->Start();
    Load(location, *handle);
    return handle;
}

std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetAsync(std::string_view location)
{
    auto handle = std::make_shared<AssetHandle>();
    handle->Start();
    // The location is copied into a string because the caller's view may be gone when the work
    // runs. The package's state and the location are judged then, not at the time of the call.
    MainThread::Post([name = m_Name, where = std::string(location), handle] {
        if (ResourcePackage* package = AssetPackages::TryGetPackage(name)) {
            package->Load(where, *handle);
        } else {
            handle->Finish(false, "the package " + name + " was destroyed");
        }
    });
    return handle;
}

std::vector<AssetInfo> ResourcePackage::GetAssetInfos(std::string_view tag) const
{
    return GetAssetInfos(std::vector<std::string>{std::string(tag)});
}

std::vector<AssetInfo> ResourcePackage::GetAssetInfos(const std::vector<std::string>& tags) const
{
    std::vector<AssetInfo> infos;
    if (!m_Manifest) {
        return infos;
    }
    for (const PackageAsset& asset : m_Manifest->Assets) {
        // An asset appears once however many tags match: one tagged "A" and "B" is listed a single
        // time for {"A", "B"}. An empty tag list matches nothing.
        const bool tagged = std::any_of(tags.begin(), tags.end(), [&asset](const std::string& tag) {
            return std::find(asset.AssetTags.begin(), asset.AssetTags.end(), tag) != asset.AssetTags.end();
        });
        if (tagged) {
            infos.push_back(InfoOf(asset));
        }
    }
    return infos;
}

// The operation has already failed when it is returned, so callers can wait on it as on any other
// without a frame passing.
std::shared_ptr<PackageOperation> ResourcePackage::Unavailable(const char* what)
{
    auto operation = std::make_shared<PackageOperation>();
    operation->Start();
    operation->Finish(false,
                      std::string(what) + " needs host play with a content server, which this build does not have");
    return operation;
}

std::shared_ptr<PackageOperation> ResourcePackage::UpdatePackageVersionAsync(int)
{
    return Unavailable("a package version request");
}

std::shared_ptr<PackageOperation> ResourcePackage::UpdatePackageManifestAsync(std::string_view, int)
{
    return Unavailable("a manifest update");
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(const std::vector<std::string>&,
                                                                                       int, int, int)
{
    // The arguments are ignored and both totals stay 0; the failure shows up at BeginDownload, not
    // here.
    return std::make_shared<ResourceDownloaderOperation>();
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(int, int)
{
    return std::make_shared<ResourceDownloaderOperation>();
}

std::shared_ptr<PackageOperation> ResourcePackage::ClearUnusedCacheFilesAsync()
{
    // Succeeds at once without touching any file, and the bundles held in m_Bundles stay loaded.
    auto operation = std::make_shared<PackageOperation>();
    operation->Start();
    operation->Finish(true);
    return operation;
}

} // namespace engine::assets

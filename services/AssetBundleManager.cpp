/*
 * Downloads asset bundles, keeps them in a local cache folder and opens them with their
 * dependencies. OnInit fetches the manifest, whose hash for a bundle decides in DownloadBundle
 * whether the cached file will do. Three records work together: the file on disk, its hash in the
 * saved map, and the in-memory list of bundles already checked, which loses a name when its hash
 * or file is replaced. LoadABPackageSync opens from the cache and sends a bundle that fails its
 * check back through the download path. Running downloads and the current group are tracked in
 * separate lists.
 */
#include "services/AssetBundleManager.h"

#include "services/EncryptSet.h"
#include "services/GameData.h"

#include "engine/assets/PlainName.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/resources/Settings.h"
#include "foundation/tools/FlatTextError.h"
#include "home/AreasDataManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;
namespace assets = engine::assets;

namespace {

constexpr const char* kLogTag = "AssetBundleManager: ";

// Gate for names that become part of a cache path or a download URL; a refused name is logged and
// the caller gives up on it.
bool Plain(std::string_view name)
{
    if (assets::IsPlainName(name)) {
        return true;
    }
    engine::Log::Warning(std::string(kLogTag) + "the bundle name \"" + std::string(name) +
                         "\" is not a plain file name; refused");
    return false;
}

} // namespace

// ----- state -----

void AssetBundleManager::OnInit()
{
    Init();
    DownloadManifest();
}

void AssetBundleManager::Init()
{
    // May be called any number of times: each map is built only while it is missing, so methods
    // call this first instead of relying on OnInit having run.
    if (!m_mapLoadedAssetBundleDict) {
        m_mapLoadedAssetBundleDict.emplace();
    }
    if (!m_mapAssetBundleHash128) {
        const std::string text = EncryptSet::GetString(kVersionKey, "");
        try {
            m_mapAssetBundleHash128 = StringTools::getMapFromString<std::string, std::string>(text);
        } catch (const FlatTextError& error) {
            // A damaged saved map only costs downloads: every bundle counts as changed.
            engine::Log::Warning(std::string(kLogTag) + "the saved \"" + kVersionKey + "\" does not read (" +
                                 error.what() + "); the bundles will be checked again");
            m_mapAssetBundleHash128.emplace();
        }
    }
}

std::string AssetBundleManager::SavedHash(std::string_view abName) const
{
    // Being const, this cannot load the map itself; callers run Init first, or every bundle would
    // seem to have no saved hash.
    if (!m_mapAssetBundleHash128) {
        return {};
    }
    const auto found = m_mapAssetBundleHash128->find(std::string(abName));
    return found == m_mapAssetBundleHash128->end() ? std::string() : found->second;
}

void AssetBundleManager::SaveHashMap()
{
    EncryptSet::SetString(kVersionKey, StringTools::getStringFromMap(*m_mapAssetBundleHash128));
}

void AssetBundleManager::SaveAbHashCodeVersion(std::string_view abName, const assets::Hash128& hash)
{
    // The earlier check was made against the old hash, so the bundle has to be hashed again before
    // it counts as sound.
    m_SoundBundles.erase(std::remove(m_SoundBundles.begin(), m_SoundBundles.end(), abName), m_SoundBundles.end());
    Init();
    (*m_mapAssetBundleHash128)[std::string(abName)] = hash.ToString();
    SaveHashMap();
}

std::string AssetBundleManager::RemoteAssetBundlePath()
{
    // Kept after the first successful load; after a failed one the next call tries again.
    if (!m_Config) {
        m_Config = engine::LoadSetting<AssetBundleManagerConfig>(kConfigPath, "AssetBundleManager");
        if (!m_Config) {
            return {};
        }
    }
    const char* folder = GameData::DebugMode() ? "/CDN/Game_Resource_Test/" : "/CDN/Game_Resource/";
    return m_Config->ContentServer + folder + "/Wimbrelle/" + "Android/";
}

std::string AssetBundleManager::LocalAssetBundlePath() const
{
    const engine::Application* app = engine::Application::Instance();
    return (app != nullptr ? app->DataDir().string() : std::string(".")) + "/Ab/";
}

std::optional<fs::path> AssetBundleManager::CacheFile(std::string_view abName) const
{
    if (!Plain(abName)) {
        return std::nullopt;
    }
    return fs::path(LocalAssetBundlePath()) / std::string(abName);
}

bool AssetBundleManager::bAssetBundleExist(std::string_view AbName) const
{
    if (!assets::IsPlainName(AbName)) {
        return false;
    }
    std::error_code error;
    return fs::is_regular_file(fs::path(LocalAssetBundlePath()) / std::string(AbName), error);
}

bool AssetBundleManager::bAbNeedToDownLoad(std::string_view abName, const assets::Hash128& hash)
{
    Init();
    // The order matters for cost: the file is read and hashed only when it exists and its saved
    // hash already equals the manifest's. With "aa" saved and "bb" in the manifest the answer is
    // true with the file unread.
    return !bAssetBundleExist(abName) || SavedHash(abName) != hash.ToString() || !CachedBundleIsSound(abName);
}

bool AssetBundleManager::CachedBundleIsSound(std::string_view abName)
{
    Init();
    // A bundle that passed once is not hashed again until its hash or file is replaced.
    if (std::find(m_SoundBundles.begin(), m_SoundBundles.end(), abName) != m_SoundBundles.end()) {
        return true;
    }
    const std::optional<fs::path> file = CacheFile(abName);
    if (!file || !bAssetBundleExist(abName)) {
        return false;
    }
    // The manifest gets no entry in the hash map when it is saved, so there is nothing to compare
    // it with; being present is enough.
    if (abName != AbManifestName) {
        std::ifstream in(*file, std::ios::binary);
        const engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string saved = SavedHash(abName);
        if (!in.eof() && in.fail()) {
            engine::Log::Warning(std::string(kLogTag) + "cannot read " + file->string() + "; it is fetched again");
            return false;
        }
        // DownloadBundle saves the hash the manifest lists, so a downloaded file passes only when
        // that equals Hash128::Of over its bytes.
        if (assets::Hash128::Of(bytes).ToString() != saved) {
            engine::Log::Warning(std::string(kLogTag) + "the cached " + std::string(abName) +
                                 " does not match its saved hash " + (saved.empty() ? "(none)" : saved) +
                                 "; it is not used and is fetched again");
            return false;
        }
    }
    m_SoundBundles.emplace_back(abName);
    return true;
}

bool AssetBundleManager::bIsInDownloadingList(std::string_view abName) const
{
    return m_mapAbDowningList &&
           std::find(m_mapAbDowningList->begin(), m_mapAbDowningList->end(), abName) != m_mapAbDowningList->end();
}

void AssetBundleManager::AddOrRemoveDowningList(std::string_view abName, bool bAdd)
{
    if (!m_mapAbDowningList) {
        m_mapAbDowningList.emplace();
    }
    std::vector<std::string>& list = *m_mapAbDowningList;
    const auto found = std::find(list.begin(), list.end(), abName);
    if (bAdd && found == list.end()) {
        list.emplace_back(abName);
    } else if (!bAdd && found != list.end()) {
        list.erase(found);
    }
}

// ----- downloads -----

void AssetBundleManager::DownloadManifest()
{
    engine::HttpRequest request;
    request.url = RemoteAssetBundlePath() + AbManifestName;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    m_Client.Send(request, [this](const engine::HttpResponse& response) { OnManifest(response); });
}

void AssetBundleManager::OnManifest(const engine::HttpResponse& response)
{
    if (!response.Succeeded()) {
        engine::Log::Error(std::string(kLogTag) + AbManifestName + ": " +
                           (response.error.empty() ? "status " + std::to_string(response.statusCode) : response.error));
        return;
    }
    Init();
    if (m_mapLoadedAssetBundleDict->count(AbManifestName) > 0) {
        UnLoad(AbManifestName, true);
    }
    engine::Log::Info("Load Main Data");
    const engine::Bytes bytes(response.body.begin(), response.body.end());
    std::string error;
    std::shared_ptr<assets::AssetBundle> main = assets::AssetBundle::LoadFromMemory(bytes, AbManifestName, &error);
    std::shared_ptr<const assets::AssetBundleManifest> manifest =
        main ? main->LoadAsset<assets::AssetBundleManifest>(AbManifestAssetName) : nullptr;
    if (!manifest) {
        // Not kept: a manifest that does not read would only fail every later load.
        engine::Log::Error(std::string(kLogTag) + "the downloaded manifest does not read" +
                           (error.empty() ? std::string() : ": " + error));
        if (main) {
            main->Unload(true);
        }
        return;
    }
    m_MainAb = std::move(main);
    m_MainAbManifest = std::move(manifest);
    // The empty hash is not stored: for the manifest's name only the file is written.
    SaveDownloadAssetBundleToLocal(&response, AbManifestName, assets::Hash128());
    engine::Log::Info("StartToDownLoadAssetBundle");
    // Holds the manifest this download starts with, so the hash passed on fits the table even if
    // m_MainAbManifest has been replaced by the time the response comes.
    const std::shared_ptr<const assets::AssetBundleManifest> used = m_MainAbManifest;
    StartToDownLoadAssetBundle(decoration, m_MainAbManifest, false, [used](const engine::HttpResponse& table) {
        AreasDataManager::Instance().NetFromDecorationUpdated(table, used->GetAssetBundleHash(decoration));
    });
    AreasDataManager::Instance().DownNextAreasAsset();
}

void AssetBundleManager::StartToDownLoadAssetBundle(std::string_view abName,
                                                    std::shared_ptr<const assets::AssetBundleManifest> maniAbManifest,
                                                    bool bSave, ResponseCallback onCallBack)
{
    // A running download is left to finish; the new onCallBack is not attached to it.
    if (bIsInDownloadingList(abName)) {
        return;
    }
    // With no manifest passed in, the cached one is opened, which lets downloads start before a
    // new manifest has come.
    if (!maniAbManifest) {
        if (!m_MainAb) {
            if (const std::optional<fs::path> file = CacheFile(AbManifestName)) {
                m_MainAb = assets::AssetBundle::LoadFromFile(*file);
            }
        }
        if (m_MainAb) {
            m_MainAbManifest = m_MainAb->LoadAsset<assets::AssetBundleManifest>(AbManifestAssetName);
        }
        maniAbManifest = m_MainAbManifest;
    }
    if (!m_MainAbManifest) {
        return;
    }
    // Dependencies go first and without a callback: for a bundle that needs b and c, the order is
    // b, c, then the bundle, and onCallBack speaks for the bundle alone.
    for (const std::string& dependency : m_MainAbManifest->GetAllDependencies(abName)) {
        DownloadBundle(dependency, maniAbManifest, bSave, {});
    }
    DownloadBundle(std::string(abName), maniAbManifest, bSave, std::move(onCallBack));
}

void AssetBundleManager::DownloadBundle(const std::string& abName,
                                        const std::shared_ptr<const assets::AssetBundleManifest>& manifest, bool bSave,
                                        ResponseCallback onSuccess)
{
    if (!manifest) {
        return;
    }
    if (!Plain(abName)) {
        // Like a failed download: not reported to a group.
        return;
    }
    const assets::Hash128 hash = manifest->GetAssetBundleHash(abName);
    // A current bundle needs no request, but a group waiting for it must still be told. onSuccess
    // is not called, as there is no response to pass.
    if (!bAbNeedToDownLoad(abName, hash)) {
        DownLoadingSuccess(abName);
        return;
    }
    if (bIsInDownloadingList(abName)) {
        // One request per bundle: the one running reports for both.
        return;
    }
    // Listed before Send, so the callback finds the entry to remove however soon it runs.
    AddOrRemoveDowningList(abName, true);
    engine::Log::Warning(std::string(kLogTag) + "downloading " + abName);
    engine::HttpRequest request;
    request.url = RemoteAssetBundlePath() + abName;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    m_Client.Send(request, [this, abName, hash, bSave, onSuccess](const engine::HttpResponse& response) {
        if (!response.Succeeded()) {
            AddOrRemoveDowningList(abName, false);
            engine::Log::Error(
                std::string(kLogTag) + abName + ": " +
                (response.error.empty() ? "status " + std::to_string(response.statusCode) : response.error));
            return;
        }
        UnLoad(abName, true);
        SaveAbHashCodeVersion(abName, hash);
        std::error_code error;
        fs::create_directories(LocalAssetBundlePath(), error);
        if (bSave) {
            SaveDownloadAssetBundleToLocal(&response, abName, hash);
        }
        engine::Log::Warning(std::string(kLogTag) + "downloaded " + abName);
        // Off the list before the callbacks, so that they can ask for the same bundle again.
        AddOrRemoveDowningList(abName, false);
        if (onSuccess) {
            onSuccess(response);
        }
        DownLoadingSuccess(abName);
    });
}

void AssetBundleManager::DownDecoreateLayerAndConfig(std::string_view abName, std::function<void()> onCallBack)
{
    // Runs onCallBack only after an actual download; a bundle that is already current ends without
    // it.
    StartToDownLoadAssetBundle(abName, m_MainAbManifest, true, [onCallBack](const engine::HttpResponse&) {
        if (onCallBack) {
            onCallBack();
        }
    });
}

void AssetBundleManager::DownAllAsset(const std::vector<std::string>& allAssetID, std::function<void()> onCallBack)
{
    if (allAssetID.empty()) {
        if (onCallBack) {
            onCallBack();
        }
        return;
    }
    // Set before the loop, because a bundle that is already current reports to DownLoadingSuccess
    // during it. The loop walks the argument, since those reports erase names from this copy. The
    // end of the group is told through DownAllAssetSuccess.
    m_GroupDownloadingList = allAssetID;
    for (const std::string& name : allAssetID) {
        StartToDownLoadAssetBundle(name, m_MainAbManifest, true, {});
    }
}

void AssetBundleManager::DownLoadingSuccess(const std::string& abName)
{
    if (!m_GroupDownloadingList) {
        return;
    }
    std::vector<std::string>& group = *m_GroupDownloadingList;
    // Dependencies and single downloads report here too; names outside the group are ignored. With
    // a group of a and b, finishing b leaves a waiting, and finishing a then empties it.
    const auto found = std::find(group.begin(), group.end(), abName);
    if (found == group.end()) {
        return;
    }
    group.erase(found);
    if (group.empty()) {
        // Cleared before the call, so a new group started from DownAllAssetSuccess is not wiped
        // afterwards.
        m_GroupDownloadingList.reset();
        AreasDataManager::Instance().DownAllAssetSuccess();
    }
}

void AssetBundleManager::SaveDownloadAssetBundleToLocal(const engine::HttpResponse* uwr, std::string_view abName,
                                                        const assets::Hash128& hash128)
{
    if (uwr == nullptr || uwr->body.empty()) {
        return;
    }
    const std::optional<fs::path> file = CacheFile(abName);
    if (!file) {
        return;
    }
    std::error_code error;
    fs::create_directories(file->parent_path(), error);
    // Written beside the target and renamed over it at the end, so a broken write leaves the old
    // file whole.
    fs::path temporary = *file;
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(uwr->body.data(), static_cast<std::streamsize>(uwr->body.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only then,
    // such as on a full disk.
    out.close();
    if (!out) {
        engine::Log::Error(std::string(kLogTag) + "cannot write " + temporary.string());
        fs::remove(temporary, error);
        return;
    }
    // The entry first, the file second: a kill between leaves the old file, which no longer matches.
    if (abName != AbManifestName) {
        SaveAbHashCodeVersion(abName, hash128);
    }
    // Needed for the manifest, which skips the call above: its file is about to change as well.
    m_SoundBundles.erase(std::remove(m_SoundBundles.begin(), m_SoundBundles.end(), abName), m_SoundBundles.end());
    fs::rename(temporary, *file, error);
    if (error) {
        engine::Log::Error(std::string(kLogTag) + "cannot put " + temporary.string() + " in place of " +
                           file->string() + " (" + error.message() + ")");
        fs::remove(temporary, error);
    }
}

// ----- synchronous loads -----

std::shared_ptr<assets::AssetBundle> AssetBundleManager::LoadABPackageSync(std::string_view abName)
{
    Init();
    auto& loaded = *m_mapLoadedAssetBundleDict;
    if (!m_MainAb) {
        const std::optional<fs::path> file = CacheFile(AbManifestName);
        if (!file || !bAssetBundleExist(AbManifestName)) {
            engine::Log::Warning(std::string(kLogTag) + "no cached manifest; " + std::string(abName) +
                                 " cannot be loaded");
            return nullptr;
        }
        m_MainAb = assets::AssetBundle::LoadFromFile(*file);
        m_MainAbManifest = m_MainAb ? m_MainAb->LoadAsset<assets::AssetBundleManifest>(AbManifestAssetName) : nullptr;
        // Entered under the manifest's name so that OnManifest can find and unload it.
        loaded.emplace(AbManifestName, m_MainAb);
    }
    const auto load = [&](const std::string& name) {
        // A name whose load gave null is also held here and is not tried again until it is
        // unloaded.
        if (loaded.count(name) != 0) {
            return;
        }
        if (bAssetBundleExist(name) && !CachedBundleIsSound(name)) {
            // Not used; fetched again, and loaded once it is in.
            if (m_MainAbManifest) {
                StartToDownLoadAssetBundle(name, m_MainAbManifest, true, {});
            }
            // No entry is made, so a later call can load the bundle after the new file has come.
            return;
        }
        const std::optional<fs::path> file = CacheFile(name);
        loaded.emplace(name, file ? assets::AssetBundle::LoadFromFile(*file) : nullptr);
    };
    if (m_MainAbManifest) {
        // The bundles this one refers to are opened ahead of it, so they are in place when its
        // assets are loaded.
        for (const std::string& dependency : m_MainAbManifest->GetAllDependencies(abName)) {
            load(dependency);
        }
    }
    load(std::string(abName));
    const auto found = loaded.find(abName);
    return found != loaded.end() ? found->second : nullptr;
}

std::optional<std::string> AssetBundleManager::LoadAssetBundleSync(std::string_view AbName, std::string_view AssetName)
{
    const std::shared_ptr<const assets::TextAsset> text = LoadAssetBundleSync<assets::TextAsset>(AbName, AssetName);
    // Copies the text, so the result outlives the bundle; an absent asset gives nullopt, not empty
    // text.
    return text ? std::optional<std::string>(text->text) : std::nullopt;
}

void AssetBundleManager::UnLoad(std::string_view abName, bool bFreeAll)
{
    if (!m_mapLoadedAssetBundleDict) {
        return;
    }
    const auto found = m_mapLoadedAssetBundleDict->find(abName);
    if (found == m_mapLoadedAssetBundleDict->end()) {
        return;
    }
    if (found->second) {
        found->second->Unload(bFreeAll);
    }
    m_mapLoadedAssetBundleDict->erase(found);
}

void AssetBundleManager::UnLoadAll(bool bFreeAll)
{
    // Closes the bundles first, then drops the pointers to them; with the manifest gone too, the
    // next LoadABPackageSync starts from the cached one again.
    assets::AssetBundle::UnloadAllAssetBundles(bFreeAll);
    if (m_mapLoadedAssetBundleDict) {
        m_mapLoadedAssetBundleDict->clear();
    }
    m_MainAb.reset();
    m_MainAbManifest.reset();
}

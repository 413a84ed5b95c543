/*
 * Turns bundle bytes into entries that are looked up by name, and keeps a process-wide list of the
 * bundles still loaded. Loading from a file reads it whole and hands the bytes to LoadFromMemory,
 * which parses them and adds the new bundle to the list. Unload empties the bundle and takes it
 * off the list, so later lookups find nothing although the object itself lives on with its
 * holders.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine::assets {

namespace {

// The loaded bundles (weakly: a bundle nobody holds is gone anyway).
std::vector<std::weak_ptr<AssetBundle>>& Loaded()
{
    static std::vector<std::weak_ptr<AssetBundle>> loaded;
    return loaded;
}

// Also drops entries whose bundle has died, since a bundle destroyed without Unload leaves its
// expired pointer in the list.
void Forget(const AssetBundle* bundle)
{
    auto& loaded = Loaded();
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [bundle](const std::weak_ptr<AssetBundle>& weak) {
                                    const std::shared_ptr<AssetBundle> alive = weak.lock();
                                    return !alive || alive.get() == bundle;
                                }),
                 loaded.end());
}

} // namespace

AssetBundle::AssetBundle(std::string name, std::vector<BundleEntry> entries)
    : m_Name(std::move(name)), m_Entries(std::move(entries))
{}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const Bytes& bytes, std::string name, std::string* error)
{
    std::string why;
    std::optional<std::vector<BundleEntry>> entries = BundleFile::Read(bytes, why);
    if (!entries) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(name), std::move(*entries)));
    Loaded().push_back(bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        if (error != nullptr) {
            *error = "no bundle file " + path.string();
        }
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + path.string();
        }
        return nullptr;
    }
    return LoadFromMemory(bytes, path.filename().string(), error);
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles()
{
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    for (const std::weak_ptr<AssetBundle>& weak : Loaded()) {
        if (std::shared_ptr<AssetBundle> alive = weak.lock(); alive && alive->m_Loaded) {
            bundles.push_back(std::move(alive));
        }
    }
    return bundles;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects)
{
    // Works on a copy holding strong pointers, because each Unload erases from the list through
    // Forget and would invalidate iterators into it.
    for (const std::shared_ptr<AssetBundle>& bundle : GetAllLoadedAssetBundles()) {
        bundle->Unload(unloadAllObjects);
    }
    Loaded().clear();
}

bool AssetBundle::Contains(std::string_view assetName) const { return Find(assetName) != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    for (const BundleEntry& entry : m_Entries) {
        names.push_back(entry.name);
    }
    return names;
}

const BundleEntry* AssetBundle::Find(std::string_view assetName) const
{
    const auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                                    [assetName](const BundleEntry& entry) { return entry.name == assetName; });
    // Points into m_Entries, so it is good only until Unload clears them; of two entries with the
    // same name the first wins.
    return found == m_Entries.end() ? nullptr : &*found;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    // A second call changes nothing, so m_FreedObjects keeps the choice of the first.
    if (!m_Loaded) {
        return;
    }
    m_Loaded = false;
    m_FreedObjects = unloadAllLoadedObjects;
    m_Entries.clear();
    Forget(this);
}

} // namespace engine::assets

#pragma once
// A loaded bundle: the assets of one bundle file, read by name as the kind they are. Loaded bundles are
// listed process-wide until they are unloaded, so that everything can be unloaded at once. Main thread.

#include "engine/assets/Assets.h"
#include "engine/assets/BundleFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

/// One loaded bundle.
class AssetBundle {
public:
    /// The bundle of the bytes; null (error set) when they are not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const Bytes& bytes, std::string name,
                                                       std::string* error = nullptr);
    /// The bundle of a file (named after the file); null when it is missing or not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);

    /// Every bundle loaded and not unloaded yet.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    /// Unloads every loaded bundle.
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& Name() const { return m_Name; }
    bool Contains(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    /// The asset of that name as T; null when it is missing, of another kind, or the bundle is unloaded.
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view assetName) const
    {
        const BundleEntry* entry = Find(assetName);
        if (entry == nullptr) {
            return nullptr;
        }
        std::string error;
        return MakeAsset<T>(*entry, error);
    }

    /// Drops the bundle's data; with unloadAllLoadedObjects the objects loaded from it count as freed too.
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return m_Loaded; }
    /// Whether the last Unload freed the loaded objects (tests).
    bool FreedLoadedObjects() const { return m_FreedObjects; }

private:
    AssetBundle(std::string name, std::vector<BundleEntry> entries);
    const BundleEntry* Find(std::string_view assetName) const;

    std::string m_Name;
    std::vector<BundleEntry> m_Entries;
    bool m_Loaded = true;
    bool m_FreedObjects = false;
};

} // namespace engine::assets

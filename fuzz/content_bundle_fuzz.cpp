// Feeds arbitrary bytes to the readers of downloaded and shipped content: the bundle container (and
// each asset in every kind), a bundle set's manifest and a package manifest. Each must return an answer
// or a refusal, never read past its input; whatever the container accepts must write back the same.
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Assets.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/PackageManifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace assets = engine::assets;
    const engine::Bytes bytes(data, data + size);
    std::string error;
    if (const std::optional<std::vector<assets::BundleEntry>> entries = assets::BundleFile::Read(bytes, error)) {
        if (assets::BundleFile::Write(*entries, error) != bytes) {
            std::abort();
        }
        for (const assets::BundleEntry& entry : *entries) {
            assets::MakeAsset<assets::TextAsset>(entry, error);
            assets::MakeAsset<assets::ObjectTemplate>(entry, error);
            assets::MakeAsset<engine::Sprite>(entry, error);
            assets::MakeAsset<assets::AssetBundleManifest>(entry, error);
        }
    }
    const std::string text(data, data + size);
    assets::PackageManifest::Parse(text, error);
    if (const std::optional<engine::Json> json = engine::TryParseJson(text)) {
        if (const auto manifest = assets::AssetBundleManifest::FromJson(*json, error)) {
            for (const std::string& name : manifest->GetAllAssetBundles()) {
                manifest->GetAllDependencies(name);
            }
        }
    }
    return 0;
}

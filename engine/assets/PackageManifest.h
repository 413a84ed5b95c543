#pragma once
// The manifest of an asset package, "PackageManifest.json" in the package's folder:
//
//   {"PackageName": "DefaultPackage", "PackageVersion": "1.0.0",
//    "Bundles": [{"BundleName": "events", "FileName": "events.bundle", "Form": "Offset",
//                 "FileSize": 1234, "FileHash": "<MD5 of the plain bundle, 32 hex>"}],
//    "Assets": [{"AssetPath": "Assets/Modules_Res/.../Panel.prefab", "BundleName": "events",
//                "AssetType": "Template", "AssetTags": ["HundredRace"]}]}
//
// A bundle's form is how its file is stored: Plain (the container as it is), Offset (32 bytes before the
// container), Stream (every byte XORed with the bundle key), Memory (filled by the hook). Inside a
// bundle each asset's name is its AssetPath. Names of bundles and files are plain names (letters,
// digits, "_", "-", "."), so a manifest cannot point outside its folder.

#include "engine/assets/BundleFile.h"
#include "engine/assets/PlainName.h"
#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

/// How a bundle file is stored.
enum class BundleForm { Plain, Offset, Stream, Memory };

std::string_view BundleFormName(BundleForm form);
std::optional<BundleForm> BundleFormFromName(std::string_view name);

struct PackageBundle {
    std::string BundleName;
    std::string FileName;
    BundleForm Form = BundleForm::Plain;
    std::uint64_t FileSize = 0;
    /// 32 hex digits.
    std::string FileHash;
};

struct PackageAsset {
    std::string AssetPath;
    std::string BundleName;
    AssetKind AssetType = AssetKind::Bytes;
    std::vector<std::string> AssetTags;
};

struct PackageManifest {
    static constexpr const char* kFileName = "PackageManifest.json";

    std::string PackageName;
    std::string PackageVersion;
    std::vector<PackageBundle> Bundles;
    std::vector<PackageAsset> Assets;

    /// The manifest of its JSON text, checked; nothing (error set) when malformed.
    static std::optional<PackageManifest> Parse(std::string_view text, std::string& error);
    Json ToJson() const;

    const PackageBundle* FindBundle(std::string_view name) const;
};

} // namespace engine::assets

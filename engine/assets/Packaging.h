#pragma once
// Building the two data sets the library reads, from a folder of source files.
//
// An asset package: DIR/package.json describes it,
//
//   {"PackageName": "DefaultPackage", "PackageVersion": "1.0.0",
//    "Bundles": [{"BundleName": "events", "Form": "Offset",
//                 "Assets": [{"File": "HundredRace/HundredRaceStatus.prefab.json",
//                             "Location": "Assets/Modules_Res/Bundles/Modules/HundredRace/Prefabs/HundredRaceStatus.prefab",
//                             "Type": "Template", "Tags": ["HundredRace"]}]}]}
//
// (Location defaults to File, Type to the kind the file name implies, Form to Plain). OUT receives one
// file per bundle, BundleName + ".bundle" (Offset: 32 leading bytes before the container; Stream: every
// byte XORed with the bundle key), and PackageManifest.json.
//
// A bundle set: every sub-folder of DIR is a bundle named after it in lower case, its files (below it,
// sub-folders included) its assets, named after the file without its extension; DIR/bundles.json may
// name the manifest bundle ("Manifest", default "Android") and dependencies ({"Dependencies":
// {"area_2": ["common"]}}). OUT receives each bundle as a file of its name and the manifest bundle,
// whose asset "AssetBundleManifest" lists every bundle with its dependencies and the MD5 of its file.
//
// Source paths must stay inside DIR; names must be plain (letters, digits, "_", "-", ".").

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::assets::Packaging {

/// The bytes an offset bundle's file begins with before its container.
inline constexpr std::size_t kOffsetBytes = 32;

/// What a build did: a line per file written, or why it stopped (nothing is half written then: the
/// manifest goes last).
struct BuildReport {
    bool ok = false;
    std::string error;
    std::vector<std::string> lines;
};

BuildReport BuildPackage(const std::filesystem::path& dir, const std::filesystem::path& out, std::uint8_t streamKey);
BuildReport BuildBundleSet(const std::filesystem::path& dir, const std::filesystem::path& out);

} // namespace engine::assets::Packaging

/*
 * Translates a package manifest between its JSON text and the checked in-memory form. Plain string
 * records mirror the JSON, and the JSON layer fills or dumps them through the JsonFields
 * templates. Parsing then checks the records and converts the form and kind names to enums,
 * bundles first, because each asset must name a bundle already seen. The first bad record ends the
 * parse with a message and no manifest. Writing takes the reverse path without repeating those
 * checks.
 */
#include "engine/assets/PackageManifest.h"

#include "engine/assets/Hash128.h"
#include "engine/json/JsonRecord.h"

#include <array>
#include <set>

namespace engine::assets {

namespace {

// Indexed by the value of BundleForm, so the order must match the enum.
constexpr std::array<std::string_view, 4> kFormNames{"Plain", "Offset", "Stream", "Memory"};

// Mirrors one element of "Bundles"; the form stays text here so that an unknown name can be quoted
// in the error.
struct BundleRecord {
    std::string BundleName;
    std::string FileName;
    std::string Form = "Plain";
    std::uint64_t FileSize = 0;
    std::string FileHash;
};

struct AssetRecord {
    std::string AssetPath;
    std::string BundleName;
    std::string AssetType = "Bytes";
    std::vector<std::string> AssetTags;
};

struct ManifestRecord {
    std::string PackageName;
    std::string PackageVersion;
    std::vector<BundleRecord> Bundles;
    std::vector<AssetRecord> Assets;
};

// One field list serves both reading and writing, so the two cannot drift apart. The quoted names
// are the JSON keys, and changing one changes the file format.
template <class A>
void JsonFields(A& a, BundleRecord& r)
{
    a("BundleName", r.BundleName)("FileName", r.FileName)("Form", r.Form)("FileSize", r.FileSize)("FileHash",
                                                                                                  r.FileHash);
}

template <class A>
void JsonFields(A& a, AssetRecord& r)
{
    a("AssetPath", r.AssetPath)("BundleName", r.BundleName)("AssetType", r.AssetType)("AssetTags", r.AssetTags);
}

template <class A>
void JsonFields(A& a, ManifestRecord& r)
{
    a("PackageName", r.PackageName)("PackageVersion", r.PackageVersion)("Bundles", r.Bundles)("Assets", r.Assets);
}

} // namespace

// There is no range check: the form must be one of the four declared values.
std::string_view BundleFormName(BundleForm form) { return kFormNames[static_cast<std::size_t>(form)]; }

std::optional<BundleForm> BundleFormFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kFormNames.size(); ++i) {
        if (kFormNames[i] == name) {
            return static_cast<BundleForm>(i);
        }
    }
    return std::nullopt;
}

std::optional<PackageManifest> PackageManifest::Parse(std::string_view text, std::string& error)
{
    ManifestRecord record;
    if (!FromJsonText(text, record, &error)) {
        return std::nullopt;
    }
    PackageManifest manifest;
    manifest.PackageName = record.PackageName;
    manifest.PackageVersion = record.PackageVersion;
    // Serves two checks: a repeated bundle name here, and an asset's unknown bundle name further
    // down.
    std::set<std::string, std::less<>> bundles;
    for (const BundleRecord& b : record.Bundles) {
        const std::optional<BundleForm> form = BundleFormFromName(b.Form);
        // The file name is held to the same rule as the bundle name, which keeps it from leading
        // out of the package's folder.
        if (!IsPlainName(b.BundleName) || !IsPlainName(b.FileName)) {
            error = "the bundle \"" + b.BundleName + "\" (file \"" + b.FileName + "\") has no plain name";
            return std::nullopt;
        }
        if (!form) {
            error = "the bundle \"" + b.BundleName + "\" has the unknown form \"" + b.Form + "\"";
            return std::nullopt;
        }
        // Only the shape of the hash is tested, and the text is stored as it was written. Code
        // that compares it with a computed hash must allow for upper-case digits, since ToString
        // writes lower case.
        if (!Hash128::Parse(b.FileHash)) {
            error = "the bundle \"" + b.BundleName + "\" has no hash of 32 hex digits";
            return std::nullopt;
        }
        if (!bundles.insert(b.BundleName).second) {
            error = "the bundle \"" + b.BundleName + "\" is listed twice";
            return std::nullopt;
        }
        manifest.Bundles.push_back({b.BundleName, b.FileName, *form, b.FileSize, b.FileHash});
    }
    // Asset paths must be unique across the whole package, not just within one bundle.
    std::set<std::string, std::less<>> paths;
    for (const AssetRecord& a : record.Assets) {
        const std::optional<AssetKind> kind = AssetKindFromName(a.AssetType);
        if (a.AssetPath.empty() || !paths.insert(a.AssetPath).second) {
            error = "an empty or repeated asset path \"" + a.AssetPath + "\"";
            return std::nullopt;
        }
        // The lookup is exact, so "Events" does not match a bundle called "events".
        if (bundles.count(a.BundleName) == 0) {
            error = "the asset \"" + a.AssetPath + "\" names the unknown bundle \"" + a.BundleName + "\"";
            return std::nullopt;
        }
        if (!kind) {
            error = "the asset \"" + a.AssetPath + "\" has the unknown type \"" + a.AssetType + "\"";
            return std::nullopt;
        }
        manifest.Assets.push_back({a.AssetPath, a.BundleName, *kind, a.AssetTags});
    }
    return manifest;
}

Json PackageManifest::ToJson() const
{
    ManifestRecord record;
    record.PackageName = PackageName;
    record.PackageVersion = PackageVersion;
    for (const PackageBundle& b : Bundles) {
        record.Bundles.push_back(
            {b.BundleName, b.FileName, std::string(BundleFormName(b.Form)), b.FileSize, b.FileHash});
    }
    for (const PackageAsset& a : Assets) {
        record.Assets.push_back({a.AssetPath, a.BundleName, std::string(AssetKindName(a.AssetType)), a.AssetTags});
    }
    return engine::ToJson(record);
}

const PackageBundle* PackageManifest::FindBundle(std::string_view name) const
{
    // A linear search; the pointer refers into Bundles and is lost once that vector is changed or
    // destroyed.
    for (const PackageBundle& bundle : Bundles) {
        if (bundle.BundleName == name) {
            return &bundle;
        }
    }
    return nullptr;
}

} // namespace engine::assets

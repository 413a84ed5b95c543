/*
 * Builds asset bundles from a source folder, in two shapes: a package described by package.json,
 * and a set in which each subfolder becomes one bundle. Both read and check their sources, pack
 * the entries into containers, hash them, and collect the finished bytes in memory. Only then is
 * the output folder made and written, bundles first and manifest last, so bad source data leaves
 * the output untouched. Helpers report failure by throwing Stop, which the two build functions
 * catch and turn into the report's error.
 */
#include "engine/assets/Packaging.h"

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/PackageManifest.h"
#include "engine/json/JsonRecord.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace engine::assets::Packaging {

namespace {

// One asset as package.json describes it. File is relative to the source folder; an empty Location
// falls back to File, and an empty Type is worked out from the file name.
struct AssetSource {
    std::string File;
    std::string Location;
    std::string Type;
    std::vector<std::string> Tags;
};

struct BundleSource {
    std::string BundleName;
    std::string Form = "Plain";
    std::vector<AssetSource> Assets;
};

struct PackageSource {
    std::string PackageName;
    std::string PackageVersion;
    std::vector<BundleSource> Bundles;
};

// The content of the optional bundles.json. The keys of Dependencies are bundle names in lower
// case, because that is how the folder names are registered.
struct SetSource {
    std::string Manifest = "Android";
    std::map<std::string, std::vector<std::string>> Dependencies;
};

// The quoted names are the keys of the description files, so renaming one breaks existing sources.
template <class A>
void JsonFields(A& a, AssetSource& r)
{
    a("File", r.File)("Location", r.Location)("Type", r.Type)("Tags", r.Tags);
}

template <class A>
void JsonFields(A& a, BundleSource& r)
{
    a("BundleName", r.BundleName)("Form", r.Form)("Assets", r.Assets);
}

template <class A>
void JsonFields(A& a, PackageSource& r)
{
    a("PackageName", r.PackageName)("PackageVersion", r.PackageVersion)("Bundles", r.Bundles);
}

template <class A>
void JsonFields(A& a, SetSource& r)
{
    a("Manifest", r.Manifest)("Dependencies", r.Dependencies);
}

// A failed step; the build reports its message.
struct Stop {
    std::string message;
};

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Stop{"cannot read " + path.string()};
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw Stop{"cannot read " + path.string()};
    }
    return bytes;
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test below also sees a write that fails only at
    // that point. A failed open ends there too, as the stream stays in its failed state.
    out.close();
    if (!out) {
        throw Stop{"cannot write " + path.string()};
    }
}

void MakeFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw Stop{"cannot create " + folder.string() + ": " + error.message()};
    }
}

// A source file named relative to the folder; it must stay inside it.
fs::path Inside(const fs::path& dir, const std::string& relative)
{
    const fs::path path(relative);
    // An absolute path must go, since joining it to the folder would replace the folder
    // altogether.
    if (relative.empty() || path.is_absolute()) {
        throw Stop{"the source file \"" + relative + "\" is not a path inside the source folder"};
    }
    // Normalizing first means only a real climb is refused: "a/../b.txt" becomes "b.txt" and
    // passes, while "a/../../b.txt" becomes "../b.txt" and stops the build.
    for (const fs::path& part : path.lexically_normal()) {
        if (part == "..") {
            throw Stop{"the source file \"" + relative + "\" climbs out of the source folder"};
        }
    }
    return dir / path;
}

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 could otherwise be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Turns a refusal by the writer, such as a repeated asset name, into a Stop that also names the
// bundle.
Bytes Container(const std::vector<BundleEntry>& entries, const std::string& bundle)
{
    std::string error;
    std::optional<Bytes> bytes = BundleFile::Write(entries, error);
    if (!bytes) {
        throw Stop{"the bundle " + bundle + ": " + error};
    }
    return std::move(*bytes);
}

// Reads a whole JSON file into a record of type T, which needs a JsonFields overload. The file's
// path is put before the parser's message.
template <class T>
T ReadDescription(const fs::path& file)
{
    const Bytes bytes = ReadFile(file);
    T record;
    std::string error;
    if (!FromJsonText(ToText(bytes), record, &error)) {
        throw Stop{file.string() + ": " + error};
    }
    return record;
}

std::string Line(const std::string& file, std::string_view form, std::size_t assets, std::size_t bytes,
                 const std::string& hash)
{
    return file + "  " + std::string(form) + "  " + std::to_string(assets) + (assets == 1 ? " asset  " : " assets  ") +
           std::to_string(bytes) + " bytes  " + hash;
}

} // namespace

// Returns a report in every case that ends in Stop. Its lines are added as bundles are prepared,
// so a failed build may still hold some; ok is set only after the manifest has been written.
BuildReport BuildPackage(const fs::path& dir, const fs::path& out, std::uint8_t streamKey)
{
    BuildReport report;
    try {
        const PackageSource source = ReadDescription<PackageSource>(dir / "package.json");
        if (!IsPlainName(source.PackageName)) {
            throw Stop{"the package needs a plain \"PackageName\""};
        }
        PackageManifest manifest;
        manifest.PackageName = source.PackageName;
        manifest.PackageVersion = source.PackageVersion;
        // Finished files wait here until every bundle has passed its checks.
        std::vector<std::pair<std::string, Bytes>> files;
        std::set<std::string> bundles;
        // Shared by all bundles of the package, since a location may occur only once in the
        // manifest; Parse would refuse a repeat.
        std::set<std::string> locations;
        for (const BundleSource& bundle : source.Bundles) {
            const std::optional<BundleForm> form = BundleFormFromName(bundle.Form);
            if (!IsPlainName(bundle.BundleName) || !bundles.insert(bundle.BundleName).second) {
                throw Stop{"the bundle name \"" + bundle.BundleName + "\" is not plain or is repeated"};
            }
            if (!form) {
                throw Stop{"the bundle " + bundle.BundleName + " has the unknown form \"" + bundle.Form +
                           "\" (Plain, Offset, Stream or Memory)"};
            }
            std::vector<BundleEntry> entries;
            for (const AssetSource& asset : bundle.Assets) {
                // The location becomes both the entry's name inside the bundle and the asset's
                // path in the manifest, and the two must stay equal for an asset to be found.
                const std::string location = asset.Location.empty() ? asset.File : asset.Location;
                // A type that is given wins over the file name, so a ".json" file can be packed as
                // Bytes.
                const std::optional<AssetKind> kind =
                    asset.Type.empty() ? AssetKindOfFile(asset.File) : AssetKindFromName(asset.Type);
                if (!kind) {
                    throw Stop{"the asset " + location + " has the unknown type \"" + asset.Type + "\""};
                }
                if (!locations.insert(location).second) {
                    throw Stop{"the location " + location + " is repeated"};
                }
                entries.push_back({location, *kind, ReadFile(Inside(dir, asset.File))});
                manifest.Assets.push_back({location, bundle.BundleName, *kind, asset.Tags});
            }
            const Bytes plain = Container(entries, bundle.BundleName);
            Bytes stored;
            if (*form == BundleForm::Offset) {
                const std::string mark = "antgame offset bundle";
                // The zero-filled prefix is written first and the mark copied over its start. The
                // prefix must be at least as long as the mark, or the copy would run past its end.
                // With a prefix of 32 bytes, a container of 100 bytes is stored as 132.
                stored.assign(kOffsetBytes, 0);
                std::copy(mark.begin(), mark.end(), stored.begin());
                stored.insert(stored.end(), plain.begin(), plain.end());
            } else if (*form == BundleForm::Stream) {
                // A one-byte scramble keeps the bundles from reading as plain data; it protects nothing.
                stored = plain;
                // XOR with the same key restores the byte: with key 0x5A, 0x41 is stored as 0x1B,
                // and 0x1B gives 0x41 again.
                for (std::uint8_t& byte : stored) {
                    byte ^= streamKey;
                }
            } else {
                // Plain and Memory are both stored as the bare container; the manifest's form
                // alone tells them apart.
                stored = plain;
            }
            const std::string fileName = bundle.BundleName + ".bundle";
            // The hash covers the container before any prefix or scramble, so it has to be checked
            // against the recovered bytes and not against the file.
            const std::string hash = Hash128::Of(plain).ToString();
            // The size, unlike the hash, is that of the stored file, including the prefix of the
            // Offset form.
            manifest.Bundles.push_back({bundle.BundleName, fileName, *form, stored.size(), hash});
            report.lines.push_back(Line(fileName, BundleFormName(*form), entries.size(), stored.size(), hash));
            files.emplace_back(fileName, std::move(stored));
        }
        MakeFolder(out);
        for (const auto& [name, bytes] : files) {
            WriteFile(out / name, bytes);
        }
        const std::string text = DumpJsonPretty(manifest.ToJson());
        // Written after all the bundles, so a bundle that fails to write stops the build before a
        // new manifest can describe it.
        WriteFile(out / PackageManifest::kFileName, Bytes(text.begin(), text.end()));
        report.lines.push_back(std::string(PackageManifest::kFileName) + "  " + manifest.PackageName + " " +
                               manifest.PackageVersion + "  " + std::to_string(manifest.Assets.size()) + " assets");
        report.ok = true;
    } catch (const Stop& stop) {
        report.error = stop.message;
    }
    return report;
}

// Here bundles carry no form: each is the bare container, in a file named after its folder with no
// extension.
BuildReport BuildBundleSet(const fs::path& dir, const fs::path& out)
{
    BuildReport report;
    try {
        std::error_code error;
        if (!fs::is_directory(dir, error)) {
            throw Stop{"no source folder " + dir.string()};
        }
        SetSource source;
        // Without the description file the defaults hold: a manifest called "Android" and no
        // dependencies.
        if (fs::exists(dir / "bundles.json", error)) {
            source = ReadDescription<SetSource>(dir / "bundles.json");
        }
        if (!IsPlainName(source.Manifest)) {
            throw Stop{"the manifest bundle needs a plain name, not \"" + source.Manifest + "\""};
        }
        std::vector<fs::path> folders;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
            if (entry.is_directory()) {
                folders.push_back(entry.path());
            } else if (entry.path().filename() != "bundles.json") {
                // A stray file beside the folders belongs to no bundle, so it stops the build
                // instead of being left out silently.
                throw Stop{"a file outside every bundle folder: " + entry.path().string()};
            }
        }
        // Directory iteration has no fixed order; sorting keeps the order of the bundles and of
        // the report the same from run to run.
        std::sort(folders.begin(), folders.end());
        AssetBundleManifest manifest;
        std::vector<std::pair<std::string, Bytes>> files;
        std::set<std::string> names;
        for (const fs::path& folder : folders) {
            const std::string name = Lower(folder.filename().string());
            // Names are compared in lower case, so the folders "UI" and "ui" clash. The manifest's
            // name is reserved because its bundle is written to the same output folder.
            if (!IsPlainName(name) || name == Lower(source.Manifest) || !names.insert(name).second) {
                throw Stop{"the bundle folder \"" + folder.filename().string() +
                           "\" has no plain name of its own (or is named like the manifest)"};
            }
            std::vector<fs::path> sources;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
                if (entry.is_regular_file()) {
                    sources.push_back(entry.path());
                }
            }
            // The order of the entries is part of the container's bytes, so without sorting the
            // same sources could give a different hash.
            std::sort(sources.begin(), sources.end());
            std::vector<BundleEntry> entries;
            for (const fs::path& file : sources) {
                const std::string fileName = file.filename().string();
                // Subfolders do not enter the asset name, and neither does the extension. Files
                // "a/icon.png" and "b/icon.txt" in one bundle folder both become "icon", and the
                // writer then refuses the repeat.
                entries.push_back({AssetNameOfFile(fileName), AssetKindOfFile(fileName), ReadFile(file)});
            }
            const Bytes bytes = Container(entries, name);
            const Hash128 hash = Hash128::Of(bytes);
            // Every bundle is registered with an empty dependency list first, so that the checks
            // below can look up any bundle whatever its position.
            manifest.Set(name, {hash, {}});
            report.lines.push_back(Line(name, "Bundle", entries.size(), bytes.size(), hash.ToString()));
            files.emplace_back(name, bytes);
        }
        for (const auto& [bundle, dependencies] : source.Dependencies) {
            if (!manifest.Contains(bundle)) {
                throw Stop{"bundles.json gives dependencies to the unknown bundle \"" + bundle + "\""};
            }
            for (const std::string& dependency : dependencies) {
                if (!manifest.Contains(dependency) || dependency == bundle) {
                    throw Stop{"the bundle \"" + bundle + "\" depends on \"" + dependency +
                               "\", which is not another bundle of the set"};
                }
            }
            // The entry holds both hash and dependencies, so the hash already registered is passed
            // along again.
            manifest.Set(bundle, {manifest.GetAssetBundleHash(bundle), dependencies});
        }
        const std::string manifestText = DumpJsonPretty(manifest.ToJson());
        // The manifest is itself packed as a bundle with a single asset of kind Manifest, under a
        // fixed asset name.
        const Bytes manifestBundle = Container(
            {{AssetBundleManifest::kAssetName, AssetKind::Manifest, Bytes(manifestText.begin(), manifestText.end())}},
            source.Manifest);
        MakeFolder(out);
        for (const auto& [name, bytes] : files) {
            WriteFile(out / name, bytes);
        }
        // The manifest's file keeps the case given in bundles.json, unlike the other bundles,
        // whose names are in lower case.
        WriteFile(out / source.Manifest, manifestBundle);
        report.lines.push_back(source.Manifest + "  Manifest  " + std::to_string(files.size()) + " bundles  " +
                               std::to_string(manifestBundle.size()) + " bytes  " +
                               Hash128::Of(manifestBundle).ToString());
        report.ok = true;
    } catch (const Stop& stop) {
        report.error = stop.message;
    } catch (const fs::filesystem_error& failure) {
        // The directory iterators and the queries on their entries can throw this while the
        // folders are walked; it ends the build just as a Stop does.
        report.error = failure.what();
    }
    return report;
}

} // namespace engine::assets::Packaging

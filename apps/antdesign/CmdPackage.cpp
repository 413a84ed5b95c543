/*
 * Turns command-line arguments into calls of the engine's packaging builder, one for an asset
 * package and one for a bundle set. Both commands insist on exactly two positional arguments, the
 * source and the target folder, and hand the build report to a shared printer that also picks the
 * exit code. The package command first needs the bundle key, which it gets by pointing the global
 * resource root at another folder for a moment and then putting it back.
 */
#include "apps/antdesign/CmdPackage.h"

#include "apps/antdesign/CliArgs.h"

#include "engine/assets/Packaging.h"
#include "engine/resources/Resources.h"
#include "services/content/BundleStream.h"

#include <filesystem>

namespace {

constexpr std::string_view PackageUsage =
    "usage: antdesign package DIR OUT [--resources DIR]\n"
    "Builds an asset package from DIR/package.json into the folder OUT:\n"
    "  {\"PackageName\": \"DefaultPackage\", \"PackageVersion\": \"1.0.0\",\n"
    "   \"Bundles\": [{\"BundleName\": \"events\", \"Form\": \"Offset\",\n"
    "                \"Assets\": [{\"File\": \"a/Panel.prefab.json\", \"Location\": \"Assets/.../Panel.prefab\",\n"
    "                            \"Type\": \"Template\", \"Tags\": [\"Panel\"]}]}]}\n"
    "Form: Plain, Offset (32 leading bytes before the bundle data) or Stream (every byte XORed with the\n"
    "bundle key \"Key\" of App/BundleStreamConfig under --resources [resources]). Type: Text, Bytes,\n"
    "Template or Sprite; by default *.prefab.json is a Template, *.sprite.json a Sprite, *.json and *.txt a\n"
    "Text, anything else Bytes. Location defaults to File. Prints a line per file written. Exit 0 done,\n"
    "2 on bad usage or a source that does not build.\n";

constexpr std::string_view BundlesUsage =
    "usage: antdesign bundles DIR OUT\n"
    "Builds a bundle set into the folder OUT: every sub-folder of DIR is a bundle named after it in lower\n"
    "case, its files the bundle's assets, named after the file without its extension (kinds as for\n"
    "antdesign package). DIR/bundles.json may name the manifest bundle and the dependencies:\n"
    "  {\"Manifest\": \"Android\", \"Dependencies\": {\"area_2\": [\"common\"]}}\n"
    "OUT gets one file per bundle and the manifest bundle, whose asset \"AssetBundleManifest\" lists every\n"
    "bundle, its dependencies and the MD5 of its file. Prints a line per file written. Exit 0 done, 2 on bad\n"
    "usage or a source that does not build.\n";

constexpr OptionSpec PackageOptions[] = {{"resources"}};

// Prints the outcome of either build. A failed build shows only its error, not the lines gathered
// before it, and counts as bad input; command serves only as the prefix of that message.
int Report(const engine::assets::Packaging::BuildReport& report, const char* command, CommandIo& io)
{
    if (!report.ok) {
        io.Err << "antdesign: " << command << ": " << report.error << "\n";
        return ExitCode::BadInput;
    }
    for (const std::string& line : report.lines) {
        io.Out << line << "\n";
    }
    return ExitCode::Ok;
}

} // namespace

int RunPackage(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, PackageOptions, PackageUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    if (parsed->Positionals().size() != 2) {
        io.Err << "antdesign: package takes DIR and OUT\n" << PackageUsage;
        return ExitCode::BadInput;
    }
    // The key is the one the game unscrambles with: read from the same setting.
    const std::filesystem::path keep = engine::Resources::Root();
    // The root is shared by the whole process, so it is changed just for the read below. Without
    // --resources it is the folder "resources", relative to the working directory.
    engine::Resources::SetRoot(parsed->Value("resources").value_or("resources"));
    const std::optional<std::uint8_t> key = BundleStream::ReadKeySetting();
    // Read back before the old root returns, so the error message names the folder that was
    // searched.
    const std::filesystem::path root = engine::Resources::Root();
    // Restored before the key is tested, so the early return and the build both run with the root
    // the caller had.
    engine::Resources::SetRoot(keep);
    // Tests whether a key was read, not its value: a key of 0 passes. The key is required even
    // when no bundle in the package has the Stream form.
    if (!key) {
        io.Err << "antdesign: package cannot read the bundle key \"Key\" (0 to 255) of " << BundleStream::kSettingPath
               << " under " << root.string() << " (see --resources)\n";
        return ExitCode::BadInput;
    }
    return Report(engine::assets::Packaging::BuildPackage(parsed->Positionals()[0], parsed->Positionals()[1], *key),
                  "package", io);
}

int RunBundles(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    // The empty list means that this command defines no options of its own.
    const auto parsed = ParseCommandArgs(args, {}, BundlesUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    if (parsed->Positionals().size() != 2) {
        io.Err << "antdesign: bundles takes DIR and OUT\n" << BundlesUsage;
        return ExitCode::BadInput;
    }
    return Report(engine::assets::Packaging::BuildBundleSet(parsed->Positionals()[0], parsed->Positionals()[1]),
                  "bundles", io);
}

// antdesign package and bundles: the shipped packaged set and the content server's bundle set are what
// the commands build from content/, byte for byte; and their usage errors.
#include "apps/antdesign/CmdPackage.h"
#include "tests/apps/antdesign/CommandHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using antdesign_test::CommandTest;
using antdesign_test::Invoke;
using antdesign_test::ReadText;

// Compares in both directions. Each shipped file is held against the built file of the same name;
// a missing one reads as empty text and so differs from a shipped file with content. The count
// then catches files that were built but not shipped. EXPECT is used throughout, so one run names
// all files that differ.
void ExpectSameFolders(const fs::path& built, const fs::path& shipped)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        names.push_back(entry.path().filename().string());
        EXPECT_EQ(ReadText(built / entry.path().filename()), ReadText(entry.path()))
            << entry.path() << " is not what the command builds from its sources; rebuild it";
    }
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(built)) {
        ++count;
    }
    EXPECT_EQ(count, names.size());
}

class PackageCommandTest : public CommandTest {};

TEST_F(PackageCommandTest, TheShippedSetsAreWhatTheCommandsBuild)
{
    const fs::path source(ANT_SOURCE_DIR);
    const antdesign_test::Outcome package =
        Invoke(RunPackage, {(source / "content" / "DefaultPackage").string(), Path("package"), "--resources",
                            (source / "resources").string()});
    // ASSERT, because after a failed build the folder may not exist, and iterating over it would
    // throw.
    ASSERT_EQ(package.Code, 0) << package.Err;
    // The searched text stops after the asset count; what follows on the line is not pinned down.
    EXPECT_NE(package.Out.find("samples_ui.bundle  Offset  1 asset  "), std::string::npos) << package.Out;
    EXPECT_NE(package.Out.find("samples_data.bundle  Stream  3 assets  "), std::string::npos) << package.Out;
    ExpectSameFolders(Path("package"), source / "resources" / "Packages" / "DefaultPackage");

    const antdesign_test::Outcome bundles =
        Invoke(RunBundles, {(source / "content" / "DecorationBundles").string(), Path("bundles")});
    ASSERT_EQ(bundles.Code, 0) << bundles.Err;
    EXPECT_NE(bundles.Out.find("Android  Manifest  5 bundles  "), std::string::npos) << bundles.Out;
    ExpectSameFolders(Path("bundles"), source / "tests" / "services" / "content" / "ContentServer");
}

TEST_F(PackageCommandTest, UsageAndSourceErrorsExitWithTwo)
{
    // This folder exists but holds nothing, while "missing" is not created, so both kinds of bad
    // source are covered.
    fs::create_directories(Path("empty"));
    const struct {
        CommandFn command;
        std::vector<std::string> args;
    } rows[] = {
        {RunPackage, {}},
        {RunPackage, {Path("empty")}},
        {RunPackage, {Path("empty"), Path("out"), "--resources", ANT_RESOURCES_DIR}},
        {RunPackage,
         {std::string(ANT_SOURCE_DIR) + "/content/DefaultPackage", Path("out"), "--resources", Path("empty")}},
        {RunBundles, {Path("missing"), Path("out")}},
        {RunBundles, {Path("empty"), Path("out"), "extra"}},
    };
    // Unlike levelcfg's batch commands, a bad source gives 2 here, the same as bad usage, and
    // something must be printed to the error stream.
    for (const auto& row : rows) {
        const antdesign_test::Outcome outcome = Invoke(row.command, row.args);
        EXPECT_EQ(outcome.Code, 2) << (row.args.empty() ? "(none)" : row.args[0]);
        EXPECT_FALSE(outcome.Err.empty());
    }
    // The rows that name an output share this path, so one check after the loop shows that none of
    // them left a folder behind.
    EXPECT_FALSE(fs::exists(Path("out")));
    EXPECT_EQ(Invoke(RunBundles, {"--help"}).Code, 0);
}

} // namespace

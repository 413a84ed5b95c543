/*
 * Checks how resources are found by a path relative to the root and without an extension. The
 * tests read text and JSON, list the names under a folder, refuse paths that leave the root, and
 * put override text in place of files. Most run against the fixture folder through a Driver; the
 * link test builds its own tree in the temporary directory and points a Driver at that. Overrides
 * are set through static calls, so they stay in force until they are cleared.
 */
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    engine::testing::Driver driver{ANT_TEST_FIXTURES_DIR "/resources/fixtures"};
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtension)
{
    EXPECT_EQ(engine::Resources::LoadText("Configs/Ant/1001"), "{\"level\": 1001}\n");
    EXPECT_EQ(engine::Resources::LoadText("Configs/Language/cn"), "plain text\n"); // byte-order mark dropped
    const auto json = engine::Resources::LoadJson("Configs/Ant/1002");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["level"], 1002);
}

TEST_F(ResourcesTest, MissingOrUnsafePathsGiveNothingWithAWarning)
{
    // One path for a missing file and four refused for their form: a leading parent step, an
    // absolute path, a parent step in the middle, and backslashes as separators.
    for (const char* path :
         {"Configs/Ant/9999", "../CMakeLists", "/etc/passwd", "Configs/../../x", "Configs\\Ant\\1001"}) {
        // A new capture for each path, so the count of one warning belongs to that path alone.
        engine::ScopedLogCapture capture;
        EXPECT_FALSE(engine::Resources::LoadText(path).has_value()) << path;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u) << path;
    }
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(engine::Resources::LoadJson("Templates/Broken").has_value());
    EXPECT_TRUE(capture.Contains("not JSON"));
}

TEST_F(ResourcesTest, ListsNamesUnderAFolder)
{
    EXPECT_EQ(engine::Resources::ListNames("Configs/Ant"), (std::vector<std::string>{"1001", "1002"}));
    // With the flag set, sub-folders are searched too, and their names keep the path relative to
    // the listed folder, as in "Extra/900".
    EXPECT_EQ(engine::Resources::ListNames("Configs/Ant", true),
              (std::vector<std::string>{"1001", "1002", "Extra/900"}));
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(engine::Resources::ListNames("Configs/None").empty());
    EXPECT_TRUE(capture.Contains("not found"));
}

// Level files may be symbolic links (a shared copy, a designer's work file): each is named by its own
// path, never by where its target lies; a link to nothing is no file.
TEST(ResourcesLinkTest, NamesLinkedFilesByTheirOwnPath)
{
    namespace fs = std::filesystem;
    // The random suffix keeps runs at the same time from sharing, and deleting, one another's
    // tree.
    const fs::path root = fs::temp_directory_path() / ("resources-links-" + std::to_string(std::random_device{}()));
    const fs::path levels = root / "Configs" / "Ant";
    fs::create_directories(levels / "Extra");
    fs::create_directories(root / "Elsewhere");
    std::ofstream(levels / "1.json") << "{}";
    std::ofstream(levels / "Extra" / "7.json") << "{}";
    std::ofstream(root / "Elsewhere" / "shared.json") << "{}";
    // A relative link target is resolved from the folder that holds the link: two steps up from
    // Configs/Ant is the root, where Elsewhere lies.
    fs::create_symlink("../../Elsewhere/shared.json", levels / "2.json"); // target outside the folder
    fs::create_symlink(fs::absolute(root / "Elsewhere" / "shared.json"), levels / "3.json"); // absolute target
    fs::create_symlink("Extra/7.json", levels / "4.json");     // target in a sub-folder of the same folder
    // Resolves to Extra/1.json, which does not exist, so "Extra/5" must be absent from the
    // recursive list below.
    fs::create_symlink("1.json", levels / "Extra" / "5.json"); // a link that points nowhere from there
    {
        // The inner scope ends the driver before the tree it reads from is removed.
        engine::testing::Driver driver{root};
        EXPECT_EQ(engine::Resources::ListNames("Configs/Ant"), (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_EQ(engine::Resources::ListNames("Configs/Ant", true),
                  (std::vector<std::string>{"1", "2", "3", "4", "Extra/7"}));
        EXPECT_EQ(engine::Resources::LoadText("Configs/Ant/2"), "{}");
    }
    fs::remove_all(root);
}

TEST_F(ResourcesTest, AnOverrideStandsInForTheFileUntilCleared)
{
    engine::Resources::SetOverride("Configs/Ant/1001", R"({"level": 7})");
    engine::Resources::SetOverride("App/NotShipped", "only here");
    // Setting an override does not make a refused path acceptable; the Exists check below confirms
    // it.
    engine::Resources::SetOverride("../Outside", "refused");
    EXPECT_EQ((*engine::Resources::LoadJson("Configs/Ant/1001"))["level"], 7);
    EXPECT_TRUE(engine::Resources::Exists("App/NotShipped"));
    EXPECT_EQ(engine::Resources::TryLoadText("App/NotShipped"), "only here");
    EXPECT_FALSE(engine::Resources::FindFile("App/NotShipped").has_value()) << "no file stands behind it";
    EXPECT_FALSE(engine::Resources::Exists("../Outside")) << "an unsafe path stays refused";
    EXPECT_EQ(engine::Resources::LoadText("Configs/Ant/1002"), "{\"level\": 1002}\n") << "others read their files";
    engine::Resources::ClearOverrides();
    EXPECT_EQ(engine::Resources::LoadText("Configs/Ant/1001"), "{\"level\": 1001}\n");
    EXPECT_FALSE(engine::Resources::Exists("App/NotShipped"));
}

} // namespace

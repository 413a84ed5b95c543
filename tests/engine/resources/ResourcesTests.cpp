#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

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
    for (const char* path :
         {"Configs/Ant/9999", "../CMakeLists", "/etc/passwd", "Configs/../../x", "Configs\\Ant\\1001"}) {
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
    EXPECT_EQ(engine::Resources::ListNames("Configs/Ant", true),
              (std::vector<std::string>{"1001", "1002", "Extra/900"}));
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(engine::Resources::ListNames("Configs/None").empty());
    EXPECT_TRUE(capture.Contains("not found"));
}

TEST_F(ResourcesTest, AnOverrideStandsInForTheFileUntilCleared)
{
    engine::Resources::SetOverride("Configs/Ant/1001", R"({"level": 7})");
    engine::Resources::SetOverride("App/NotShipped", "only here");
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

// Whole levels played from taps and frame steps, as the view drives them.
#include "LevelHarness.h"

#include "ant_logic/level/LevelValidator.h"

#include <gtest/gtest.h>

#include <filesystem>

using Kind = ViewCommand::Type;
using testlevel::Level;

namespace {

// Taps every column that takes a tap, first to last, whenever a slot is free; steps otherwise.
bool PlayByTapping(Level& level, int maxFrames = 60 * 600)
{
    for (int frame = 0; frame < maxFrames && !level.Engine->IsLevelOver(); ++frame) {
        for (std::int32_t col = 0; col < level.Queue->ColumnCount() && !level.Engine->IsSlotsFull(); ++col) {
            level.Tap(col);
        }
        level.Step();
    }
    return level.Engine->IsLevelOver();
}

} // namespace

TEST(HeadlessPlay, TheFallbackLevelPlaysToItsWin)
{
    Level level(testlevel::Resource("Configs/Ant/1001.json"));
    ASSERT_TRUE(PlayByTapping(level));
    EXPECT_TRUE(level.Engine->IsLevelWon());
    EXPECT_EQ(level.Count(Kind::LevelWon), 1);
    EXPECT_EQ(level.Count(Kind::AntRecycle), 36);
    EXPECT_EQ(level.Count(Kind::PixelPickedUp), 36);
    EXPECT_EQ(level.Count(Kind::BoxDestroy), 4);
    EXPECT_EQ(level.Count(Kind::LevelDeadlock), 0);
    EXPECT_TRUE(level.Grid->IsAllCleared());
    // Won with no ant left: nothing moves any more.
    level.Step();
    EXPECT_TRUE(level.Last.empty());
}

// The ladder holds levels a careless player can lose (its curve wants them), so the player here taps
// every column in turn and, on a deadlock, takes the revive, as the game offers it, until the win.
TEST(HeadlessPlay, EveryShippedLevelPlaysToAWin)
{
    constexpr int MaxRevives = 20;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ANT_RESOURCES_DIR) + "/Configs/Ant")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const AntLevelConfig record = testlevel::Load(entry.path().string());
        const LevelValidationResult valid = LevelValidator::Validate(record);
        EXPECT_TRUE(valid.Ok) << entry.path() << ": " << valid.Reason.value_or("");
        Level level(record);
        EXPECT_TRUE(PlayByTapping(level)) << entry.path();
        for (int revives = 0; level.Engine->IsLevelDeadlocked() && revives < MaxRevives; ++revives) {
            std::vector<ViewCommand> out;
            level.Engine->GameRevive(out);
            EXPECT_TRUE(PlayByTapping(level)) << entry.path();
        }
        EXPECT_TRUE(level.Engine->IsLevelWon()) << entry.path();
        EXPECT_EQ(level.Count(Kind::LevelWon), 1) << entry.path();
    }
}

TEST(HeadlessPlay, AnEnclosedColourDeadlocksThenARevivePlaysOnToTheWin)
{
    Level level(testlevel::Fixture("enclosed_colour_deadlock.json"));
    ASSERT_TRUE(PlayByTapping(level));
    ASSERT_TRUE(level.Engine->IsLevelDeadlocked());
    EXPECT_EQ(level.Count(Kind::LevelDeadlock), 1);
    EXPECT_EQ(level.Count(Kind::AntEnterState), 0);

    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    ASSERT_FALSE(level.Engine->IsLevelOver());
    ASSERT_TRUE(PlayByTapping(level));
    EXPECT_TRUE(level.Engine->IsLevelWon());
    EXPECT_EQ(level.Count(Kind::LevelWon), 1);
    EXPECT_EQ(level.Count(Kind::LevelDeadlock), 1);
    EXPECT_TRUE(level.Grid->IsAllCleared());
}

// antgame as the game: a fresh data folder boots through the loading sequence into the first level,
// the next start goes home, and a scripted fake node plays a level to its win.
#include "tests/apps/antgame/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using antgame_test::RunCommand;

// Each test owns a temporary data folder that lasts for all its Game calls, so a later start sees
// what an earlier one saved. The destructor removes it even when an ASSERT ends the test early.
class AntGameBoot : public ::testing::Test {
protected:
    AntGameBoot()
    {
        char pattern[] = "/tmp/antgame-boot-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            dir = pattern;
        }
    }
    ~AntGameBoot() override { std::filesystem::remove_all(dir); }

    // Starts a new process each time. By default the error stream is dropped, so the output can be
    // compared whole; withLog merges it in for tests that search the log or an error message.
    std::string Game(const std::string& arguments, bool withLog = false)
    {
        return RunCommand(std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " + dir.string() +
                          " " + arguments + (withLog ? " 2>&1" : " 2>/dev/null"));
    }

    std::filesystem::path dir;
};

TEST_F(AntGameBoot, AFreshDataFolderLogsTheBootStepsInOrderAndEntersTheGameThenTheNextStartGoesHome)
{
    const std::string first = Game("--frames 400", true);
    const std::vector<std::string> lines = {
        "LoadRes:ThridManager Completed!",
        "LoadRes:InitDefaultPackage Completed!",
        "LoadRes:I18n.Init Completed!",
        "LoadRes:RemoteConfig.Init Completed!",
        "LoadRes:Data Init Completed!",
        "LoadRes:LoadConfigs Completed!",
        "LoadRes:UserData.LoadAllData Completed!",
        "LoadRes:HotUpdate Initialize!",
        "LoadRes:Activity Initialize!",
        "LoadRes:EnergyController Completed!",
        "state=Game scene=AntGameScene",
    };
    // The search resumes behind the previous match, so the steps must appear in this order, while
    // other log lines may stand between them.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = first.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
        at = found + line.size();
    }

    // Same folder, second start: the saved first login now leads to the home screen.
    EXPECT_EQ(Game("--frames 400"), "state=Home scene=HomeScene\n");
    const std::string prefs = Game("--dump-prefs");
    EXPECT_NE(prefs.find("Bramblo_FirstLogin\tint\t1\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Bramblo_version_code\tint\t"), std::string::npos) << prefs;
}

TEST_F(AntGameBoot, AScriptedFakeNodeWinsTheFirstLevel)
{
    // The script is a list of action@frame entries. The win at frame 90 leaves 210 frames for the
    // result to be saved before the process ends.
    EXPECT_EQ(Game("--frames 300 --fake-node start@30,win@90"), "state=Game scene=AntGameScene\n");
    const std::string prefs = Game("--dump-prefs");
    EXPECT_NE(prefs.find("Bramblo_PassedLevel\tint\t1\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Bramblo_LevelFailedTimes\tint\t0\n"), std::string::npos) << prefs;
}

TEST_F(AntGameBoot, ATapOnTheHomeScreensPlayButtonEntersTheLevel)
{
    // Uses up the first start, which skips the home screen. Without the tap, the next start would
    // end in state Home.
    ASSERT_EQ(Game("--frames 120"), "state=Game scene=AntGameScene\n");
    EXPECT_EQ(Game("--frames 300 --tap UIManager/UIRootCanvas/Root/MainUI_FixedPage/Level/ButPlay@200"),
              "state=Game scene=AntGameScene\n");
}

TEST_F(AntGameBoot, ABadScriptIsRefused)
{
    EXPECT_NE(Game("--fake-node jump@3", true).find("--fake-node: no action \"jump\""), std::string::npos);
    // Frame 0 is not accepted as a time for a tap.
    EXPECT_NE(Game("--tap Canvas@0", true).find("--tap takes PATH@FRAME"), std::string::npos);
}

} // namespace

// antgame as a tool a tester drives: tap scripts that play levels through the executable, the object
// tree it prints to script them, what it says about taps that land elsewhere, and what it refuses.
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int code = -1;
    std::string out; // standard output, or both streams when asked
};

Ran RunShell(const std::string& command)
{
    Ran run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kBox = "AntGameNode/BoxArea/GridAntBox/AntBox";

class AntGameTaps : public ::testing::Test {
protected:
    AntGameTaps()
    {
        char pattern[] = "/tmp/antgame-taps-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            root = pattern;
        }
    }
    ~AntGameTaps() override { fs::remove_all(root); }

    // A fresh data folder, its store holding the given ints (the level reached, say).
    fs::path DataFolder(const std::string& name, const std::vector<std::pair<std::string, int>>& prefs = {})
    {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        if (!prefs.empty()) {
            EXPECT_TRUE(engine::PlayerPrefs::Open(dir / engine::PlayerPrefs::kFileName));
            for (const auto& [key, value] : prefs) {
                engine::PlayerPrefs::SetInt(key, value);
            }
            engine::PlayerPrefs::Close();
        }
        return dir;
    }

    Ran Game(const fs::path& data, const std::string& arguments, bool withLog = true)
    {
        return RunShell(std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " + data.string() +
                        " " + arguments + (withLog ? " 2>&1" : " 2>/dev/null"));
    }

    std::string Prefs(const fs::path& data) { return Game(data, "--dump-prefs", false).out; }

    fs::path root;
};

std::string Taps(const std::vector<std::string>& taps)
{
    std::string arguments;
    for (const std::string& tap : taps) {
        arguments += " --tap '" + tap + "'";
    }
    return arguments;
}

// The first level's five boxes sent while none has emptied yet, so every box keeps its place among its
// siblings: a player's quick taps, by path.
const std::vector<std::string> kLevelOneWin = {
    std::string(kBox) + "@130",   std::string(kBox) + "#2@145", std::string(kBox) + "#3@160",
    std::string(kBox) + "#4@175", std::string(kBox) + "#5@190",
};

// Level 8 from a profile that passed level 7: five cream boxes sent while the orange round them still
// stands fill the slot bar, the level deadlocks, the revive by advert takes the three oldest away, and
// the rest is sent outside in: the oranges, the whites, then what is left. Every box is named by its
// place among its siblings in the frame of its tap (boxes that emptied are gone from the list).
std::vector<std::string> LevelEightLossReviveWin()
{
    std::vector<std::string> taps;
    for (const char* tap : {"@130",    "#8@140",  "#9@150",  "#10@160", "#11@170", "@400",    "@520",
                            "#13@640", "@760",    "@880",    "#9@1000", "@1120",   "#8@1240", "#9@1360",
                            "#2@1480", "#3@1600", "#2@1720", "#2@1840", "#3@1960", "#3@2080", "@2200"}) {
        taps.push_back(std::string(kBox) + tap);
    }
    taps.push_back("UIManager/UIRootCanvas/Root/GameLosePanel/Frame/layout/BotButtons/Button1@300");
    return taps;
}

TEST_F(AntGameTaps, ATapScriptPlaysALevelThroughTheExecutable)
{
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, int>> prefs;
        std::vector<std::string> taps;
        int frames;
        std::vector<std::string> logInOrder;
        std::vector<std::string> prefsAfter;
    };
    const std::vector<Row> rows = {
        {"level 1 to a win", {}, kLevelOneWin, 900, {"[Ant] LEVEL WON"}, {"Bramblo_PassedLevel\tint\t1\n"}},
        {"level 8 to a loss, a revive and a win",
         {{"Bramblo_PassedLevel", 7}},
         LevelEightLossReviveWin(),
         2600,
         {"[Ant] LEVEL DEADLOCK", "[Ant] LEVEL WON"},
         {"Bramblo_LevelFailedTimes\tint\t0\n", "Bramblo_PassedLevel\tint\t8\n"}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const fs::path data = DataFolder("row" + std::to_string(i), row.prefs);
        const Ran run = Game(data, "--frames " + std::to_string(row.frames) + Taps(row.taps));
        EXPECT_EQ(run.code, 0) << run.out;
        std::size_t at = 0;
        for (const std::string& line : row.logInOrder) {
            const std::size_t found = run.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << run.out;
            at = found + line.size();
        }
        EXPECT_EQ(run.out.find("antgame: --tap:"), std::string::npos) << "every tap lands where it aims";
        const std::string prefs = Prefs(data);
        for (const std::string& entry : row.prefsAfter) {
            EXPECT_NE(prefs.find(entry), std::string::npos) << entry << prefs;
        }
    }
}

TEST_F(AntGameTaps, TheSameScriptDrawsTheSameFramesOnEveryRun)
{
    std::vector<std::string> frames;
    for (const char* name : {"first", "second"}) {
        const fs::path data = DataFolder(name);
        const fs::path png = root / (std::string(name) + ".png");
        const Ran run = Game(data, "--frames 200 --png 170:" + png.string() + Taps(kLevelOneWin), false);
        ASSERT_EQ(run.code, 0);
        frames.push_back(ReadFile(png));
        ASSERT_GT(frames.back().size(), 1000u);
    }
    EXPECT_TRUE(frames[0] == frames[1]) << "the two runs drew different frames";
}

TEST_F(AntGameTaps, TheTreeNamesWhatCanBeTappedAndATapThatLandsElsewhereSaysOnWhat)
{
    const fs::path data = DataFolder("tree");
    // The first-level guide's mask covers the HUD: a tap on the settings button lands on the mask. A
    // pixel tap on column 1's head box (x 413, y 967 of the PNG) sends it to a slot.
    const Ran run = Game(data, "--frames 140 --dump-tree 125" +
                                   Taps({"UIManager/UIRootCanvas/Root/GameUIPanel/Trans_top/btn_setting@126",
                                         "413,967@130", "AntGameNode/BoxArea/GridAntBox/AntBox#9@131"}));
    EXPECT_EQ(run.code, 0);
    for (const std::string& line : {
             std::string("tree of frame 125:\n"),
             std::string("UIManager/UIRootCanvas/Root/GameUIPanel/Trans_top/btn_setting\t15,45 90x90\n"),
             std::string(kBox) + "\t270,937 73x61\n",
             std::string(kBox) + "#5\t377,1096 73x61\n",
             std::string("antgame: --tap: Tap on \"UIManager/UIRootCanvas/Root/GameUIPanel/Trans_top/btn_setting\" "
                         "landed on \"UIManager/UIRootCanvas/Root/GameUIPanel/AntFirstGuideMask/GuideHole\" in frame "
                         "126"),
             std::string("antgame: --tap 413,967 in frame 130 lands on \"UIManager/UIRootCanvas/Root/GameUIPanel/"
                         "AntFirstGuideMask/GuideHole\" and, behind it, on \"") +
                 kBox + "#3\"",
             std::string("antgame: --tap: no object on screen at \"" + std::string(kBox) + "#9\" in frame 131"),
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
}

TEST_F(AntGameTaps, TheTerminalShowsTheLogWithoutMarkupAndTheLogFileKeepsIt)
{
    const fs::path data = DataFolder("log");
    const fs::path log = root / "game.log";
    const Ran run = Game(data, "--frames 20 --log " + log.string());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("<color="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("HttpService: "), std::string::npos) << run.out;
    EXPECT_NE(ReadFile(log).find("<color=#00FFFF> ["), std::string::npos);
}

TEST_F(AntGameTaps, WithoutResourcesTheGameStopsAndSaysWhy)
{
    const fs::path data = DataFolder("none");
    const fs::path empty = root / "empty";
    fs::create_directories(empty);
    struct Row {
        std::string resources;
        std::string says;
    };
    for (const Row& row : std::vector<Row>{
             {(root / "missing").string(), "antgame: no resources folder at \"" + (root / "missing").string() + "\""},
             {empty.string(), "antgame: \"" + empty.string() + "\" holds no game resources"},
         }) {
        const Ran run = RunShell(std::string(ANTGAME_EXE) + " --resources " + row.resources + " --data " +
                                 data.string() + " --frames 5 2>&1");
        EXPECT_EQ(run.code, 2) << row.resources;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("state="), std::string::npos) << run.out;
    }
    // A run from a folder without resources finds none there either.
    const Ran elsewhere =
        RunShell("cd " + empty.string() + " && " + ANTGAME_EXE + " --data " + data.string() + " --frames 5 2>&1");
    EXPECT_EQ(elsewhere.code, 2);
    EXPECT_NE(elsewhere.out.find("no resources folder at \"resources\""), std::string::npos) << elsewhere.out;
    // Reading the store needs no resources.
    const Ran prefs = RunShell(std::string(ANTGAME_EXE) + " --resources " + (root / "missing").string() + " --data " +
                               data.string() + " --dump-prefs 2>/dev/null");
    EXPECT_EQ(prefs.code, 0);
}

} // namespace

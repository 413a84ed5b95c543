// The screen walk over every screen and dialog of the game, one test per language and size: antgame
// --walk-screens opens them all, writes their pictures and fails on a finding its table does not list
// (or a listed one that no longer occurs). The findings it prints name the screen, the check and what
// was found.

#include "tests/apps/antgame/RunCommand.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct WalkCase {
    const char* configuration; // as --walk-config takes it
    const char* folder;        // the folder its pictures go to
    int width;
    int height;
};

std::string Read(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

class ScreenWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ScreenWalk, EveryScreenReadsAndShowsWhatItShould)
{
    const WalkCase& walk = GetParam();
    // Under the build folder (the test's working folder), so that two checkouts' walks never share one.
    const std::filesystem::path folder = std::filesystem::current_path() / "walk-test" / walk.folder;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path report = folder / "report.txt";
    const std::string command = std::string("\"") + ANTGAME_EXE + "\" --walk-screens \"" + (folder / "png").string() +
                                "\" --walk-config " + walk.configuration + " --resources \"" + ANT_RESOURCES_DIR +
                                "\" > \"" + report.string() + "\" 2> \"" + (folder / "log.txt").string() + "\"";
    const int status = std::system(command.c_str());
    const std::string findings = Read(report);
    EXPECT_EQ(status, 0) << findings;
    EXPECT_NE(findings.find("walk: 1 configuration(s)"), std::string::npos) << findings;

    // Its pictures: the level, home and a dialog, at the configuration's size.
    for (const char* screen : {"01_Level.png", "14_Home.png", "18_Settings.png"}) {
        SCOPED_TRACE(screen);
        std::ifstream file(folder / "png" / walk.folder / screen, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine::Texture2D picture(0, 0);
        ASSERT_TRUE(picture.LoadImage(bytes));
        EXPECT_EQ(picture.Width(), walk.width);
        EXPECT_EQ(picture.Height(), walk.height);
    }
    if (!HasFailure()) {
        std::filesystem::remove_all(folder);
    }
}

// The timed walk draws each screen's frames from its opening on and prints a row per screen walked:
// its frames (the opening's, the settling's and the ones asked for), their mean and worst times.
TEST(ScreenWalkFrameTimes, PrintsARowPerScreenWithItsFrames)
{
    const std::string command =
        std::string("\"") + ANTGAME_EXE +
        "\" --walk-frame-times 3 --walk-config en:360x640 --walk-only Level --walk-only Settings "
        "--threads 2 --resources \"" +
        ANT_RESOURCES_DIR + "\" 2>/dev/null; echo \"exit=$?\"";
    const std::string out = antgame_test::RunCommand(command);
    EXPECT_NE(out.find("frame times en_360x640 on 2 thread(s), budget 16.7 ms"), std::string::npos) << out;
    EXPECT_NE(out.find("frame times en_360x640: 2 screen(s)"), std::string::npos) << out;
    EXPECT_NE(out.find("MB of decoded pictures resident"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
    for (const char* screen : {"Level", "Settings"}) {
        SCOPED_TRACE(screen);
        std::istringstream lines(out);
        std::string line;
        bool found = false;
        while (std::getline(lines, line)) {
            std::istringstream row(line);
            std::string name;
            int frames = 0;
            double mean = 0.0;
            double worst = 0.0;
            if (row >> name >> frames >> mean >> worst && name == screen) {
                found = true;
                // Opening and settling take the better part of a second, then the three asked for.
                EXPECT_GT(frames, 30);
                EXPECT_GT(mean, 0.0);
                EXPECT_GE(worst, mean);
                // Then the worst's frame, the frames over, the drawing's mean and worst, the most spent on
                // pictures in a frame and the game thread's processor time in its busiest frame.
                int worstAt = 0;
                int over = 0;
                double drawMean = 0.0;
                double drawWorst = 0.0;
                double pictures = -1.0;
                double cpu = -1.0;
                ASSERT_TRUE(row >> worstAt >> over >> drawMean >> drawWorst >> pictures >> cpu) << line;
                EXPECT_GE(worstAt, 1);
                EXPECT_LE(worstAt, frames);
                EXPECT_GE(pictures, 0.0);
                EXPECT_GT(cpu, 0.0);
            }
        }
        EXPECT_TRUE(found) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguagesAndSizes, ScreenWalk,
                         ::testing::Values(WalkCase{"en:720x1280", "en_720x1280", 720, 1280},
                                           WalkCase{"de:720x1280", "de_720x1280", 720, 1280},
                                           WalkCase{"es:720x1280", "es_720x1280", 720, 1280},
                                           WalkCase{"fr:720x1280", "fr_720x1280", 720, 1280},
                                           WalkCase{"in:720x1280", "in_720x1280", 720, 1280},
                                           WalkCase{"jp:720x1280", "jp_720x1280", 720, 1280},
                                           WalkCase{"kr:720x1280", "kr_720x1280", 720, 1280},
                                           WalkCase{"pt:720x1280", "pt_720x1280", 720, 1280},
                                           WalkCase{"ru:720x1280", "ru_720x1280", 720, 1280},
                                           WalkCase{"en:720x1560", "en_720x1560", 720, 1560},
                                           WalkCase{"en:1080x1920", "en_1080x1920", 1080, 1920}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.folder); });

} // namespace

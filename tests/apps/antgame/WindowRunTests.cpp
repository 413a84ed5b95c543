/*
 * Runs the game executable in its windowed mode through the shell and judges it from outside, by
 * its exit code, its output and the PNG files it writes. The fixture owns a scratch folder that
 * holds the game's data, the captured output and the pictures; Run fills it and Slurp reads the
 * results back. The folder is emptied before a test and removed after it, so the files have to be
 * read inside the test body.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class AntgameWindow : public ::testing::Test {
protected:
    AntgameWindow()
    {
        // folder is declared last, yet it is ready here: member initialisers run before the
        // constructor's body. Leftovers of a run that was cut short are cleared first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AntgameWindow() override { std::filesystem::remove_all(folder); }

    // Runs antgame with the arguments under SDL's offscreen video driver; its exit code.
    int Run(const std::string& arguments, const std::string& output)
    {
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen \"") + ANTGAME_EXE + "\" " + arguments +
                                    " --resources \"" + ANT_RESOURCES_DIR + "\" --data \"" +
                                    (folder / "data").string() + "\" > \"" + (folder / output).string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be unpacked; -1
        // stands for a run that did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // One folder a test: ctest runs them side by side.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string("antgame-window-test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(AntgameWindow, TheDemoPlaysItsFramesWithoutADisplayAndLogsTheirTimes)
{
    ASSERT_EQ(Run("--window --scene ScrollLoopDemo --frames 120 --size 180x320", "run.txt"), 0)
        << Slurp(folder / "run.txt");
    const std::string log = Slurp(folder / "run.txt");
    EXPECT_NE(log.find("Window: 120 frames (120 drawn on "), std::string::npos) << log;
    EXPECT_NE(log.find("mean tick "), std::string::npos) << log;
    EXPECT_NE(log.find(" ms, present "), std::string::npos) << log;
}

TEST_F(AntgameWindow, PngFramesOfAWindowedRunAreThoseOfAHeadlessOne)
{
    // Ends in "3:" so that each run can append its own quoted file path to the --png option.
    const std::string frame = " --scene ScrollLoopDemo --size 120x200 --frames 3 --png 3:";
    ASSERT_EQ(
        Run("--window --fixed-step --threads 3" + frame + "\"" + (folder / "window.png").string() + "\"", "window.txt"),
        0)
        << Slurp(folder / "window.txt");
    ASSERT_EQ(Run(frame + "\"" + (folder / "headless.png").string() + "\"", "headless.txt"), 0)
        << Slurp(folder / "headless.txt");
    const std::string windowed = Slurp(folder / "window.png");
    // Slurp gives an empty string for a file that cannot be opened, so two missing pictures would
    // compare equal without this check.
    EXPECT_FALSE(windowed.empty());
    EXPECT_EQ(windowed, Slurp(folder / "headless.png"));
}

TEST_F(AntgameWindow, BadWindowOptionsAreRefused)
{
    for (const char* arguments : {"--window --scale 0", "--window --scale big", "--threads 0", "--threads 65"}) {
        EXPECT_EQ(Run(arguments, "bad.txt"), 2) << arguments;
    }
}

} // namespace

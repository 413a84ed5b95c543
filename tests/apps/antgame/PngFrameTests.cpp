/*
 * Draws one scene twice, once by running the program as a separate process that saves a PNG and
 * once in this process through the test driver, and compares the two pictures pixel by pixel. Both
 * sides must use the same resources, the same 180x320 size and the same number of frames, or the
 * comparison means nothing. The scratch folder is cleared before the run and removed after it.
 */
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The program's --png writes the picture of the frame asked for: the same one a test draws after as
// many frames of the same scene.
TEST(AntgamePng, TheDemoScenesThirdFrameIsTheFrameATestDraws)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "antgame-png-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path png = folder / "demo.png";
    const std::string command = std::string("\"") + ANTGAME_EXE +
                                "\" --scene ScrollLoopDemo --frames 3 --png \"3:" + png.string() +
                                "\" --size 180x320 --resources \"" + ANT_RESOURCES_DIR + "\" --data \"" +
                                (folder / "data").string() + "\" > \"" + (folder / "out.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::Texture2D written(0, 0);
    ASSERT_TRUE(written.LoadImage(bytes));
    ASSERT_EQ(written.Width(), 180);
    ASSERT_EQ(written.Height(), 320);

    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    // The scene's components must be registered before LoadScene creates them.
    RegisterGameComponents();
    driver.SetScreenSize(180, 320);
    ASSERT_TRUE(driver.LoadScene("ScrollLoopDemo")); // the load completes in frame 1
    // Frame 1 was spent on loading, so two more steps reach frame 3, the one requested from --png.
    driver.Step(2);
    const engine::Frame frame = driver.Render();
    int differing = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 180; ++x) {
            differing += engine::Color32(written.GetPixel(x, y)) == frame.At(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // Two blank pictures would also be equal, so these bounds demand some black, but less than
    // 43200 of the 57600 pixels.
    EXPECT_GT(frame.Count(engine::Color32{0, 0, 0, 255}), 0) << "the screen's black shows around the lists";
    EXPECT_LT(frame.Count(engine::Color32{0, 0, 0, 255}), 180 * 320 * 3 / 4) << "and the lists cover much of it";
    std::filesystem::remove_all(folder);
}

} // namespace

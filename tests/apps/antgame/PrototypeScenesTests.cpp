// antgame --scene on the tile-flip prototype scenes: each loads on its own, runs its frames without a
// warning, lists its roots in the object tree (those that draw with a place on the screen) and draws its
// help panel over the camera's background.
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace prototype_scenes_test {

namespace fs = std::filesystem;

struct Ran {
    int code = -1;
    std::string out; // both streams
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

class AntGamePrototypeScenes : public ::testing::Test {
protected:
    AntGamePrototypeScenes()
    {
        char pattern[] = "/tmp/antgame-prototypes-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            root = pattern;
        }
    }
    ~AntGamePrototypeScenes() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(AntGamePrototypeScenes, EachSceneLoadsRunsAndShowsItsRootsAndPanel)
{
    struct Case {
        const char* scene;
        std::vector<const char*> roots; // in the tree, with no screen place (no renderer)
        std::vector<const char*> drawn; // in the tree, with a place on the screen
    };
    const Case cases[] = {
        // Its script makes the hexagon when the scene starts.
        {"HexagonRotationTest", {"Main Camera", "HexagonRotationTest"}, {"TestHexagon"}},
        {"HexagonAxisTest", {"Main Camera", "Hexagon"}, {}},
        {"HexagonRotateAroundTest", {"Main Camera", "Hexagon"}, {}},
        {"Object3DRotationTest", {"Main Camera"}, {"Cube", "AxisCube", "SpiralCube"}},
        {"SimpleRotationTest", {"Main Camera"}, {"AxisCube", "AroundCube"}},
    };
    constexpr int kFrames = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const fs::path data = root / c.scene;
        const fs::path png = root / (std::string(c.scene) + ".png");
        const Ran run =
            RunShell(std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " + data.string() +
                     " --scene " + c.scene + " --frames " + std::to_string(kFrames) + " --dump-tree " +
                     std::to_string(kFrames) + " --png " + std::to_string(kFrames) + ":" + png.string() + " 2>&1");
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find("antgame: " + std::to_string(kFrames) + " frame(s)"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("[Warning]"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("[Error]"), std::string::npos) << run.out;

        const std::size_t tree = run.out.find("tree of frame " + std::to_string(kFrames) + ":\n");
        ASSERT_NE(tree, std::string::npos) << run.out;
        const std::string listed = run.out.substr(tree);
        for (const char* name : c.roots) {
            EXPECT_NE(listed.find("\n" + std::string(name) + "\t"), std::string::npos) << name << "\n" << listed;
        }
        for (const char* name : c.drawn) {
            const std::size_t line = listed.find("\n" + std::string(name) + "\t");
            ASSERT_NE(line, std::string::npos) << name << "\n" << listed;
            const std::size_t place = line + std::string(name).size() + 2;
            EXPECT_NE(listed.substr(place, 1), "-") << name << " has no place on the screen\n" << listed;
        }

        // The help panel stands in the top left corner, darker than the camera's background (the
        // texture's row 0 is the picture's bottom).
        std::ifstream file(png, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine::Texture2D written(0, 0);
        ASSERT_TRUE(written.LoadImage(bytes));
        ASSERT_EQ(written.Width(), 720);
        ASSERT_EQ(written.Height(), 1280);
        const engine::Color32 panel(written.GetPixel(15, 1280 - 16));
        const engine::Color32 background(written.GetPixel(715, 4));
        EXPECT_NE(panel, background);
        EXPECT_LT(static_cast<int>(panel.r) + panel.g + panel.b,
                  static_cast<int>(background.r) + background.g + background.b);
    }
}

} // namespace prototype_scenes_test

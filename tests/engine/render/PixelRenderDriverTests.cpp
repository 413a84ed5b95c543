// The frames the pixel driver hands out: the picture of each asked frame, and while a scene load is
// pending (the old scene's screens closed, the new scene not yet built) the last picture, as a device's
// screen keeps it, not an empty black frame.

#include "RenderScene.h"

#include "engine/core/Application.h"
#include "engine/render/PixelRenderDriver.h"

#include <map>

namespace rendertest {
namespace {

using PixelDriver = RenderScene;

TEST_F(PixelDriver, AFrameWaitingForASceneLoadShowsTheLastPicture)
{
    driver.App().RegisterScene(
        "Next", [this] { MakeCamera("Green", 0, engine::CameraClearFlags::SolidColor, Color::Green()); });
    engine::Camera& blue = MakeCamera("Blue", 0, engine::CameraClearFlags::SolidColor, Color::Blue());
    MakeSquare("Red", {0, 0, 0}, 2, Color::Red());
    std::map<int, engine::Frame> frames;
    engine::AttachRenderDriver(driver.App(), std::make_shared<engine::PixelRenderDriver>(
                                                 std::set<int>{1, 3, 4}, [&frames](int n, const engine::Frame& frame) {
                                                     frames.emplace(n, frame);
                                                 }));
    driver.Step(2);
    // Frame 3 closes what it shows and asks for the next scene, which comes at the start of frame 4.
    engine::GameObject* red = engine::GameObject::FindActive("Red");
    ASSERT_NE(red, nullptr);
    bool pendingWhileDrawn = false;
    bool once = true;
    const engine::FrameHookHandle hook = driver.App().AddFrameHook(engine::FramePhase::Update, [&](float) {
        if (!once) {
            return;
        }
        once = false;
        engine::Destroy(blue.GetGameObject());
        engine::Destroy(*red);
        driver.App().LoadScene("Next");
        pendingWhileDrawn = driver.App().SceneLoadPending();
    });
    driver.Step(2);
    driver.App().RemoveFrameHook(hook);
    EXPECT_TRUE(pendingWhileDrawn);
    EXPECT_FALSE(driver.App().SceneLoadPending());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(Same(frames[1].At(60, 40), kRed));
    EXPECT_TRUE(Same(frames[1].At(5, 5), kBlue));
    EXPECT_TRUE(Same(frames[3].At(60, 40), kRed)) << "the last picture, not a black frame";
    EXPECT_TRUE(Same(frames[3].At(5, 5), kBlue));
    EXPECT_TRUE(Same(frames[4].At(60, 40), kGreen)) << "the next scene";
}

} // namespace
} // namespace rendertest

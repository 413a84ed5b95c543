/*
 * Checks how the UI adapts to the real screen, and a camera blur, against hand-computed numbers.
 * The adapter tests give the driver a safe area or a screen size and read back bar heights and
 * ratios. The blur tests render a small scene of one white square on black while a recorder lists
 * the blits, so both the order of the draws and their effect on the image can be compared with a
 * plain render.
 */
#include "shell/GameState.h"
#include "shell/ui/adapters/AppConst.h"
#include "shell/ui/adapters/BlurProjectorClip.h"
#include "shell/ui/adapters/UIBottomAdapter.h"
#include "shell/ui/adapters/UITopAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frame.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScreenAdapters : public ::testing::Test {
protected:
    // The game's components are registered before a test creates objects that use them.
    ScreenAdapters() : driver(ANT_RESOURCES_DIR) { RegisterGameComponents(); }
    engine::testing::Driver driver;
};

// Half the strip above the safe area is added to the bar. A safe area ending at 1192 of 1280
// leaves 88, so a bar of 100 becomes 144. The last row starts 60 above the bottom but still
// reaches 1280, so nothing is added.
TEST_F(ScreenAdapters, TheTopBarGrowsByHalfTheTopInset)
{
    struct Row {
        const char* name;
        engine::Rect safeArea;
        float height;
    };
    const Row rows[] = {
        {"no notch", engine::Rect(0, 0, 720, 1280), 100.0f},
        {"safe area ending 88 px below the top", engine::Rect(0, 0, 720, 1192), 144.0f},
        {"bottom inset only", engine::Rect(0, 60, 720, 1220), 100.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        driver.SetSafeArea(row.safeArea);
        engine::RectTransform& bar = engine::RectTransform::CreateObject("TopBar");
        bar.SetSizeDelta({720, 100});
        bar.GetGameObject().AddComponent<UITopAdapter>();
        auto& bottom = engine::RectTransform::CreateObject("BottomBar");
        bottom.SetSizeDelta({720, 100});
        // The logic is called directly, so the unchanged height shows that the call itself does
        // nothing, and not merely that it was never reached.
        bottom.GetGameObject().AddComponent<UIBottomAdapter>().DoAdapterLogic();
        driver.Step(2);
        EXPECT_FLOAT_EQ(bar.SizeDelta().y, row.height);
        EXPECT_FLOAT_EQ(bar.SizeDelta().x, 720.0f) << "the width stays";
        EXPECT_FLOAT_EQ(bottom.SizeDelta().y, 100.0f) << "the bottom adapter does nothing";
        // Both bars go before the next row, which sets another safe area and builds its own pair.
        engine::Destroy(bar.GetGameObject());
        engine::Destroy(bottom.GetGameObject());
        driver.Step(1);
    }
}

TEST_F(ScreenAdapters, ScreenConstantsFollowTheRealScreen)
{
    // 1080 x 1920 has the design's shape, only larger: the width ratio is 1080 / 720 = 1.5 while
    // the scale factor stays 1.
    driver.SetScreenSize(1080, 1920);
    EXPECT_EQ(AppConst::DesignWidth, 720);
    EXPECT_EQ(AppConst::DesignHeight, 1280);
    EXPECT_FLOAT_EQ(AppConst::AspectRatio(), 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(AppConst::DesignRatio(), 0.5625f);
    EXPECT_FLOAT_EQ(AppConst::WidthRatio(), 1.5f);
    EXPECT_FLOAT_EQ(AppConst::ScaleFactor(), 1.0f);
    // A taller shape at the design width. The scale factor drops to 1280 / 1560, about 0.82, which
    // equals the screen's ratio over the design's, 0.4615 / 0.5625.
    driver.SetScreenSize(720, 1560);
    EXPECT_FLOAT_EQ(AppConst::ScaleFactor(), 1280.0f / 1560.0f);
}

class BlurClip : public ScreenAdapters {
protected:
    // Builds a scene with known pixels. An orthographic size of 5 shows 10 units over 40 pixels,
    // so 4 pixels per unit; the sprite is 4 / 4 = 1 unit wide, scaled by 4, and covers 16 x 16
    // pixels in the middle. Width and height differ so that horizontal and vertical blur offsets
    // cannot be confused.
    BlurClip()
    {
        driver.SetScreenSize(60, 40);
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        camera.SetBackgroundColor(engine::Color::Black());
        blur = &cameraObject.AddComponent<BlurProjectorClip>();
        auto texture = std::make_shared<engine::Texture2D>(4, 4, "BlurWhite");
        texture->Fill(engine::Color::White());
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "BlurWhite";
        sprite->texture = texture;
        sprite->rect = engine::Rect(0, 0, 4, 4);
        sprite->pixelsPerUnit = 4.0f;
        engine::Sprites::Register(sprite);
        engine::GameObject& square = engine::GameObject::Create("Square");
        square.GetTransform().SetLocalScale({4, 4, 1});
        square.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
        driver.Step(1);
    }
    BlurProjectorClip* blur = nullptr;
};

TEST_F(BlurClip, EachPassDrawsAcrossThenDownAndTheSourceIsCopiedOut)
{
    // Rendered before a shader is set, so it shows the sharp image to compare with.
    const engine::Frame plain = driver.Render();
    blur->SetImgShader(engine::Shader::Find("Custom/Blur"));
    blur->BlurAmount = 2;
    // Created after the plain render, so its records belong to the blurred frame alone.
    engine::Graphics::BlitRecorder recorder;
    const engine::Frame blurred = driver.Render();
    const auto& passes = recorder.Records();
    ASSERT_EQ(passes.size(), 5u) << "2 passes of 2 draws, then the copy";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(passes[i].shader, "Custom/Blur");
        // Even draws move across, odd ones down, by 2 pixels as a fraction of the screen: 2 / 60
        // in x, then 2 / 40 in y. The step is the same in both passes.
        const engine::Vector4 offset = passes[i].vectors.at("_Offset");
        EXPECT_FLOAT_EQ(offset.x, i % 2 == 0 ? 2.0f / 60.0f : 0.0f);
        EXPECT_FLOAT_EQ(offset.y, i % 2 == 0 ? 0.0f : 2.0f / 40.0f);
    }
    // Two textures take turns: the first draw goes from the source to the other one, the second
    // comes back. After each pair the result is in the source again, which is why the final copy
    // reads from there.
    EXPECT_EQ(passes[0].source, static_cast<const engine::Texture*>(passes[1].destination))
        << "the vertical draw goes back into the source";
    EXPECT_EQ(passes[1].source, static_cast<const engine::Texture*>(passes[0].destination));
    EXPECT_TRUE(passes[4].shader.empty());
    EXPECT_EQ(passes[4].source, passes[0].source);
    // Blurring mixes white with black along the square's edge, so fewer pixels stay pure white.
    EXPECT_LT(blurred.Count(engine::Color32{255, 255, 255, 255}), plain.Count(engine::Color32{255, 255, 255, 255}));
}

// Each row removes one of the two conditions and keeps the other, so either one alone must switch
// the blur off. The image still has to reach the screen through a single copy.
TEST_F(BlurClip, NoPassesOrNoShaderPassTheImageThrough)
{
    const engine::Frame plain = driver.Render();
    struct Row {
        const char* name;
        bool shader;
        int amount;
    };
    for (const Row row : {Row{"no passes", true, 0}, Row{"no shader", false, 3}}) {
        SCOPED_TRACE(row.name);
        // Both settings are written for each row, since the component is shared and would
        // otherwise keep those of the row before.
        blur->SetImgShader(row.shader ? engine::Shader::Find("Custom/Blur") : nullptr);
        blur->BlurAmount = row.amount;
        engine::Graphics::BlitRecorder recorder;
        const engine::Frame frame = driver.Render();
        ASSERT_EQ(recorder.Records().size(), 1u) << "only the copy";
        EXPECT_EQ(frame.Count(engine::Color32{255, 255, 255, 255}), plain.Count(engine::Color32{255, 255, 255, 255}));
    }
}

} // namespace

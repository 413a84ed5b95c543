/*
 * Covers what happens to a picture around the camera's drawing: the blits an image effect makes,
 * the pool of temporary render textures and the capture of the screen to a JPEG. Blits are
 * observed through a recorder that listens for as long as it is in scope, so where it is declared
 * decides what it hears. The expected sizes and offsets come from the fixture's 120 x 80 screen.
 */
#include "RenderScene.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"

#include <stb_image.h>

#include <filesystem>
#include <memory>

namespace rendertest {
namespace {

class PostProcess : public RenderScene {};

TEST_F(PostProcess, EveryBlitIsRecordedWithItsShaderVectorsAndTarget)
{
    engine::Camera& camera = MakeCamera("Main", 0);
    camera.GetGameObject().AddComponent<BlurEffect>();
    MakeSquare("Square", {0, 0, 0}, 4, Color::White());
    driver.Step(1);
    // Created after the step and just before Render, so the two records are the blur's passes in
    // this one frame.
    engine::Graphics::BlitRecorder recorder;
    Render();
    const auto& records = recorder.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].shader, "Custom/Blur");
    // Each pass shifts by two pixels along one axis, as a fraction of the size: 2 / 120 across in
    // the first, 2 / 80 = 0.025 down the height in the second.
    EXPECT_FLOAT_EQ(records[0].vectors.at("_Offset").x, 2.0f / 120.0f);
    EXPECT_FLOAT_EQ(records[0].vectors.at("_Offset").y, 0.0f);
    EXPECT_FLOAT_EQ(records[1].vectors.at("_Offset").y, 2.0f / 80.0f);
    EXPECT_EQ(records[1].source, static_cast<const engine::Texture*>(records[0].destination))
        << "the second pass reads the first's target";
    EXPECT_EQ(records[0].width, 120);

    {
        // While this recorder lives it takes the blits instead of the outer one. The braces end it
        // before the outer count is read again.
        engine::Graphics::BlitRecorder inner;
        engine::RenderTexture a(8, 8);
        engine::RenderTexture b(8, 8);
        engine::Graphics::Blit(a, &b);
        ASSERT_EQ(inner.Records().size(), 1u);
        EXPECT_TRUE(inner.Records()[0].shader.empty()) << "a copy has no shader";
        EXPECT_EQ(inner.Records()[0].destination, &b);
    }
    EXPECT_EQ(recorder.Records().size(), 2u) << "only the innermost recorder hears a blit";
}

TEST_F(PostProcess, TemporariesAreTakenBySizeAndFilter)
{
    auto point = engine::RenderTexture::GetTemporary(16, 8, 0, engine::FilterMode::Point);
    EXPECT_FALSE(point->Bilinear());
    EXPECT_EQ(point->Width(), 16);
    engine::RenderTexture::ReleaseTemporary(point);
    auto again = engine::RenderTexture::GetTemporary(16, 8, 0, engine::FilterMode::Bilinear);
    // The released handle is kept only to compare it: the same texture comes back, and its filter
    // must be set anew on each request.
    EXPECT_EQ(again, point) << "a released temporary of the size is reused";
    EXPECT_TRUE(again->Bilinear()) << "with the filter it is asked for";
    // One pixel taller, and the first is still taken, so the pool has to hand out a different
    // texture.
    auto other = engine::RenderTexture::GetTemporary(16, 9, 0, engine::FilterMode::Bilinear);
    EXPECT_NE(other, again);
    engine::RenderTexture::ReleaseTemporary(again);
    engine::RenderTexture::ReleaseTemporary(other);
}

TEST_F(PostProcess, AScreenCaptureIsWrittenAsAJpegAtTheScaleTheRightWayUp)
{
    MakeCamera("Main", 0);
    // Red in the upper half of the screen only.
    MakeSquare("Top", {0, 2.5f, 0}, 5, Color::Red());
    driver.Step(1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ant_jpeg_capture";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.jpg").string();
    // The scale multiplies the screen, so 2 turns 120 x 80 into 240 x 160.
    ASSERT_TRUE(engine::ScreenCapture::CaptureScreenshotJpg(path, 2));
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for three channels fixes the layout at three bytes a pixel whatever the file holds,
    // which the index arithmetic below relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 160);
    // JPEG rows run from the top: the first row's middle is red, the last row's black.
    const unsigned char* top = pixels + (10 * w + w / 2) * 3;
    // Row 150 of 160, as row 10 above, stays well away from the colour edge at row 80. JPEG is
    // lossy, so the channels are checked against limits, not exact values.
    const unsigned char* bottom = pixels + ((h - 10) * w + w / 2) * 3;
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[1], 60);
    EXPECT_LT(bottom[0], 60);
    stbi_image_free(pixels);
    std::filesystem::remove_all(folder);

    engine::ScopedLogCapture log;
    // The folder was just removed, so the file has no directory to go to and the call must return
    // false with a warning.
    EXPECT_FALSE(engine::ScreenCapture::CaptureScreenshotJpg((folder / "missing" / "x.jpg").string(), 1));
    EXPECT_TRUE(log.Contains("cannot write the screen capture", engine::LogLevel::Warning));
    EXPECT_FALSE(engine::ScreenCapture::WriteJpg(engine::Texture2D(0, 0), path));
}

} // namespace
} // namespace rendertest

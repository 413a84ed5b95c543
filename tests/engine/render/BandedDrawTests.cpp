// Row bands must not change a pixel: a frame with everything that makes the banded path wait (a
// camera blurred in two passes, a camera drawing into a render texture that the screen shows in the
// same frame, a render texture drawn by hand before the frame) is the same on 1, 2, 4 and 8 threads.
#include "RenderScene.h"

#include "engine/render/FrameRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/raster/BandWorkers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"

#include <memory>
#include <vector>

namespace rendertest {
namespace {

class BandedDraw : public RenderScene {
public:
    BandedDraw() : RenderScene(160, 120) {}
    void TearDown() override
    {
        engine::FrameRenderer::SetThreads(1);
        RenderScene::TearDown();
    }
};

std::shared_ptr<engine::Material> Lit(const Color& color)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    material->SetColor(color);
    return material;
}

void MakeCube(const std::string& name, const Vector3& position, float size, const Color& color)
{
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles({30, 40, 0});
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(
        std::make_shared<engine::Mesh>(engine::Mesh::CreateCube(size)));
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Lit(color));
}

TEST_F(BandedDraw, AFrameIsTheSameOnOneTwoFourAndEightThreads)
{
    // The blurred main camera over cubes and sprites.
    engine::Camera& main = MakeCamera("Main", 0, engine::CameraClearFlags::SolidColor, Color(0.1f, 0.2f, 0.3f, 1));
    main.GetGameObject().AddComponent<BlurEffect>().texels = 1.5f;
    for (int i = 0; i < 6; ++i) {
        MakeCube("Cube", {-6.0f + 2.4f * static_cast<float>(i), 1.5f, 0}, 1.6f, Color(0.9f, 0.3f + 0.1f * i, 0.2f, 1));
        MakeSquare("Square", {-6.0f + 2.4f * static_cast<float>(i), -2.0f, 0}, 1.2f, Color(0.2f, 0.9f, 0.4f, 0.6f));
    }
    // A camera drawing into a texture before the main one, which the screen shows in the same frame.
    engine::Camera& mirror = MakeCamera("Mirror", -1, engine::CameraClearFlags::SolidColor, Color(1, 1, 0, 0.5f));
    auto mirrored = std::make_shared<engine::RenderTexture>(64, 48, 24);
    mirror.SetTargetTexture(mirrored);
    // A camera rendered by hand into a texture far away from the rest.
    engine::Camera& bake = MakeCamera("Bake", 0, engine::CameraClearFlags::SolidColor, Color::Clear());
    bake.SetEnabled(false);
    bake.GetTransform().SetPosition({9000, 9000, -10});
    bake.SetOrthographicSize(1.0f);
    bake.SetAspect(1);
    auto baked = std::make_shared<engine::RenderTexture>(48, 48, 24);
    bake.SetTargetTexture(baked);
    MakeCube("Key", {9000, 9000, 0}, 1.2f, Color::Red());
    // The overlay shows both textures, a masked panel and a label.
    engine::Canvas& canvas = MakeCanvas("Overlay");
    engine::RectTransform& rawMirror = engine::RectTransform::CreateObject("Mirrored", &canvas.GetGameObject());
    rawMirror.SetAnchorMin({0, 0});
    rawMirror.SetAnchorMax({0, 0});
    rawMirror.SetSizeDelta({70, 50});
    rawMirror.SetAnchoredPosition({40, 90});
    rawMirror.GetGameObject().AddComponent<engine::RawImage>().SetTexture(mirrored);
    engine::RectTransform& rawBaked = engine::RectTransform::CreateObject("Baked", &canvas.GetGameObject());
    rawBaked.SetAnchorMin({0, 0});
    rawBaked.SetAnchorMax({0, 0});
    rawBaked.SetSizeDelta({50, 50});
    rawBaked.SetAnchoredPosition({125, 30});
    rawBaked.GetGameObject().AddComponent<engine::RawImage>().SetTexture(baked);
    engine::Image& panel = MakeImage("Panel", canvas.GetGameObject(), Color(1, 1, 1, 0.8f), {80, 40}, {60, 30});
    panel.GetGameObject().AddComponent<engine::Mask>();
    MakeImage("Inside", panel.GetGameObject(), Color(0.1f, 0.1f, 0.9f, 1), {50, 15}, {60, 60});
    engine::RectTransform& text = engine::RectTransform::CreateObject("Text", &canvas.GetGameObject());
    text.SetAnchorMin({0, 0});
    text.SetAnchorMax({0, 0});
    text.SetSizeDelta({150, 30});
    text.SetAnchoredPosition({80, 105});
    auto& label = text.GetGameObject().AddComponent<engine::Label>();
    label.SetText("Bands 1248");
    label.SetFontSize(20);
    driver.Step(1);

    std::vector<engine::Color32> straight;
    std::vector<std::uint32_t> straightBake;
    for (const int threads : {1, 2, 4, 8}) {
        engine::FrameRenderer::SetThreads(threads);
        bake.Render();
        const engine::Frame& frame = Render();
        const std::vector<std::uint32_t>& bakedPixels = std::as_const(*baked).Buffer().Colors();
        if (threads == 1) {
            straight = frame.Pixels();
            straightBake = bakedPixels;
            continue;
        }
        EXPECT_EQ(bakedPixels, straightBake) << "the hand-rendered texture on " << threads << " threads";
        int differing = 0;
        for (std::size_t i = 0; i < straight.size(); ++i) {
            differing += frame.Pixels()[i] == straight[i] ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << threads << " threads";
    }
    EXPECT_GE(engine::raster::BandWorkers::Get().WorkerCount(), 7) << "eight threads drew";
    // The frame really holds each part: the blurred scene, the mirror's yellow and the baked red.
    EXPECT_GT(last.InkBounds(Color32(26, 51, 77, 255), 8).Width(), 100);
    EXPECT_NE(last.At(40, 90), last.At(40, 60));
    const Color32 key = last.At(125, 30);
    EXPECT_GT(key.r, 100);
    EXPECT_LT(key.g, 60);
}

} // namespace
} // namespace rendertest

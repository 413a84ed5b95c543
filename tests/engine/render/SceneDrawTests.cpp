/*
 * Draws small scenes through cameras and checks the resulting pixels, with many of the counts
 * worked out from the fixture's 8 pixels a unit. A test builds its objects, steps the driver, and
 * then renders or captures the screen; pictures drawn into a render texture come back through
 * ReadBack. Exact counts are used where edges fall on whole pixels, looser limits where blur,
 * particles or glyphs make the result less regular.
 */
#include "RenderScene.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RichLabel.h"

#include <cmath>
#include <memory>

namespace rendertest {
namespace {

using SceneDraw = RenderScene;

// Makes a new material on each call, so cubes of different colours do not affect each other. Being
// unlit, it lets a test expect exactly the colour it passed in.
std::shared_ptr<engine::Material> Unlit(const Color& color)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    material->SetColor(color);
    return material;
}

engine::MeshRenderer& MakeCube(const std::string& name, const Vector3& position, float size,
                               std::shared_ptr<engine::Material> material)
{
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    // The size is built into the mesh and the object keeps scale 1, so one cube can differ in size
    // from the next only by having its own mesh.
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(
        std::make_shared<engine::Mesh>(engine::Mesh::CreateCube(size)));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

// Copies a render texture into a readable texture. ReadPixels takes its pixels from the active
// target, so the target is made active for the read and the previous one put back; otherwise later
// drawing or reading could go to the wrong place.
std::shared_ptr<engine::Texture2D> ReadBack(const std::shared_ptr<engine::RenderTexture>& target)
{
    const auto previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(target);
    auto texture = std::make_shared<engine::Texture2D>(target->Width(), target->Height());
    texture->ReadPixels(engine::Rect(0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())),
                        0, 0);
    texture->Apply();
    engine::RenderTexture::SetActive(previous);
    return texture;
}

TEST_F(SceneDraw, ACubeShowsItsColourWhereTheCameraProjectsItsCentre)
{
    const Color colours[] = {Color::Red(), Color::Green(), Color::Blue(), Color(1, 1, 0, 1)};
    const Vector3 places[] = {{0, 0, 0}, {-3, 1.5f, 1}, {4, -2, 2}, {2, 2.5f, -1}};
    for (const bool perspective : {false, true}) {
        // The second round needs an empty scene, or the camera and cubes of the first would still
        // be drawn.
        for (engine::GameObject* root : driver.App().RootObjects()) {
            engine::Destroy(*root);
        }
        driver.Step(1);
        engine::Camera& camera = MakeCamera("Main", 0);
        // Pitched down 30 degrees, the view drops 12 x tan 30 = 6.9 units on its way to z 0, so
        // from height 7 it looks almost exactly at the middle of the cubes.
        camera.GetTransform().SetPosition({0.5f, 7, -12});
        camera.GetTransform().SetEulerAngles({30, 0, 0});
        if (perspective) {
            camera.SetOrthographic(false);
            camera.SetFieldOfView(40);
        }
        for (int i = 0; i < 4; ++i) {
            MakeCube("Cube" + std::to_string(i), places[i], 1.0f, Unlit(colours[i]));
        }
        driver.Step(1);
        const engine::Frame& frame = Render();
        for (int i = 0; i < 4; ++i) {
            // The camera's own projection says where each centre should appear, so this checks
            // that drawing and WorldToScreenPoint agree, for both kinds of projection. Rounding
            // down gives the pixel that holds the point.
            const Vector3 screen = camera.WorldToScreenPoint(places[i]);
            const Color32 at = frame.At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
            EXPECT_TRUE(Same(at, Color32(colours[i])))
                << (perspective ? "perspective" : "orthographic") << " cube " << i << " at " << screen.x << ", "
                << screen.y << ": " << int(at.r) << " " << int(at.g) << " " << int(at.b);
        }
    }
}

TEST_F(SceneDraw, ACameraRenderedByHandFillsItsTargetAndLeavesTheScreen)
{
    MakeCamera("Main", 0, engine::CameraClearFlags::SolidColor, Color::Blue());
    // Far outside the main camera's view, which reaches 7.5 units sideways and 5 up from the
    // origin, so only the bake camera can see this cube.
    MakeCube("Key", {9000, 9000, 0}, 1.0f, Unlit(Color::Red()));
    driver.Step(1);
    // Kept as a copy, because the later Render writes over the fixture's frame.
    const engine::Frame before = Render();

    // The key bake's camera: disabled, orthographic, clear to transparent, square.
    engine::Camera& bake = MakeCamera("Bake", 0, engine::CameraClearFlags::SolidColor, Color::Clear());
    // Disabled, so that drawing the screen leaves this camera out; calling its Render by hand
    // still works.
    bake.SetEnabled(false);
    bake.GetTransform().SetPosition({9000, 9000, -10});
    bake.SetNearClipPlane(0.01f);
    bake.SetFarClipPlane(50);
    // Matches the square target; with the screen's 3:2 shape the cube would not come out square.
    bake.SetAspect(1);
    // Two units over 256 pixels make 128 pixels a unit, which is where the 128 x 128 red pixels
    // below come from.
    bake.SetOrthographicSize(1.0f);
    auto target = engine::RenderTexture::GetTemporary(256, 256, 24);
    bake.SetTargetTexture(target);
    bake.Render();
    // Taken off the camera before the texture goes back to the pool, so the camera is not left
    // with a target that others may reuse.
    bake.SetTargetTexture(nullptr);
    const auto picture = ReadBack(target);
    engine::RenderTexture::ReleaseTemporary(target);

    EXPECT_EQ(picture->Width(), 256);
    EXPECT_EQ(picture->GetPixels32()[0], Color32(0, 0, 0, 0)) << "clear outside";
    // The last pixel of the last row, the corner opposite index 0.
    EXPECT_EQ(picture->GetPixels32()[255 * 256 + 255], Color32(0, 0, 0, 0));
    EXPECT_EQ(Color32(picture->GetPixel(128, 128)), kRed) << "the cube inside";
    // The cube covers half the view (1 of 2 units) on each axis.
    int red = 0;
    for (const Color32& p : picture->GetPixels32()) {
        red += p == kRed ? 1 : 0;
    }
    EXPECT_EQ(red, 128 * 128);
    driver.Step(1);
    EXPECT_EQ(Render().Pixels(), before.Pixels()) << "the screen is not touched";
}

TEST_F(SceneDraw, AHalfTransparentSpriteOnATransparentTargetReadsBackItsOwnColour)
{
    engine::Camera& camera = MakeCamera("Target", 0, engine::CameraClearFlags::SolidColor, Color::Clear());
    auto target = std::make_shared<engine::RenderTexture>(32, 32);
    camera.SetTargetTexture(target);
    // 20 units across covers the whole view, so the sampled pixel lies well inside the sprite.
    MakeSquare("Glass", {0, 0, 0}, 20, Color(0.8f, 0.4f, 0.2f, 0.5f));
    driver.Step(1);
    // The frame itself is not needed: rendering makes the enabled camera draw into its target.
    Render();
    const Color32 back = Color32(ReadBack(target)->GetPixel(16, 16));
    // The colour must come back undimmed by its alpha: 0.8 x 255 = 204, where a premultiplied
    // value would be about 102. One step of rounding is allowed on colour, none on alpha, where
    // 127.5 rounds to 128.
    EXPECT_NEAR(back.r, 204, 1);
    EXPECT_NEAR(back.g, 102, 1);
    EXPECT_NEAR(back.b, 51, 1);
    EXPECT_EQ(back.a, 128);
}

TEST_F(SceneDraw, ImageEffectsRewriteTheCamerasPicture)
{
    engine::Camera& camera = MakeCamera("Main", 0);
    auto& effect = camera.GetGameObject().AddComponent<BlurEffect>();
    MakeSquare("Square", {0, 0, 0}, 4, Color::White());
    effect.apply = false;
    driver.Step(1);
    // Four units at 8 pixels each make a side of 32 pixels.
    EXPECT_EQ(Render().Count(Color32{255, 255, 255, 255}), 32 * 32) << "an effect that writes nothing passes through";
    effect.apply = true;
    const engine::Frame& blurred = Render();
    // Blurring mixes the white rim with black, so fewer pixels stay fully white while the area
    // that is not black grows. The centre at (60, 40) is 16 pixels from each edge and must keep
    // its full colour.
    EXPECT_LT(blurred.Count(Color32{255, 255, 255, 255}), 32 * 32);
    const engine::raster::PixelRect ink = blurred.InkBounds(kBlack);
    EXPECT_GT(ink.Width(), 32) << "the edge spreads";
    EXPECT_TRUE(Same(blurred.At(60, 40), Color32{255, 255, 255, 255})) << "the middle stays white";
}

TEST_F(SceneDraw, AScreenCaptureAtTwiceTheSizeDoublesEveryEdge)
{
    MakeCamera("Main", 0);
    MakeSquare("Square", {0, 0, 0}, 2, Color::Red());
    driver.Step(1);
    const auto capture = engine::ScreenCapture::CaptureAsTexture(2);
    ASSERT_EQ(capture->Width(), 240);
    ASSERT_EQ(capture->Height(), 160);
    int red = 0;
    for (const Color32& p : capture->GetPixels32()) {
        red += p == kRed ? 1 : 0;
    }
    // Two units are 16 pixels on screen and 32 in the capture, four times the area. The exact
    // count leaves no room for blended edge pixels, and the normal render after it shows the
    // screen kept its own size.
    EXPECT_EQ(red, 32 * 32);
    EXPECT_EQ(Render().Count(kRed), 16 * 16);
}

TEST_F(SceneDraw, AnOutlinePassRimsTheMeshInItsColour)
{
    MakeCamera("Main", 0);
    engine::MeshRenderer& box = MakeCube("Box", {0, 0, 0}, 4, Unlit(Color::Red()));
    auto outline = std::make_shared<engine::Material>(engine::Shader::Find("Custom/Outline"));
    outline->SetColor("_OutlineColor", Color::Green());
    outline->SetFloat("_OutlineWidth", 0.5f);
    // The box's own material stays first and the outline follows as a second entry, so the same
    // mesh is drawn once with each.
    box.SetSharedMaterials({box.GetSharedMaterial(), outline});
    driver.Step(1);
    const engine::Frame& frame = Render();
    EXPECT_EQ(frame.Count(kRed), 32 * 32) << "the body stays in front";
    // Corners go out half a unit along their mean normal: a ring 0.29 units (2.3 pixels) wide.
    const engine::raster::PixelRect ink = frame.InkBounds(kBlack);
    // Each corner moves 0.5 / sqrt(3) = 0.289 units, or 2.3 pixels, per axis. That covers the
    // centres of two more pixels on each side, so 32 + 2 + 2 = 36.
    EXPECT_EQ(ink.Width(), 36);
    EXPECT_EQ(ink.Height(), 36);
    EXPECT_EQ(frame.Count(kGreen), 36 * 36 - 32 * 32);
}

TEST_F(SceneDraw, ParticlesLinesAndLabelsInTheSceneShowInk)
{
    MakeCamera("Main", 0);
    engine::GameObject& sparks = engine::GameObject::Create("Sparks");
    auto& system = sparks.AddComponent<engine::ParticleSystem>();
    system.SetRateOverTime(30);
    system.SetStartSpeed(2);
    system.SetStartSize(0.5f);
    system.SetStartLifetime(2);
    sparks.AddComponent<engine::ParticleSystemRenderer>();

    engine::GameObject& frameObject = engine::GameObject::Create("Outline");
    auto& line = frameObject.AddComponent<engine::LineRenderer>();
    line.SetPositions({{-6, -4, 0}, {6, -4, 0}, {6, 4, 0}, {-6, 4, 0}});
    line.SetLoop(true);
    line.SetStartWidth(0.25f);
    line.SetEndWidth(0.25f);
    line.SetStartColor(Color::Green());
    line.SetEndColor(Color::Green());

    engine::RectTransform& labelRect = engine::RectTransform::CreateObject("Number");
    // Scaled by 0.02 this is 4 x 2 units, or 32 x 16 pixels. Centred 3 units up it lies around
    // pixel (60, 64), inside the area searched for blue at the end of the test.
    labelRect.SetSizeDelta({200, 100});
    labelRect.SetLocalScale({0.02f, 0.02f, 1});
    labelRect.SetPosition({0, 3, 0});
    auto& label = labelRect.GetGameObject().AddComponent<engine::RichLabel>();
    label.SetText("88");
    label.SetFontSize(60);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(Color::Blue());

    // Particles come out over time, so this scene needs many steps where the others need one.
    driver.Step(30);
    const engine::Frame& frame = Render();
    EXPECT_GT(system.ParticleCount(), 10);
    // Only a lower limit with a wide tolerance, since particles may overlap or be drawn with soft
    // edges.
    EXPECT_GT(frame.Count(Color32{255, 255, 255, 255}, 64), 20) << "particles";
    // The closed line runs round a 12 x 8 rectangle, 2 pixels wide: the left edge has ink, the middle none.
    EXPECT_TRUE(Same(frame.At(12, 40), kGreen)) << "left edge, from the loop's closing segment";
    // Row 8 is y -4 (40 - 4 x 8) because rows count from the bottom; in the same way column 12
    // above is x -6 (60 - 6 x 8).
    EXPECT_TRUE(Same(frame.At(60, 8), kGreen)) << "bottom edge";
    EXPECT_GT(frame.Count(kBlue, 40, {40, 56, 80, 80}), 10) << "the 3D label";
}

} // namespace
} // namespace rendertest

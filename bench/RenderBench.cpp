// Cost of drawing a frame with the software renderer on one core, at the phone's 720 x 1280.
//  - FullScreenBilinearQuad: one opaque picture stretched over the whole screen, sampled bilinearly,
//    through the background's camera: the yardstick, since the background of a level is such a quad
//    and bilinear is where time goes.
//  - TypicalLevelFrame: a level built from engine objects: that background, a pitched orthographic
//    camera over a picture of 40 x 40 cubes and 10 x 6 boxes (the front row outlined), 60 turned ant
//    sprites, a number on every box, and a HUD of 16 images and labels.
//  - LevelAgainstQuad: both in one run; "ratio" is the level over the quad.
// Goal: the level costs at most 3 times the quad ("goal_met" is 1); aim 8 ms a level frame here.
//
// The banded path (a frame's draws recorded, then drawn in row bands on a thread pool):
//  - BandedLevelFrame/N: the level on N threads (1: recorded and drawn as one band).
//  - BandsAgainstOneThread: in one run, 4 and 8 threads against the same banded path on one;
//    goal: 4 threads at least 2.5 times as fast ("goal_met"); aim 4 ms on four cores here.
//  - RecordingAgainstStraight: the banded path on one thread against drawing straight (what
//    --threads 1 takes); goal: recording does not double the one-core cost ("goal_met").

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/raster/DrawList.h"
#include "engine/render/raster/PixelBuffer.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// A 256 x 256 picture with some detail, so that filtering has something to blend.
std::shared_ptr<engine::Sprite> Picture(const std::string& name, int size)
{
    auto texture = std::make_shared<engine::Texture2D>(size, size, name);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            texture->SetPixel(x, y,
                              {static_cast<float>(x) / static_cast<float>(size),
                               static_cast<float>(y) / static_cast<float>(size), ((x ^ y) & 8) != 0 ? 1.0f : 0.3f,
                               1.0f});
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->rect = engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size));
    sprite->pixelsPerUnit = 100;
    return sprite;
}

engine::RectTransform& Rect(const std::string& name, engine::GameObject& parent, engine::Vector2 centre,
                            engine::Vector2 size)
{
    engine::RectTransform& rect = engine::RectTransform::CreateObject(name, &parent);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

// The full-screen background: a canvas image of a picture, stretched (bilinear); on an overlay canvas,
// or far behind the scene on the camera's canvas.
// The layer only the background's camera sees.
constexpr int kBackgroundLayer = 9;

// The camera levels draw their background with: below the scene's (depth -1).
engine::Camera& BackgroundCamera()
{
    engine::GameObject& object = engine::GameObject::Create("Background Camera");
    object.GetTransform().SetPosition({0, 0, -1000});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(6.4f);
    camera.SetDepth(-1);
    camera.SetFarClipPlane(2000);
    camera.SetCullingMask(1 << kBackgroundLayer);
    return camera;
}

void AddBackground(const std::shared_ptr<engine::Sprite>& picture, engine::Camera* camera)
{
    engine::RectTransform& canvas = engine::RectTransform::CreateObject("Background");
    canvas.GetGameObject().SetLayer(kBackgroundLayer);
    auto& component = canvas.GetGameObject().AddComponent<engine::Canvas>();
    if (camera != nullptr) {
        component.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        component.SetWorldCamera(camera);
        component.SetPlaneDistance(900);
    }
    engine::RectTransform& image = Rect("Picture", canvas.GetGameObject(), {360, 640}, {720, 1280});
    image.GetGameObject().AddComponent<engine::Image>().SetSprite(picture);
}

std::shared_ptr<engine::Material> Coloured(const char* shader, const engine::Color& color)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    material->SetColor(color);
    return material;
}

void AddCube(const std::string& name, const engine::Vector3& at, float size,
             std::vector<std::shared_ptr<engine::Material>> materials, const std::shared_ptr<engine::Mesh>& mesh)
{
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetLocalScale({size, size, size});
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterials(std::move(materials));
}

void BuildLevel(engine::testing::Driver& driver)
{
    // The background through its own camera, drawn first; a pitched camera over the picture and the
    // boxes keeps it (clears depth only).
    AddBackground(Picture("Background", 256), &BackgroundCamera());
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 14.5f, -20});
    cameraObject.GetTransform().SetEulerAngles({30, 0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(15);
    camera.SetMainCamera(true);
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    camera.SetCullingMask(~(1 << kBackgroundLayer));
    const auto cube = std::make_shared<engine::Mesh>(engine::Mesh::CreateCube(1.0f));
    const engine::Color palette[] = {{0.9f, 0.2f, 0.2f, 1},
                                     {0.2f, 0.8f, 0.3f, 1},
                                     {0.2f, 0.4f, 0.9f, 1},
                                     {0.9f, 0.8f, 0.2f, 1},
                                     {0.7f, 0.3f, 0.8f, 1}};
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const engine::Color& c : palette) {
        materials.push_back(Coloured("Standard", c));
    }
    // The picture: 40 x 40 cells of 0.4 units.
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 40; ++column) {
            AddCube("Cell", {-8.0f + 0.4f * static_cast<float>(column), 2.0f + 0.4f * static_cast<float>(row), 0.0f},
                    0.4f, {materials[static_cast<std::size_t>((row * 7 + column * 3) % 5)]}, cube);
        }
    }
    // The boxes, the front row outlined, each with its number.
    auto outline = std::make_shared<engine::Material>(engine::Shader::Find("Custom/Outline"));
    outline->SetColor("_OutlineColor", engine::Color::White());
    outline->SetFloat("_OutlineWidth", 0.08f);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 10; ++column) {
            const engine::Vector3 at{-7.2f + 1.6f * static_cast<float>(column), -2.0f - 1.8f * static_cast<float>(row),
                                     -0.5f};
            std::vector<std::shared_ptr<engine::Material>> passes{materials[static_cast<std::size_t>(column % 5)]};
            if (row == 0) {
                passes.push_back(outline);
            }
            AddCube("Box", at, 1.3f, passes, cube);
            engine::RectTransform& number = engine::RectTransform::CreateObject("Number");
            number.SetSizeDelta({100, 60});
            number.SetLocalScale({0.01f, 0.01f, 1});
            number.SetPosition(at + engine::Vector3(0, 0, -0.85f));
            auto& label = number.GetGameObject().AddComponent<engine::RichLabel>();
            label.SetText(std::to_string(3 + (row * 10 + column) % 20));
            label.SetFontSize(48);
            label.SetAlignment(engine::TextAnchor::MiddleCenter);
        }
    }
    // The ants: turned sprites of a small picture.
    const auto ant = Picture("Ant", 32);
    for (int i = 0; i < 60; ++i) {
        engine::GameObject& object = engine::GameObject::Create("Ant");
        object.GetTransform().SetPosition({-7.5f + 0.25f * static_cast<float>(i), 0.5f, -1.0f});
        object.GetTransform().SetEulerAngles({0, 0, static_cast<float>(i * 37 % 360)});
        object.GetTransform().SetLocalScale({2.5f, 2.5f, 1});
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(ant);
        renderer.SetSortingOrder(2);
    }
    // The HUD: 16 images and a label on each.
    engine::RectTransform& hud = engine::RectTransform::CreateObject("HUD");
    hud.GetGameObject().AddComponent<engine::Canvas>().SetSortingOrder(10);
    const auto icon = Picture("Icon", 64);
    for (int i = 0; i < 16; ++i) {
        engine::RectTransform& slot =
            Rect("Slot", hud.GetGameObject(),
                 {60.0f + 85.0f * static_cast<float>(i % 8), 1200.0f - 90.0f * static_cast<float>(i / 8)}, {72, 72});
        slot.GetGameObject().AddComponent<engine::Image>().SetSprite(icon);
        engine::RectTransform& text = Rect("Text", slot.GetGameObject(), {36, 10}, {72, 24});
        auto& label = text.GetGameObject().AddComponent<engine::Label>();
        label.SetText("x" + std::to_string(i + 1));
        label.SetFontSize(20);
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
    }
    driver.Step(2);
}

struct LevelScene {
    LevelScene() { BuildLevel(driver); }
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

struct QuadScene {
    QuadScene()
    {
        AddBackground(Picture("Background", 256), &BackgroundCamera());
        driver.Step(2);
    }
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

double MillisecondsOf(engine::raster::PixelBuffer& target)
{
    const auto start = std::chrono::steady_clock::now();
    engine::FrameRenderer::RenderFrame(target);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FullScreenBilinearQuad(benchmark::State& state)
{
    QuadScene scene;
    engine::raster::PixelBuffer target;
    for (auto _ : state) {
        engine::FrameRenderer::RenderFrame(target);
        benchmark::DoNotOptimize(target.Colors().data());
    }
}
BENCHMARK(FullScreenBilinearQuad)->Unit(benchmark::kMillisecond);

void TypicalLevelFrame(benchmark::State& state)
{
    LevelScene scene;
    engine::raster::PixelBuffer target;
    for (auto _ : state) {
        engine::FrameRenderer::RenderFrame(target);
        benchmark::DoNotOptimize(target.Colors().data());
    }
}
BENCHMARK(TypicalLevelFrame)->Unit(benchmark::kMillisecond);

void LevelAgainstQuad(benchmark::State& state)
{
    double level = 0.0;
    double quad = 0.0;
    for (auto _ : state) {
        // One Application at a time: the scenes are built in turn.
        {
            QuadScene scene;
            engine::raster::PixelBuffer target;
            MillisecondsOf(target);
            quad += MillisecondsOf(target);
        }
        {
            LevelScene scene;
            engine::raster::PixelBuffer target;
            MillisecondsOf(target);
            level += MillisecondsOf(target);
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["quad_ms"] = quad / runs;
    state.counters["level_ms"] = level / runs;
    state.counters["ratio"] = level / quad;
    state.counters["goal_met"] = level / quad <= 3.0 ? 1.0 : 0.0;
}
BENCHMARK(LevelAgainstQuad)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame through the banded path on threads threads.
void DrawBanded(engine::raster::PixelBuffer& target, int threads)
{
    engine::raster::BandedScope scope(threads);
    engine::RenderOptions options;
    options.threads = threads;
    engine::FrameRenderer::RenderFrame(target, options);
}

double BandedMilliseconds(engine::raster::PixelBuffer& target, int threads)
{
    const auto start = std::chrono::steady_clock::now();
    DrawBanded(target, threads);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BandedLevelFrame(benchmark::State& state)
{
    LevelScene scene;
    engine::raster::PixelBuffer target;
    const auto threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DrawBanded(target, threads);
        benchmark::DoNotOptimize(target.Colors().data());
    }
}
BENCHMARK(BandedLevelFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BandsAgainstOneThread(benchmark::State& state)
{
    LevelScene scene;
    engine::raster::PixelBuffer target;
    BandedMilliseconds(target, 8);
    double one = 0.0;
    double four = 0.0;
    double eight = 0.0;
    for (auto _ : state) {
        // Interleaved, so that a busy moment of the machine falls on all three alike.
        for (int round = 0; round < 4; ++round) {
            one += BandedMilliseconds(target, 1);
            four += BandedMilliseconds(target, 4);
            eight += BandedMilliseconds(target, 8);
        }
    }
    const double runs = 4.0 * static_cast<double>(state.iterations());
    state.counters["one_ms"] = one / runs;
    state.counters["four_ms"] = four / runs;
    state.counters["eight_ms"] = eight / runs;
    state.counters["speedup4"] = one / four;
    state.counters["speedup8"] = one / eight;
    state.counters["goal_met"] = one / four >= 2.5 ? 1.0 : 0.0;
}
BENCHMARK(BandsAgainstOneThread)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void RecordingAgainstStraight(benchmark::State& state)
{
    LevelScene scene;
    engine::raster::PixelBuffer target;
    MillisecondsOf(target);
    double straight = 0.0;
    double recorded = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < 4; ++round) {
            straight += MillisecondsOf(target);
            recorded += BandedMilliseconds(target, 1);
        }
    }
    const double runs = 4.0 * static_cast<double>(state.iterations());
    state.counters["straight_ms"] = straight / runs;
    state.counters["recorded_ms"] = recorded / runs;
    state.counters["ratio"] = recorded / straight;
    state.counters["goal_met"] = recorded / straight < 2.0 ? 1.0 : 0.0;
}
BENCHMARK(RecordingAgainstStraight)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

// Drawing the game's own screens at the phone's 720 x 1280, booted from the game's templates as a
// player meets them: level 1 with the first-level guide up (the first frame of a new player) and
// home. Every figure is a ratio against floors measured in the same run, interleaved round by round
// so that a busy moment of the shared machine falls on all of them alike; each is reported as the
// median of the rounds (the "_min" counters take the best round instead).
//
// The floors:
//  - quad: the clears of the frame's planes and one full-screen bilinear textured quad, drawn as a
//    camera canvas draws a background picture (alpha blended, depth tested, 256 x 256 texture);
//  - fill: a std::fill of the colour plane.
//
// Goals:
//  - GuideFrame, HomeFrame: one thread at most 1.5 times the quad ("ratio"); 4 threads at least 3.2
//    times as fast as one ("speedup4"); 4 threads draw the bytes of one ("same_bytes");
//  - QuadAgainstFill: the quad at most 10 times the fill;
//  - ColdFirstCapture: the first frame a fresh process captures costs at most 3 ms more than a warm
//    capture of the same frame ("extra_ms"; "extra_quads" is the same against the quad). What the
//    program does ahead instead is printed beside it: making the planes and a frame's storage at its
//    start ("planes_ahead_ms") and reading the screen's pictures as its trees load
//    ("pictures_load_ms");
//  - HomeIdleFrame: a headless frame at home (nothing drawn) does not grow with the size of the UI
//    tree when nothing changes: 2,000 more idle rectangles, 100 of them layout roots, cost at most
//    1.25 times the frame without them ("growth"), and an idle frame rebuilds no layout
//    ("idle_rebuilds").
// "frame_hash" is a hash of the one-thread frame's bytes, for comparing builds.

#include "ant_view/game/AntGameScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Frame.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/raster/PixelBuffer.h"
#include "engine/render/raster/PixelOps.h"
#include "engine/render/raster/Rasterizer.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "shell/AppMain.h"
#include "shell/GameState.h"
#include "shell/boot/GameController.h"
#include "shell/scenes/ShellScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kRounds = 9;

double MillisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Samples {
    std::vector<double> values;

    void Add(double value) { values.push_back(value); }
    double Min() const { return *std::min_element(values.begin(), values.end()); }
    double Median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// ----- the floors -----

class QuadFloor {
public:
    QuadFloor() : m_Target(kWidth, kHeight)
    {
        constexpr int kSize = 256;
        m_Texels.resize(static_cast<std::size_t>(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint32_t b = ((x ^ y) & 8) != 0 ? 255u : 77u;
                m_Texels[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] =
                    engine::raster::PackRgba(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), b, 255u);
            }
        }
        m_State.blend = engine::raster::BlendMode::Alpha;
        m_State.depthTest = true;
        m_State.texture = {m_Texels.data(), kSize, kSize, true, false};
    }

    void Draw()
    {
        m_Target.ClearColor(engine::raster::PackRgba(0, 0, 0, 255), m_Target.Bounds());
        m_Target.ClearDepth(m_Target.Bounds());
        m_Target.ClearStencil(m_Target.Bounds());
        auto corner = [](float x, float y, float u, float v) {
            engine::raster::RasterVertex vertex;
            vertex.x = x;
            vertex.y = y;
            vertex.z = 0.45f;
            vertex.u = u;
            vertex.v = v;
            return vertex;
        };
        const auto w = static_cast<float>(kWidth);
        const auto h = static_cast<float>(kHeight);
        engine::raster::Rasterizer raster(m_Target);
        const engine::raster::RasterVertex q[4] = {corner(0, 0, 0, 0), corner(0, h, 0, 1), corner(w, h, 1, 1),
                                                   corner(w, 0, 1, 0)};
        raster.DrawTriangle(m_State, q[0], q[1], q[2]);
        raster.DrawTriangle(m_State, q[2], q[3], q[0]);
        benchmark::DoNotOptimize(m_Target.Colors().data());
    }

private:
    std::vector<std::uint32_t> m_Texels;
    engine::raster::DrawState m_State;
    engine::raster::PixelBuffer m_Target;
};

class FillFloor {
public:
    FillFloor() : m_Plane(static_cast<std::size_t>(kWidth) * kHeight) {}

    void Draw()
    {
        std::fill(m_Plane.begin(), m_Plane.end(), ++m_Value);
        benchmark::DoNotOptimize(m_Plane.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<std::uint32_t> m_Plane;
    std::uint32_t m_Value = 0;
};

// ----- the game -----

std::filesystem::path DataFolder(const char* stem)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

enum class Screen { FirstLevelGuide, Home };

// The game booted on a fresh data folder up to a screen, as the program boots it.
class Game {
public:
    explicit Game(Screen screen) : m_Data(DataFolder("screen-frame-bench"))
    {
        engine::Log::SetStderrEnabled(false);
        ResetGameState();
        engine::testing::DriverOptions options;
        options.resourcesDir = ANT_RESOURCES_DIR;
        options.dataDir = m_Data;
        m_Driver = std::make_unique<engine::testing::Driver>(options);
        RegisterGameComponents();
        RegisterShellScenes(m_Driver->App());
        AntGameScene::Register(m_Driver->App());
        if (screen == Screen::Home) {
            // Not the first launch: the boot goes home.
            engine::PlayerPrefs::SetInt("Bramblo_FirstLogin", 1);
        }
        m_Driver->App().LoadScene(kBootSceneName);
        const SceneState wanted = screen == Screen::Home ? SceneState::Home : SceneState::Game;
        m_Ready = m_Driver->StepUntil(
            [wanted] {
                const AppMain* main = AppMain::Instance();
                return main != nullptr && main->Procedure().CurrentStateId() == wanted &&
                       GameController::Instance().loadFinished();
            },
            1200);
        if (screen == Screen::FirstLevelGuide) {
            m_Ready = m_Ready &&
                      m_Driver->StepUntil([] { return engine::GameObject::FindActive("AntFirstGuideMask") != nullptr; },
                                          1200);
            m_Driver->StepSeconds(0.5f); // the mask's fade in
        } else {
            m_Driver->StepSeconds(3.0f); // the arrival's animations
        }
    }

    ~Game()
    {
        m_Driver.reset();
        ResetGameState();
        std::filesystem::remove_all(m_Data);
        engine::Log::SetStderrEnabled(true);
    }

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Ready() const { return m_Ready; }
    engine::testing::Driver& Driver() { return *m_Driver; }

private:
    std::filesystem::path m_Data;
    std::unique_ptr<engine::testing::Driver> m_Driver;
    bool m_Ready = false;
};

void DrawScreen(engine::raster::PixelBuffer& target, int threads)
{
    engine::RenderOptions options;
    options.threads = threads;
    engine::FrameRenderer::RenderFrame(target, options);
}

std::uint32_t HashOf(const engine::raster::PixelBuffer& buffer)
{
    std::uint32_t hash = 2166136261u;
    for (const std::uint32_t pixel : buffer.Colors()) {
        hash = (hash ^ pixel) * 16777619u;
    }
    return hash;
}

// One thread and four against the floors, interleaved.
void ScreenAgainstFloors(benchmark::State& state, Screen screen)
{
    Game game(screen);
    if (!game.Ready()) {
        state.SkipWithError("the screen did not come up");
        return;
    }
    QuadFloor quad;
    FillFloor fill;
    engine::raster::PixelBuffer one;
    engine::raster::PixelBuffer four;
    DrawScreen(one, 1);
    DrawScreen(four, 4);
    quad.Draw();
    Samples oneMs;
    Samples fourMs;
    Samples quadMs;
    Samples fillMs;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            quadMs.Add(MillisecondsOf([&] { quad.Draw(); }));
            oneMs.Add(MillisecondsOf([&] { DrawScreen(one, 1); }));
            fillMs.Add(MillisecondsOf([&] { fill.Draw(); }));
            fourMs.Add(MillisecondsOf([&] { DrawScreen(four, 4); }));
        }
    }
    const double ratio = oneMs.Median() / quadMs.Median();
    const double speedup = oneMs.Median() / fourMs.Median();
    state.counters["frame_ms"] = oneMs.Median();
    state.counters["frame_min_ms"] = oneMs.Min();
    state.counters["frame4_ms"] = fourMs.Median();
    state.counters["frame4_min_ms"] = fourMs.Min();
    state.counters["quad_ms"] = quadMs.Median();
    state.counters["fill_ms"] = fillMs.Median();
    state.counters["ratio"] = ratio;
    state.counters["ratio_min"] = oneMs.Min() / quadMs.Min();
    state.counters["speedup4"] = speedup;
    state.counters["speedup4_min"] = oneMs.Min() / fourMs.Min();
    state.counters["same_bytes"] = one.Colors() == four.Colors() ? 1.0 : 0.0;
    state.counters["frame_hash"] = static_cast<double>(HashOf(one));
    state.counters["goal_met"] = ratio <= 1.5 && speedup >= 3.2 && one.Colors() == four.Colors() ? 1.0 : 0.0;
}

void GuideFrame(benchmark::State& state) { ScreenAgainstFloors(state, Screen::FirstLevelGuide); }
BENCHMARK(GuideFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void HomeFrame(benchmark::State& state) { ScreenAgainstFloors(state, Screen::Home); }
BENCHMARK(HomeFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void QuadAgainstFill(benchmark::State& state)
{
    QuadFloor quad;
    FillFloor fill;
    quad.Draw();
    fill.Draw();
    Samples quadMs;
    Samples fillMs;
    for (auto _ : state) {
        for (int round = 0; round < 4 * kRounds; ++round) {
            quadMs.Add(MillisecondsOf([&] { quad.Draw(); }));
            fillMs.Add(MillisecondsOf([&] { fill.Draw(); }));
        }
    }
    const double ratio = quadMs.Median() / fillMs.Median();
    state.counters["quad_ms"] = quadMs.Median();
    state.counters["fill_ms"] = fillMs.Median();
    state.counters["ns_per_pixel"] = quadMs.Median() * 1e6 / (kWidth * kHeight);
    state.counters["ratio"] = ratio;
    state.counters["ratio_min"] = quadMs.Min() / fillMs.Min();
    state.counters["goal_met"] = ratio <= 10.0 ? 1.0 : 0.0;
}
BENCHMARK(QuadAgainstFill)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A new process's first capture: each boot runs in a process of its own (this program started again
// with kColdChild), which boots the game up to the first-level guide as the drawing program does,
// captures the frame once (nothing drawn in the process before) and then three times more, and
// prints the first capture's milliseconds, the best of the others and what was done ahead.
constexpr const char* kColdChild = "--cold-first-capture-child";
constexpr int kColdBoots = 5;

int ColdCaptureChild()
{
    // As the game's program has it when it draws: the screen's planes are made at its start, the
    // screens' pictures read as they load.
    const double ahead = MillisecondsOf([] { engine::FrameRenderer::SetPrepareAhead(true); });
    Game game(Screen::FirstLevelGuide);
    if (!game.Ready()) {
        return 1;
    }
    const double cold = MillisecondsOf([] { benchmark::DoNotOptimize(engine::Frame::Capture().Width()); });
    double warm = 1e9;
    for (int i = 0; i < 3; ++i) {
        warm = std::min(warm, MillisecondsOf([] { benchmark::DoNotOptimize(engine::Frame::Capture().Width()); }));
    }
    // What the loads of the screen's trees spent on its pictures, read again from nothing.
    engine::TextureCache::Get().Clear();
    const double load = MillisecondsOf([] {
        for (engine::GameObject* root : engine::Application::Instance()->RootObjects()) {
            engine::FrameRenderer::PreparePictures(*root);
        }
    });
    std::printf("%.4f %.4f %.4f %.4f\n", cold, warm, load, ahead);
    return 0;
}

// The cold, warm, picture-loading and planes-making milliseconds of one child process.
bool RunColdChild(double& cold, double& warm, double& load, double& ahead)
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string command = "'" + self.string() + "' " + kColdChild;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    const int read = std::fscanf(pipe, "%lf %lf %lf %lf", &cold, &warm, &load, &ahead);
    return ::pclose(pipe) == 0 && read == 4;
}

void ColdFirstCapture(benchmark::State& state)
{
    Samples coldMs;
    Samples warmMs;
    Samples loadMs;
    Samples aheadMs;
    Samples quadMs;
    QuadFloor quad;
    quad.Draw();
    for (auto _ : state) {
        for (int boot = 0; boot < kColdBoots; ++boot) {
            double cold = 0.0;
            double warm = 0.0;
            double load = 0.0;
            double ahead = 0.0;
            if (!RunColdChild(cold, warm, load, ahead)) {
                state.SkipWithError("the child process did not bring the screen up");
                return;
            }
            coldMs.Add(cold);
            warmMs.Add(warm);
            loadMs.Add(load);
            aheadMs.Add(ahead);
            quadMs.Add(MillisecondsOf([&] { quad.Draw(); }));
        }
    }
    std::vector<double> extra;
    for (std::size_t i = 0; i < coldMs.values.size(); ++i) {
        extra.push_back(coldMs.values[i] - warmMs.values[i]);
    }
    std::sort(extra.begin(), extra.end());
    state.counters["cold_ms"] = coldMs.Median();
    state.counters["warm_ms"] = warmMs.Median();
    state.counters["pictures_load_ms"] = loadMs.Median();
    state.counters["planes_ahead_ms"] = aheadMs.Median();
    state.counters["extra_ms"] = extra[extra.size() / 2];
    state.counters["extra_min_ms"] = extra.front();
    state.counters["quad_ms"] = quadMs.Median();
    state.counters["extra_quads"] = extra[extra.size() / 2] / quadMs.Median();
    state.counters["goal_met"] = extra[extra.size() / 2] <= 3.0 ? 1.0 : 0.0;
}
BENCHMARK(ColdFirstCapture)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A layout root that counts its rebuilds.
class CountingLayout : public engine::Component, public engine::ILayoutElement, public engine::ILayoutController {
public:
    static inline int rebuilds = 0;
    void SetLayoutHorizontal() override { ++rebuilds; }
    void SetLayoutVertical() override {}
    float MinWidth() const override { return -1; }
    float PreferredWidth() const override { return -1; }
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return -1; }
    float PreferredHeight() const override { return -1; }
    float FlexibleHeight() const override { return -1; }
};

double IdleFrameMicroseconds(engine::testing::Driver& driver)
{
    Samples frames;
    for (int round = 0; round < 15; ++round) {
        frames.Add(1000.0 * MillisecondsOf([&] { driver.Step(20); }) / 20.0);
    }
    return frames.Median();
}

void HomeIdleFrame(benchmark::State& state)
{
    Game game(Screen::Home);
    engine::GameObject* root = engine::GameObject::FindActive("UIManager/UIRootCanvas");
    if (!game.Ready() || root == nullptr) {
        state.SkipWithError("home did not come up");
        return;
    }
    double plain = 0.0;
    double grown = 0.0;
    int idleRebuilds = 0;
    for (auto _ : state) {
        plain = IdleFrameMicroseconds(game.Driver());
        engine::RectTransform& bulk = engine::RectTransform::CreateObject("IdleBulk", root);
        for (int panel = 0; panel < 100; ++panel) {
            engine::RectTransform& rect = engine::RectTransform::CreateObject("Panel", &bulk.GetGameObject());
            rect.GetGameObject().AddComponent<CountingLayout>();
            for (int i = 0; i < 19; ++i) {
                engine::RectTransform::CreateObject("Item", &rect.GetGameObject())
                    .GetGameObject()
                    .AddComponent<engine::Image>();
            }
        }
        game.Driver().Step(2);
        CountingLayout::rebuilds = 0;
        game.Driver().Step(10);
        idleRebuilds = CountingLayout::rebuilds / 10;
        grown = IdleFrameMicroseconds(game.Driver());
        engine::Destroy(bulk.GetGameObject());
        game.Driver().Step(1);
    }
    state.counters["frame_us"] = plain;
    state.counters["grown_frame_us"] = grown;
    state.counters["growth"] = grown / plain;
    state.counters["idle_rebuilds"] = idleRebuilds;
    state.counters["goal_met"] = grown / plain <= 1.25 && idleRebuilds == 0 ? 1.0 : 0.0;
}
BENCHMARK(HomeIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == kColdChild) {
        return ColdCaptureChild();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The app shell's goals: a boot to home headless at 1/60 s frames (aim: 0.3 s of wall time from the
// boot scene to the home state, the application itself already open), and one frame of a running
// level with the fake gameplay node (aim: 1 ms).

#include "engine/anim/AnimationComponents.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Driver.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppMain.h"
#include "shell/ShellComponents.h"
#include "shell/boot/GameController.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"
#include "shell/scenes/ShellScenes.h"
#include "shell/testing/FakeGameplayNode.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

/// The statics a new process starts with.
void NewProcess()
{
    // Drivers follow one another in a single process, so what the last game left in singletons and
    // static maps has to be cleared by hand.
    AppArchitecture::Reset();
    GameRuntimeManager::Instance().ResetForNewRun();
    LevelDataManager::Instance().Reset();
    UserData::ResetForNewRun();
    ModelManager::UnloadAll();
    RemoteConfig::ConfigMap.clear();
}

// Clears the statics first, then makes the driver and registers components and scenes on it. No
// scene is loaded here, so a benchmark can open the game untimed and time LoadScene itself.
std::unique_ptr<engine::testing::Driver> OpenGame(const std::filesystem::path& data)
{
    NewProcess();
    engine::testing::DriverOptions options;
    options.resourcesDir = ANT_RESOURCES_DIR;
    options.dataDir = data;
    auto driver = std::make_unique<engine::testing::Driver>(options);
    engine::RegisterUiComponents();
    engine::RegisterAnimationComponents();
    RegisterFoundationComponents();
    RegisterShellComponents();
    RegisterShellScenes(driver->App());
    return driver;
}

bool InState(SceneState state)
{
    // There may be no AppMain yet in the first frames; that counts as not in the state. Being in
    // the state is not enough either: the load must have finished.
    const AppMain* main = AppMain::Instance();
    return main != nullptr && main->Procedure().CurrentStateId() == state && GameController::Instance().loadFinished();
}

std::filesystem::path DataFolder(const char* stem)
{
    // The process id keeps two benchmark processes apart, and a folder left under the same name is
    // emptied first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BootToHome(benchmark::State& state)
{
    engine::Log::SetStderrEnabled(false);
    const std::filesystem::path data = DataFolder("shell-bench-home");
    {
        // Not the first launch: the boot goes home.
        auto driver = OpenGame(data);
        // The block closes this driver before the measured ones open the same data folder.
        engine::PlayerPrefs::SetInt("Bramblo_FirstLogin", 1);
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto driver = OpenGame(data);
        state.ResumeTiming();
        driver->App().LoadScene(kBootSceneName);
        frames = 0;
        // The limit of 600 frames, 10 s of game time at 1/60 s, ends a boot that does not reach
        // home; the counter then shows 600.
        while (!InState(SceneState::Home) && frames < 600) {
            driver->Step(1);
            ++frames;
        }
        state.PauseTiming();
        // Closed by hand while the clock is paused: otherwise the driver would be destroyed at the
        // end of the loop body, with the clock running again.
        driver.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(data);
    NewProcess();
    engine::Log::SetStderrEnabled(true);
}

void RunningLevelFrame(benchmark::State& state)
{
    engine::Log::SetStderrEnabled(false);
    const std::filesystem::path data = DataFolder("shell-bench-level");
    {
        auto driver = OpenGame(data);
        // The named subscription lives to the end of the block, so the fake node stays installed
        // through the measured frames.
        engine::ScopedSubscription node =
            FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@1"));
        driver->App().LoadScene(kBootSceneName);
        while (!InState(SceneState::Game)) {
            driver->Step(1);
        }
        driver->Step(5);
        for (auto _ : state) {
            driver->Step(1);
        }
        // Read while the game is still open. A 0 tells that the level was no longer running at the
        // end, so the times are not those of a running level.
        state.counters["running"] = GameRuntimeManager::Instance().IsGameRun() ? 1 : 0;
    }
    std::filesystem::remove_all(data);
    NewProcess();
    engine::Log::SetStderrEnabled(true);
}

BENCHMARK(BootToHome)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RunningLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

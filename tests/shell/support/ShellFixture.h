#pragma once
// The fixture of the app-shell tests: the advert fixture's headless application on a copy of the
// game's resources with the test templates of tests/shell/fixtures laid over them (the six result
// dialogs), the shell's components and scenes registered, and every static piece of the shell put
// back as a new process has it.

#include "foundation/ui_root/UIManager.h"
#include "home/WorkflowHelper.h"
#include "shell/AppArchitecture.h"
#include "shell/AppMain.h"
#include "shell/GameState.h"
#include "shell/boot/GameController.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/GameplayNodeRouter.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelDataManager.h"
#include "shell/scenes/ShellScenes.h"
#include "shell/testing/FakeGameplayNode.h"
#include "tests/ads_analytics/support/AdvertFixture.h"

#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace shell_test {

/// The game's resources with the shell's test templates over them; made once per process.
inline const std::filesystem::path& ShellResources()
{
    static const std::filesystem::path& folder = *new std::filesystem::path([] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("shell-resources-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        fs::copy(fs::path(ANT_RESOURCES_DIR), dir, fs::copy_options::recursive);
        fs::copy(fs::path(ANT_TEST_FIXTURES_DIR) / "fixtures", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(ShellResources(), error);
        });
        return dir;
    }());
    return folder;
}

/// The game state as a new process has it (kept by name for the suites that call it).
inline void ResetShell() { ResetGameState(); }

/// A headless game on the shell's resources.
class ShellTest : public ads_test::AdvertTest {
protected:
    ShellTest() { Restart(); }
    ~ShellTest() override
    {
        engine::AsyncFile::WaitForIdle();
        driver.reset();
        ResetShell();
    }

    /// A new process on the kept data folder (or a fresh one), its clock at unixMilliseconds when given.
    void Restart(bool keepData = false, std::int64_t unixMilliseconds = 0)
    {
        services_test::StartAt at;
        if (unixMilliseconds > 0) {
            at.unixMilliseconds = unixMilliseconds;
        }
        at.resources = gameResources ? std::filesystem::path(ANT_RESOURCES_DIR) : ShellResources();
        if (keepData) {
            at.data = keptData.Path();
        }
        Start(at);
        Reset();
        ResetShell();
        EventLogger::Instance().Init("group_1");
        RegisterGameComponents();
        // The home screen and its pop-ups, as the game registers them.
        RegisterGameComponents();
        RegisterShellScenes(driver->App());
    }

    /// Loads the boot scene and steps until the launch hands over (home or game) or frames run out.
    bool Boot(int maxFrames = 400)
    {
        driver->App().LoadScene(kBootSceneName);
        return driver->StepUntil(
            [] {
                const AppMain* main = AppMain::Instance();
                return main != nullptr && main->Procedure().CurrentStateId().has_value() &&
                       main->CurrentState() != SceneState::Launch && GameController::Instance().loadFinished();
            },
            maxFrames);
    }

    /// The profile and the systems as a finished boot leaves them, without the boot itself.
    void StartRunServices()
    {
        BootProfile();
        AppArchitecture::Build();
        UIManager::Instance();
    }

    /// A scripted node in the scene, registered with the router after one frame.
    FakeGameplayNode& AddNode(const std::string& script = "")
    {
        FakeGameplayNode& node =
            engine::GameObject::Create(FakeGameplayNode::kObjectName).AddComponent<FakeGameplayNode>();
        node.SetScript(*FakeGameplayNode::ParseScript(script));
        driver->Step(1);
        return node;
    }

    GameRuntimeManager& Run() { return GameRuntimeManager::Instance(); }
    /// Restart on the game's own resources (without the shell's stand-in result screens).
    bool gameResources = false;
    static std::string UnderRoot(const std::string& name) { return "UIManager/UIRootCanvas/Root/" + name; }
};

} // namespace shell_test

#pragma once
// The scenes of the app shell as registered builders: the boot scene (the boot controller's object),
// "HomeScene", "AntGameScene" and the least "EditScene" and "GameScene" of the editor's play-test.

namespace engine {
class Application;
}

/// The boot scene's name.
inline constexpr const char* kBootSceneName = "BootScene";

/// Registers the five scenes with the application.
void RegisterShellScenes(engine::Application& app);

#pragma once
// The scenes of the app shell as registered builders: the boot scene (the boot controller's object),
// "HomeScene", "AntGameScene", and the car-level editor's "EditScene" (its template, whose play-tests return to it)
// and "GameScene" (the play-test's scene) of the car-level editor.

namespace engine {
class Application;
}

/// The boot scene's name.
inline constexpr const char* kBootSceneName = "BootScene";

/// Registers the five scenes with the application.
void RegisterShellScenes(engine::Application& app);

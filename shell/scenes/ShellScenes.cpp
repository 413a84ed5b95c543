#include "shell/scenes/ShellScenes.h"

#include "car_editor/BlockLevelEditorMain.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "home/AreaCapture.h"
#include "shell/boot/GameController.h"

#include "car_playtest/CarGameScene.h"

namespace {

/// A scene of one root named after it (its content comes with its subsystem).
void RegisterPlainScene(engine::Application& app, const char* name)
{
    app.RegisterScene(name, [name] { engine::GameObject::Create(name); });
}

} // namespace

void RegisterShellScenes(engine::Application& app)
{
    // The boot controller's wake-up is the first program code to run.
    app.RegisterScene(kBootSceneName, [] {
        engine::GameObject& controller = engine::GameObject::Create(GameController::kObjectName);
        controller.AddComponent<GameController>();
    });
    // The home scene holds the decoration areas' capture rig beside its root.
    app.RegisterScene("HomeScene", [] {
        engine::GameObject::Create("HomeScene");
        AreaCapture::CreateRig();
    });
    RegisterPlainScene(app, "AntGameScene");
    // The car-level editor's scene; its play-tests return to it.
    EditScene::Register(app);
    CarGameScene::Register(app);
}

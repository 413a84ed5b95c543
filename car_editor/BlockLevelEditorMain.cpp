/*
 * Prepares the running application for level editing and registers what the editor scene is built
 * from. EditScene::Register comes first: it registers the component types by name, then a builder
 * that instantiates the scene template made of them. Awake then sets up the run, and Start shows
 * the editor view before it announces a level that is already current. Without an application
 * object only the background and frame rate settings are skipped.
 */
#include "car_editor/BlockLevelEditorMain.h"

#include "car_editor/BlockDragItem.h"
#include "car_editor/BlockEditPanel.h"
#include "car_editor/BlockEditView.h"
#include "car_editor/BlockStartPanel.h"
#include "car_editor/CameraController.h"
#include "car_editor/TrashDragItem.h"
#include "car_playtest/CarGameScene.h"
#include "car_playtest/CarPlaytestComponents.h"
#include "engine/core/Application.h"
#include "engine/debug/DebugOptionsOverlay.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/QualitySettings.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"
#include "shell/level/EditorNotifyConst.h"
#include "shell/level/LevelDataManager.h"

void BlockLevelEditorMain::Awake()
{
    UserData::Init();
    engine::Application* app = engine::Application::Instance();
    if (app != nullptr) {
        app->SetRunInBackground(true);
    }
    UIManager::Instance().ChangeToEditor();
    if (app != nullptr) {
        app->SetTargetFrameRate(60);
    }
    engine::QualitySettings::SetShadowProjection(engine::ShadowProjection::CloseFit);
    engine::DebugOptionsOverlay::Init();
}

void BlockLevelEditorMain::Start()
{
    BlockEditView::ShowView();
    // A null current level sends nothing, so the view stays as ShowView left it.
    if (const std::shared_ptr<GameLevelConfig>& current = LevelDataManager::Instance().CurrentLevelConfig()) {
        NotificationController::Instance().SendNotification(EditorNotifyConst::LoadLevel, {current});
    }
}

void RegisterCarEditorComponents()
{
    using engine::ComponentRegistry;
    // These strings are how a template refers to a type, so a renamed class needs either its old
    // string or changed templates.
    ComponentRegistry::Register<BlockLevelEditorMain>("BlockLevelEditorMain");
    ComponentRegistry::Register<BlockEditView>("BlockEditView");
    ComponentRegistry::Register<BlockStartPanel>("BlockStartPanel");
    ComponentRegistry::Register<BlockCreatePanel>("BlockCreatePanel");
    ComponentRegistry::Register<BlockGridPanel>("BlockGridPanel");
    ComponentRegistry::Register<BlockEditPanel>("BlockEditPanel");
    ComponentRegistry::Register<BlockDragItem>("BlockDragItem");
    ComponentRegistry::Register<TrashDragItem>("TrashDragItem");
    ComponentRegistry::Register<CameraController>("CameraController");
}

namespace EditScene {

void Register(engine::Application& app)
{
    engine::RegisterPhysicsComponents();
    RegisterCarPlaytestComponents();
    RegisterCarEditorComponents();
    // The builder runs when the scene is made, so registering it creates no objects yet.
    app.RegisterScene(BlockLevelEditorMain::kSceneName, [] {
        // Only an empty layer name is filled in; a name set earlier is kept.
        if (engine::LayerMask::LayerToName(CarGameScene::kCarLayer).empty()) {
            engine::LayerMask::SetLayerName(CarGameScene::kCarLayer, "Car");
        }
        // A failed build is logged with the template's name and not reported to the caller.
        if (!engine::Templates::InstantiateScene(BlockLevelEditorMain::kSceneTemplate)) {
            engine::Log::Error(std::string("EditScene: cannot build ") + BlockLevelEditorMain::kSceneTemplate);
        }
    });
}

} // namespace EditScene

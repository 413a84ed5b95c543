/*
 * Builds the play-test scene in code: the cameras first, then one root with its named layers and
 * board managers, and last the tap reader and the node on that root. GameLogicNode::Start finds
 * the layers by the child names given here, so a name changed on one side must change on the
 * other. Register sets up the component types before it ties Build to the scene name, because
 * Build instantiates templates.
 */
#include "car_playtest/CarGameScene.h"

#include "car_playtest/BlockClickController.h"
#include "car_playtest/CarPlaytestComponents.h"
#include "car_playtest/GameLogicNode.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/WallManager.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"

namespace CarGameScene {

namespace {

engine::Camera& MakeCamera(const char* name, float depth)
{
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, -20.0f));
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetDepth(depth);
    return camera;
}

} // namespace

void Build()
{
    // Written only while the layer has no name, so a repeated build leaves it as it is. The tap
    // reader's mask looks "Car" up by this name.
    if (engine::LayerMask::LayerToName(kCarLayer).empty()) {
        engine::LayerMask::SetLayerName(kCarLayer, "Car");
    }
    const int waterLayer = engine::LayerMask::NameToLayer("Water");

    engine::Camera& mainCamera = MakeCamera("Main Camera", 0.0f);
    mainCamera.SetMainCamera(true);
    engine::Camera& carCamera = MakeCamera("CarCamera", 1.0f);
    // Drawn over the main view in a prop target mode only.
    carCamera.SetClearFlags(engine::CameraClearFlags::Depth);
    carCamera.GetGameObject().SetActive(false);

    engine::GameObject& root = engine::GameObject::Create("GameLogicNode");
    engine::GameObject& gridLayer = engine::GameObject::Create("GridLayer", &root);
    GridMapManager& grid = gridLayer.AddComponent<GridMapManager>();
    // Cells of 2 by 2 without gaps: a level of 8 rows stands 16 units tall.
    grid.gridSize = engine::Vector2(2.0f, 2.0f);
    grid.gridGap = engine::Vector2(0.0f, 0.0f);
    engine::GameObject& blockLayer = engine::GameObject::Create("BlockLayer", &root);
    blockLayer.SetLayer(waterLayer);
    engine::GameObject& slotLayer = engine::GameObject::Create("SlotLayer", &root);
    for (int i = 0; i < kSlotCount; ++i) {
        // A template that fails to load leaves out that slot only; the node later collects
        // whichever slots exist.
        if (engine::GameObject* slot = engine::Instantiate(kSlotTemplate, &slotLayer)) {
            slot->SetName("Slot" + std::to_string(i));
        }
    }
    engine::GameObject& trashLayer = engine::GameObject::Create("TrashLayer", &root);
    trashLayer.AddComponent<TrashManager>();
    engine::GameObject& wallLayer = engine::GameObject::Create("WallLayer", &root);
    wallLayer.AddComponent<WallManager>();
    engine::GameObject::Create("Belt", &root);
    root.AddComponent<BlockClickController>().mainCamera = engine::Ref<engine::Camera>(&mainCamera);

    // Added after the layers and managers that its Start looks up.
    GameLogicNode& node = root.AddComponent<GameLogicNode>();
    node.mainCamera = engine::Ref<engine::Camera>(&mainCamera);
    node.carCamera = engine::Ref<engine::Camera>(&carCamera);
}

void Register(engine::Application& app)
{
    engine::RegisterAnimationComponents();
    engine::RegisterPhysicsComponents();
    RegisterCarPlaytestComponents();
    app.RegisterScene(kSceneName, [] { Build(); });
}

} // namespace CarGameScene

/*
 * Ties the component names used in templates to their C++ types, so that instantiating a template
 * can create them. BlockItem, StorageItem, BarrierEmptyItem, BarrierItem and TrashItem also get a
 * reader, which forwards to BlockItemBase::ReadTemplate so that their common fields are read in
 * one place. The other types are registered by name alone.
 */
#include "car_playtest/CarPlaytestComponents.h"

#include "car_playtest/BlockClickController.h"
#include "car_playtest/GameLogicNode.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/SlotItem.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/WallManager.h"
#include "car_playtest/pieces/BarrierEmptyItem.h"
#include "car_playtest/pieces/BarrierItem.h"
#include "car_playtest/pieces/BlinkEffect.h"
#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/BoxColliderOutline.h"
#include "car_playtest/pieces/EditTrashItem.h"
#include "car_playtest/pieces/GridItem.h"
#include "car_playtest/pieces/IceElement.h"
#include "car_playtest/pieces/KeyElement.h"
#include "car_playtest/pieces/LockElement.h"
#include "car_playtest/pieces/ParabolicMovement.h"
#include "car_playtest/pieces/QuestionElement.h"
#include "car_playtest/pieces/RopeAutoPanel.h"
#include "car_playtest/pieces/RopeSegmentSystem.h"
#include "car_playtest/pieces/RopeTexture.h"
#include "car_playtest/pieces/StorageItem.h"
#include "car_playtest/pieces/TrashItem.h"
#include "car_playtest/pieces/ZhishengJi.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterCarPlaytestComponents()
{
    using engine::ComponentRegistry;
    using engine::TemplateReader;
    // Takes the base type, so one body serves the different pieces. The lambdas below capture it
    // by value because the registry may call them after this function has returned; a reference to
    // this local would dangle by then.
    const auto piece = [](TemplateReader& r, BlockItemBase& item) { BlockItemBase::ReadTemplate(r, item); };
    ComponentRegistry::Register<BlockItem>("BlockItem", [piece](TemplateReader& r, BlockItem& c) { piece(r, c); });
    ComponentRegistry::Register<StorageItem>("StorageItem",
                                             [piece](TemplateReader& r, StorageItem& c) { piece(r, c); });
    ComponentRegistry::Register<BarrierEmptyItem>("BarrierEmptyItem",
                                                  [piece](TemplateReader& r, BarrierEmptyItem& c) { piece(r, c); });
    ComponentRegistry::Register<BarrierItem>("BarrierItem",
                                             [piece](TemplateReader& r, BarrierItem& c) { piece(r, c); });
    ComponentRegistry::Register<GridItem>("GridItem");
    // Passengers go through the same base reader as the board pieces, so TrashItem has to stay
    // convertible to BlockItemBase.
    ComponentRegistry::Register<TrashItem>("TrashItem", [piece](TemplateReader& r, TrashItem& c) { piece(r, c); });
    ComponentRegistry::Register<EditTrashItem>("EditTrashItem");
    ComponentRegistry::Register<IceElement>("IceElement");
    ComponentRegistry::Register<QuestionElement>("QuestionElement");
    ComponentRegistry::Register<KeyElement>("KeyElement");
    ComponentRegistry::Register<LockElement>("LockElement");
    ComponentRegistry::Register<RopeTexture>("RopeTexture");
    ComponentRegistry::Register<RopeSegmentSystem>("RopeSegmentSystem");
    ComponentRegistry::Register<RopeAutoPanel>("RopeAutoPanel");
    // CarGameScene::Build adds the three managers straight to its layer objects; the entries here
    // make them available to templates as well.
    ComponentRegistry::Register<GridMapManager>("GridMapManager");
    ComponentRegistry::Register<WallManager>("WallManager");
    ComponentRegistry::Register<TrashManager>("TrashManager");
    // The scene's slots come from a template, and GameLogicNode::Start passes over slot layer
    // children that have no SlotItem.
    ComponentRegistry::Register<SlotItem>("SlotItem");
    // No reader is passed: the node's own ReadTemplate has an empty body, and its layers and
    // managers are looked up in Start.
    ComponentRegistry::Register<GameLogicNode>("GameLogicNode");
    ComponentRegistry::Register<BlockClickController>("BlockClickController");
    ComponentRegistry::Register<BoxColliderOutline>("BoxColliderOutline");
    ComponentRegistry::Register<BlinkEffect>("BlinkEffect");
    ComponentRegistry::Register<ZhishengJi>("ZhishengJi");
    ComponentRegistry::Register<ParabolicMovement>("ParabolicMovement");
}

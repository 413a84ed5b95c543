/*
 * Ties component classes to the strings under which the engine's registry knows them, so that
 * templates can refer to them by name. One function makes all the entries in a single pass and
 * keeps no state of its own; what it fills is the engine's ComponentRegistry. Each string here
 * equals its class name, but nothing derives one from the other.
 */
#include "ant_view/AntViewComponents.h"

#include "ant_view/ant/AntNestView.h"
#include "ant_view/ant/AntView.h"
#include "ant_view/box/AntBoxIceView.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/BoxOpenCloseView.h"
#include "ant_view/box/ClampItemView.h"
#include "ant_view/box/ConnectLineView.h"
#include "ant_view/box/ElementQuestionBoxView.h"
#include "ant_view/box/HammerItemView.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/debugging/AntDebugGizmos.h"
#include "ant_view/game/AntBoostButton.h"
#include "ant_view/game/AntGameNode.h"
#include "ant_view/game/GameBuySpeedTimeDialog.h"
#include "ant_view/game/MechanicUnlockPanel.h"
#include "ant_view/game/PixelAreaFrameView.h"
#include "ant_view/game/PlayerInput.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "ant_view/infrastructure/BackgroundFit.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "ant_view/pixel/AntPixelCoverView.h"
#include "ant_view/pixel/CaveView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/resources/ComponentRegistry.h"

// The template argument binds a class at compile time, while the string is plain data. Renaming a
// class therefore leaves its key unchanged, and changing a key cuts off templates that still use
// the old one. A new component type needs both its header above and a line here.
void RegisterAntViewComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AntFieldView>("AntFieldView");
    ComponentRegistry::Register<PixelPointView>("PixelPointView");
    // This type and the wooden one have no include named after them; they come in through the
    // headers above.
    ComponentRegistry::Register<AntPixelIceView>("AntPixelIceView");
    ComponentRegistry::Register<AntPixelWoodenView>("AntPixelWoodenView");
    ComponentRegistry::Register<AntNestView>("AntNestView");
    ComponentRegistry::Register<AntView>("AntView");
    // AntHoleView is declared in AntView.h next to AntView, so it has no include of its own.
    ComponentRegistry::Register<AntHoleView>("AntHoleView");
    ComponentRegistry::Register<BoxAreaView>("BoxAreaView");
    ComponentRegistry::Register<AntBoxView>("AntBoxView");
    ComponentRegistry::Register<AntBoxIceView>("AntBoxIceView");
    ComponentRegistry::Register<BoxOpenCloseView>("BoxOpenCloseView");
    ComponentRegistry::Register<ConnectLineView>("ConnectLineView");
    ComponentRegistry::Register<PixelAreaFrameView>("PixelAreaFrameView");
    ComponentRegistry::Register<CorridorFrameView>("CorridorFrameView");
    ComponentRegistry::Register<BackgroundFit>("BackgroundFit");
    ComponentRegistry::Register<AntDebugGizmos>("AntDebugGizmos");
    ComponentRegistry::Register<PlayerInput>("PlayerInput");
    ComponentRegistry::Register<AntGameNode>("AntGameNode");
    ComponentRegistry::Register<AntBoostButton>("AntBoostButton");
    ComponentRegistry::Register<VacuumPerformanceView>("VacuumPerformanceView");
    ComponentRegistry::Register<GameBuySpeedTimeDialog>("GameBuySpeedTimeDialog");
    ComponentRegistry::Register<MechanicUnlockPanel>("MechanicUnlockPanel");
    ComponentRegistry::Register<LockItemView>("LockItemView");
    ComponentRegistry::Register<HammerItemView>("HammerItemView");
    ComponentRegistry::Register<ClampItemView>("ClampItemView");
    ComponentRegistry::Register<AntKeyClusterView>("AntKeyClusterView");
    ComponentRegistry::Register<ElementQuestionPixelView>("ElementQuestionPixelView");
    ComponentRegistry::Register<ElementQuestionBoxView>("ElementQuestionBoxView");
    ComponentRegistry::Register<AntBigBlockView>("AntBigBlockView");
    ComponentRegistry::Register<CaveView>("CaveView");
}

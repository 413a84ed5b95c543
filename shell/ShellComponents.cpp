/*
 * Links the names written in templates and scenes to the C++ component types of the shell, so that
 * loading one can create the right component. Nothing is created here; the function only fills the
 * engine's registry and hands the smaller screen parts to RegisterShellUIComponents.
 */
#include "shell/ShellComponents.h"

#include "ant_view/game/AntBoostButton.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "engine/resources/ComponentRegistry.h"
#include "services/audio/AudioService.h"
#include "services/audio/ObjectPool.h"
#include "services/audio/SoundFx.h"
#include "shell/boot/GameController.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameLosePanel.h"
#include "shell/ui/GamePausePanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/GameRetryTipPanel.h"
#include "shell/ui/GameWinPanel.h"
#include "shell/ui/Guide_Decoration.h"
#include "shell/ui/LoadingUIPanel.h"
#include "shell/ui/MoreLife.h"
#include "shell/ui/ShellUIComponents.h"

void RegisterShellComponents()
{
    // The HUD template ("GameUI/GameUIPanel") carries the ant scene's boost button and vacuum show.
    engine::ComponentRegistry::Register<AntBoostButton>("AntBoostButton");
    engine::ComponentRegistry::Register<VacuumPerformanceView>("VacuumPerformanceView");
    // The string is the key that template data uses. Renaming a class must leave its string as it
    // is, unless the templates that name it change too.
    engine::ComponentRegistry::Register<GameWinPanel>("GameWinPanel");
    engine::ComponentRegistry::Register<GameLosePanel>("GameLosePanel");
    engine::ComponentRegistry::Register<GameFailPanel>("GameFailPanel");
    engine::ComponentRegistry::Register<GamePausePanel>("GamePausePanel");
    engine::ComponentRegistry::Register<GameRetryTipPanel>("GameRetryTipPanel");
    engine::ComponentRegistry::Register<GameQuitTipPanel>("GameQuitTipPanel");
    engine::ComponentRegistry::Register<MoreLife>("MoreLife");
    engine::ComponentRegistry::Register<Guide_Decoration>("Guide_Decoration");
    engine::ComponentRegistry::Register<LoadingUIPanel>("LoadingUIPanel");
    // The framework audio service, for scenes that place it.
    engine::ComponentRegistry::Register<Kestrel::Audio::AudioService>("AudioService");
    // The audio types are registered without their Kestrel::Audio namespace, so these short names
    // must stay distinct from those of other components.
    engine::ComponentRegistry::Register<Kestrel::Audio::ObjectPool>("ObjectPool");
    engine::ComponentRegistry::Register<Kestrel::Audio::PooledObject>("PooledObject");
    // A type missing from this list is not found under its name, even when its header is included
    // above.
    engine::ComponentRegistry::Register<Kestrel::Audio::SoundFx>("SoundFx");
    // The level-run screens' parts (HUD, prop dialogs, pointer, cells, effects, adapters).
    RegisterShellUIComponents();
}

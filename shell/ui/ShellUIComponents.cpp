/*
 * Ties each component class of the level-run screens to a string name in the engine's registry,
 * one call per type. It has to run before a template that names one of these types is built. The
 * name is a separate literal, so renaming a class does not change it, and changing the literal
 * cuts off templates that still use the old name.
 */
#include "shell/ui/ShellUIComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "home/NotchAdaptation.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/GameSkillItem.h"
#include "shell/ui/GameUIPanel.h"
#include "shell/ui/PropUnlockPanel.h"
#include "shell/ui/WinEventButton.h"
#include "shell/ui/WinIcon.h"
#include "shell/ui/WinItem.h"
#include "shell/ui/WinViewTurntable.h"
#include "shell/ui/adapters/BlurProjectorClip.h"
#include "shell/ui/adapters/UIBottomAdapter.h"
#include "shell/ui/adapters/UITopAdapter.h"
#include "shell/ui/effects/ParticleEffect.h"
#include "shell/ui/effects/ParticleEffectMgr.h"
#include "shop/FailShop.h"

void RegisterShellUIComponents()
{
    engine::ComponentRegistry::Register<UITopAdapter>("UITopAdapter");
    engine::ComponentRegistry::Register<UIBottomAdapter>("UIBottomAdapter");
    engine::ComponentRegistry::Register<BlurProjectorClip>("BlurProjectorClip");
    engine::ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
    engine::ComponentRegistry::Register<ParticleEffectMgr>("ParticleEffectMgr");
    // A new component type needs its include above and a line here; by convention the string
    // equals the class name.
    engine::ComponentRegistry::Register<GameUIPanel>("GameUIPanel");
    engine::ComponentRegistry::Register<GameSkillItem>("GameSkillItem");
    engine::ComponentRegistry::Register<GameBuySkillPanel>("GameBuySkillPanel");
    engine::ComponentRegistry::Register<PropUnlockPanel>("PropUnlockPanel");
    engine::ComponentRegistry::Register<WinViewTurntable>("WinViewTurntable");
    engine::ComponentRegistry::Register<WinItem>("WinItem");
    engine::ComponentRegistry::Register<LoseItem>("LoseItem");
    engine::ComponentRegistry::Register<WinIcon>("WinIcon");
    engine::ComponentRegistry::Register<WinEventButton>("WinEventButton");
    engine::ComponentRegistry::Register<FailShop>("FailShop");
    engine::ComponentRegistry::Register<NotchAdaptation>("NotchAdaptation");
}

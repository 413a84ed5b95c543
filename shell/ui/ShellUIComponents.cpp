#include "shell/ui/ShellUIComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "shell/ui/adapters/BlurProjectorClip.h"
#include "shell/ui/adapters/UIBottomAdapter.h"
#include "shell/ui/adapters/UITopAdapter.h"
#include "shell/ui/effects/ParticleEffect.h"
#include "shell/ui/effects/ParticleEffectMgr.h"

void RegisterShellUIComponents()
{
    engine::ComponentRegistry::Register<UITopAdapter>("UITopAdapter");
    engine::ComponentRegistry::Register<UIBottomAdapter>("UIBottomAdapter");
    engine::ComponentRegistry::Register<BlurProjectorClip>("BlurProjectorClip");
    engine::ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
    engine::ComponentRegistry::Register<ParticleEffectMgr>("ParticleEffectMgr");
}

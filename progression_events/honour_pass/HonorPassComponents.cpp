/*
 * Ties each honour pass component class to a text name in the engine's component registry, so that
 * templates can refer to it.
 */
#include "progression_events/honour_pass/HonorPassComponents.h"

#include "progression_events/honour_pass/HonorPassButton.h"
#include "progression_events/honour_pass/HonorPassBuyPannel.h"
#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "progression_events/honour_pass/HonorPassReward.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterHonorPassComponents()
{
    // The strings are lookup keys: renaming one here without changing the templates that use it
    // breaks the match, whatever the class is called.
    engine::ComponentRegistry::Register<HonorPassButton>("HonorPassButton");
    engine::ComponentRegistry::Register<HonorPassPannel>("HonorPassPannel");
    engine::ComponentRegistry::Register<HonorPassReward>("HonorPassReward");
    engine::ComponentRegistry::Register<HonorPassBuyPannel>("HonorPassBuyPannel");
    engine::ComponentRegistry::Register<HonorPassEndRewardPannel>("HonorPassEndRewardPannel");
}

/*
 * Ties each template name to the component class that is created for it, in one call.
 */
#include "progression_events/climbing_tower/ClimbingTowerComponents.h"

#include "progression_events/climbing_tower/ClimbingTowerCloud.h"
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"
#include "progression_events/climbing_tower/ClimbingTowerItem.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"
#include "progression_events/climbing_tower/ClimbingTowerPoster.h"
#include "progression_events/climbing_tower/ClimbingTowerScroll.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterClimbingTowerComponents()
{
    // The strings are lookup keys shared with the templates: renaming a class leaves them as they
    // are, while changing a string means changing the templates that use it too.
    engine::ComponentRegistry::Register<ClimbingTowerPanel>("ClimbingTowerPanel");
    engine::ComponentRegistry::Register<ClimbingTowerPoster>("ClimbingTowerPoster");
    engine::ComponentRegistry::Register<ClimbingTowerEnter>("ClimbingTowerEnter");
    engine::ComponentRegistry::Register<ClimbingTowerScroll>("ClimbingTowerScroll");
    engine::ComponentRegistry::Register<ClimbingTowerCloud>("ClimbingTowerCloud");
}

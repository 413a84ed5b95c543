/*
 * Ties the space trip's component classes to the text names by which templates ask for them. The
 * registrations are independent of one another, but they must have run before a template that uses
 * one of the names is loaded.
 */
#include "progression_events/space_trip/SpaceTripComponents.h"

#include "progression_events/space_trip/BottomSpaceTrip.h"
#include "progression_events/space_trip/SpaceTripButton.h"
#include "progression_events/space_trip/SpaceTripCollisionCheck.h"
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripPanel.h"
#include "progression_events/space_trip/SpaceTripPullControl.h"
#include "progression_events/space_trip/SpaceTripRewardPanel.h"

#include "engine/resources/ComponentRegistry.h"

// The strings belong to the template format: changing one means changing the templates that use
// it, while a class can be renamed without touching them.
void RegisterSpaceTripComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SpaceTripPanel>("SpaceTripPanel");
    ComponentRegistry::Register<SpaceTripRewardPanel>("SpaceTripRewardPanel");
    ComponentRegistry::Register<SpaceTripRewardItem>("SpaceTripRewardItem");
    ComponentRegistry::Register<SpaceTripButton>("SpaceTripButton");
    ComponentRegistry::Register<BottomSpaceTrip>("BottomSpaceTrip");
    ComponentRegistry::Register<SpaceTripCollisionCheck>("SpaceTripCollisionCheck");
    ComponentRegistry::Register<SpaceTripElasticBarrier>("SpaceTripElasticBarrier");
    ComponentRegistry::Register<SpaceTripPullControl>("SpaceTripPullControl");
}

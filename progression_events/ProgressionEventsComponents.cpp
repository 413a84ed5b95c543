/*
 * Ties the component names in the progression events' templates to C++ classes. The card
 * collection's classes are registered here one by one, while the space trip, honour pass and
 * climbing tower each bring their own registration function, called at the end. One call to
 * RegisterProgressionEventsComponents thus covers all four events.
 */
#include "progression_events/ProgressionEventsComponents.h"

#include "progression_events/card_collection/CardCollectButton.h"
#include "progression_events/card_collection/CardCollectCompletePanel.h"
#include "progression_events/card_collection/CardCollectDetailPanel.h"
#include "progression_events/card_collection/CardCollectItem.h"
#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "progression_events/card_collection/CardCollectMedalTipPanel.h"
#include "progression_events/card_collection/CardCollectOpenPanel.h"
#include "progression_events/card_collection/CardCollectStarsPanel.h"
#include "progression_events/card_collection/CardCollectUserInfo.h"
#include "progression_events/card_collection/CardThemeCompletePanel.h"
#include "progression_events/card_collection/FlipCardItem.h"
#include "progression_events/card_collection/SpineEventHelper.h"
#include "progression_events/climbing_tower/ClimbingTowerComponents.h"
#include "progression_events/honour_pass/HonorPassComponents.h"
#include "progression_events/space_trip/SpaceTripComponents.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterProgressionEventsComponents()
{
    // The string is the lookup key, and the compiler does not check it against the class: renaming
    // a class must leave it alone unless the templates change with it.
    engine::ComponentRegistry::Register<CardCollectMedalPanel>("CardCollectMedalPanel");
    engine::ComponentRegistry::Register<CardCollectButton>("CardCollectButton");
    engine::ComponentRegistry::Register<CardCollectCompletePanel>("CardCollectCompletePanel");
    engine::ComponentRegistry::Register<CardCollectDetailPanel>("CardCollectDetailPanel");
    engine::ComponentRegistry::Register<CardCollectItem>("CardCollectItem");
    engine::ComponentRegistry::Register<CardCollectMainPanel>("CardCollectMainPanel");
    engine::ComponentRegistry::Register<CardCollectMedalTipPanel>("CardCollectMedalTipPanel");
    engine::ComponentRegistry::Register<CardCollectOpenPanel>("CardCollectOpenPanel");
    engine::ComponentRegistry::Register<CardCollectStarsPanel>("CardCollectStarsPanel");
    engine::ComponentRegistry::Register<CardCollectUserInfo>("CardCollectUserInfo");
    engine::ComponentRegistry::Register<CardThemeCompletePanel>("CardThemeCompletePanel");
    engine::ComponentRegistry::Register<FlipCardItem>("FlipCardItem");
    engine::ComponentRegistry::Register<SpineEventHelper>("SpineEventHelper");
    // CardCollectThemeItem has no include named after it; its declaration comes in through one of
    // the headers above, so dropping an include that looks unused can break this line.
    engine::ComponentRegistry::Register<CardCollectThemeItem>("CardCollectThemeItem");
    // A new component of these three events belongs in the event's own function, not in the list
    // above.
    RegisterSpaceTripComponents();
    RegisterHonorPassComponents();
    RegisterClimbingTowerComponents();
}

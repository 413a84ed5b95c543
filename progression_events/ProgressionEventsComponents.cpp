#include "progression_events/ProgressionEventsComponents.h"

#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "progression_events/honour_pass/HonorPassComponents.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterProgressionEventsComponents()
{
    engine::ComponentRegistry::Register<CardCollectMedalPanel>("CardCollectMedalPanel");
    RegisterHonorPassComponents();
}

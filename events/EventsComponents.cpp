#include "events/EventsComponents.h"

#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "events/sailing_race/SailingRaceRankingItem.h"
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterEventsComponents()
{
    engine::ComponentRegistry::Register<SailingRacePanel>("SailingRacePanel");
    engine::ComponentRegistry::Register<SailingRaceRankingItem>("SailingRaceRankingItem");
    engine::ComponentRegistry::Register<SailingRaceLauncherPanel>("SailingRaceLauncherPanel");
    engine::ComponentRegistry::Register<SailingRaceButton>("SailingRaceButton");
    engine::ComponentRegistry::Register<SelectLevelSailingRaceRanking>("SelectLevelSailingRaceRanking");
    engine::ComponentRegistry::Register<SelectLevelRacePlayerInfo>("SelectLevelRacePlayerInfo");
}

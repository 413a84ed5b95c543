/*
 * Ties each live event's component classes to the text names by which templates ask for them. The
 * work is one flat run of registrations, grouped by event, with no condition and no result. A
 * class that a template names has to be registered before that template is instantiated, so this
 * call belongs ahead of the opening of any event panel. The compiler checks the class in each line
 * but not the text beside it.
 */
#include "events/EventsComponents.h"

#include "events/airship_race/AirshipItem.h"
#include "events/airship_race/AirshipRaceButton.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/airship_race/SelectLevelAirshipRaceRanking.h"
#include "events/hundred_race/HundredRaceApply.h"
#include "events/hundred_race/HundredRaceButton.h"
#include "events/hundred_race/HundredRacePanel.h"
#include "events/hundred_race/HundredRacePieces.h"
#include "events/hundred_race/HundredRaceResultPanel.h"
#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushPanel.h"
#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "events/sailing_race/SailingRaceRankingItem.h"
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"
#include "events/solo_race/SoloRaceAnimationPanel.h"
#include "events/solo_race/SoloRaceButton.h"
#include "events/solo_race/SoloRacePanel.h"
#include "events/solo_race/SoloRaceProgress.h"
#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectButton.h"
#include "events/team_collect/TeamCollectPanel.h"

#include "engine/resources/ComponentRegistry.h"

// To add a component, include its header above and add a line here with the exact name its
// template uses. Renaming a class does not require a new text; changing the text without changing
// the templates breaks the link between them.
void RegisterEventsComponents()
{
    engine::ComponentRegistry::Register<SailingRacePanel>("SailingRacePanel");
    engine::ComponentRegistry::Register<SailingRaceRankingItem>("SailingRaceRankingItem");
    engine::ComponentRegistry::Register<SailingRaceLauncherPanel>("SailingRaceLauncherPanel");
    engine::ComponentRegistry::Register<SailingRaceButton>("SailingRaceButton");
    engine::ComponentRegistry::Register<SelectLevelSailingRaceRanking>("SelectLevelSailingRaceRanking");
    // This type has no include of its own name; it comes in through one of the event headers
    // above, so an include that looks unneeded may be supplying it.
    engine::ComponentRegistry::Register<SelectLevelRacePlayerInfo>("SelectLevelRacePlayerInfo");
    // The airship race registers its panel together with the smaller pieces, such as items and
    // player rows, because each piece is a component that is looked up by its own name.
    engine::ComponentRegistry::Register<AirshipRacePanel>("AirshipRacePanel");
    engine::ComponentRegistry::Register<AirshipItem>("AirshipItem");
    engine::ComponentRegistry::Register<AirshipRacePlayerInfo>("AirshipRacePlayerInfo");
    engine::ComponentRegistry::Register<AirshipRaceLauncherPanel>("AirshipRaceLauncherPanel");
    engine::ComponentRegistry::Register<AirshipRaceStatus>("AirshipRaceStatus");
    engine::ComponentRegistry::Register<AirshipRaceButton>("AirshipRaceButton");
    engine::ComponentRegistry::Register<SelectLevelAirshipRaceRanking>("SelectLevelAirshipRaceRanking");
    // The pearl rush has two includes for five components, so removing either can take several
    // types away.
    engine::ComponentRegistry::Register<PearlRushButton>("PearlRushButton");
    engine::ComponentRegistry::Register<PearlRushLauncherPanel>("PearlRushLauncherPanel");
    engine::ComponentRegistry::Register<BottomPearlRush>("BottomPearlRush");
    engine::ComponentRegistry::Register<PearlRushPanel>("PearlRushPanel");
    engine::ComponentRegistry::Register<PearlRushRankingItem>("PearlRushRankingItem");
    engine::ComponentRegistry::Register<SoloRacePanel>("SoloRacePanel");
    engine::ComponentRegistry::Register<SoloRaceAnimationPanel>("SoloRaceAnimationPanel");
    engine::ComponentRegistry::Register<SoloRaceProgress>("SoloRaceProgress");
    // The spelling is part of the key: the text must stay letter for letter as the templates have
    // it, even if the class is renamed.
    engine::ComponentRegistry::Register<HeadVertucalAnimation>("HeadVertucalAnimation");
    engine::ComponentRegistry::Register<SoloRaceButton>("SoloRaceButton");
    // The box and rank items are registered beside the panel, as registering a panel does not
    // register the components inside it.
    engine::ComponentRegistry::Register<TeamCollectButton>("TeamCollectButton");
    engine::ComponentRegistry::Register<TeamCollectApply>("TeamCollectApply");
    engine::ComponentRegistry::Register<TeamCollectPanel>("TeamCollectPanel");
    engine::ComponentRegistry::Register<TeamCollectBoxItem>("TeamCollectBoxItem");
    engine::ComponentRegistry::Register<TeamCollectRankItem>("TeamCollectRankItem");
    // The last group covers the hundred-player race from its entry button to its result panel,
    // followed by the pieces used on the race view.
    engine::ComponentRegistry::Register<HundredRaceButton>("HundredRaceButton");
    engine::ComponentRegistry::Register<HundredRaceApply>("HundredRaceApply");
    engine::ComponentRegistry::Register<HundredRaceFindPanel>("HundredRaceFindPanel");
    engine::ComponentRegistry::Register<HundredRaceStatus>("HundredRaceStatus");
    engine::ComponentRegistry::Register<HundredRacePanel>("HundredRacePanel");
    engine::ComponentRegistry::Register<HundredRaceResultPanel>("HundredRaceResultPanel");
    engine::ComponentRegistry::Register<HundredRacePoint>("HundredRacePoint");
    engine::ComponentRegistry::Register<HundredRacePlayer>("HundredRacePlayer");
    engine::ComponentRegistry::Register<HundredRaceBoat>("HundredRaceBoat");
    engine::ComponentRegistry::Register<HundredRaceProgress>("HundredRaceProgress");
    engine::ComponentRegistry::Register<HundredRaceWaterEffect>("HundredRaceWaterEffect");
}

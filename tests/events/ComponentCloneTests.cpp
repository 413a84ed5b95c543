// The events' components, each built from a template entry that sets every field and then cloned: the
// copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every event component that a
// shipped template uses has a case; one without template fields only has to clone.

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "events/EventsComponents.h"
#include "events/airship_race/AirshipItem.h"
#include "events/airship_race/AirshipRaceButton.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/airship_race/SelectLevelAirshipRaceRanking.h"
#include "events/hundred_race/HundredRaceButton.h"
#include "events/hundred_race/HundredRacePieces.h"
#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushPanel.h"
#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"
#include "events/solo_race/SoloRaceAnimationPanel.h"
#include "events/solo_race/SoloRaceButton.h"
#include "events/solo_race/SoloRacePanel.h"
#include "events/solo_race/SoloRaceProgress.h"
#include "events/team_collect/TeamCollectButton.h"
#include "foundation/FoundationComponents.h"
#include "rewards/RewardsComponents.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/events/support/EventsFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Adds nothing to the events' fixture but a suite name of its own; both tests below work from the
// same table, so a new component needs just one new row.
class EventComponentCloneTest : public events_test::EventsTest {};

// The table both tests read. Each row holds a component's name as templates write it, the template
// fields as bare JSON pairs without the outer braces, and the list of C++ fields to compare. Rows
// that set fields name the type twice in FieldsOf, and rows with an empty text name it once; keep
// that pairing when a component gains its first template field.
std::vector<engine_test::CloneCase> Cases()
{
    // Neighbouring values differ on purpose where a type has several alike: sprite1 is icon_gold
    // and sprite2 icon_star, the two score colours are unequal, and BoxPosY runs 10, 20, 30. A
    // clone that mixed up two neighbours or reordered a list would then not match its source,
    // which equal values would hide.
    return {
        {"AirshipItem", R"("m_SprAwardBg": ["icon_gold"], "m_SprBox": ["icon_star", "icon_gold"])",
         FieldsOf<AirshipItem, AirshipItem>()},
        {"AirshipRaceButton", "", FieldsOf<AirshipRaceButton>()},
        {"AirshipRaceLauncherPanel", "", FieldsOf<AirshipRaceLauncherPanel>()},
        {"AirshipRacePanel", R"("BoxPosY": [10, 20, 30])", FieldsOf<AirshipRacePanel, AirshipRacePanel>()},
        {"AirshipRacePlayerInfo", "", FieldsOf<AirshipRacePlayerInfo>()},
        {"AirshipRaceStatus", "", FieldsOf<AirshipRaceStatus>()},
        {"BottomPearlRush", "", FieldsOf<BottomPearlRush>()},
        {"HeadVertucalAnimation", "", FieldsOf<HeadVertucalAnimation>()},
        {"HundredRaceButton", "", FieldsOf<HundredRaceButton>()},
        {"HundredRacePoint", R"("AnimIndex": 2)", FieldsOf<HundredRacePoint, HundredRacePoint>()},
        {"HundredRaceProgress", R"("sprite1": "icon_gold", "sprite2": "icon_star", "sprite3": "icon_gold",
            "sprite4": "icon_star")",
         FieldsOf<HundredRaceProgress, HundredRaceProgress>()},
        {"PearlRushButton", "", FieldsOf<PearlRushButton>()},
        {"PearlRushLauncherPanel", "", FieldsOf<PearlRushLauncherPanel>()},
        {"PearlRushPanel", "", FieldsOf<PearlRushPanel>()},
        {"PearlRushRankingItem", R"("RankingSprites": ["icon_gold"], "BoxSprites": ["icon_star"],
            "m_PlayerScoreColor": "#102030FF", "m_OtherScoreColor": "#405060FF")",
         FieldsOf<PearlRushRankingItem, PearlRushRankingItem>()},
        {"SailingRaceButton", "", FieldsOf<SailingRaceButton>()},
        {"SelectLevelAirshipRaceRanking", R"("m_SprBox": ["icon_gold", "icon_star"])",
         FieldsOf<SelectLevelAirshipRaceRanking, SelectLevelAirshipRaceRanking>()},
        {"SelectLevelRacePlayerInfo", "", FieldsOf<SelectLevelRacePlayerInfo>()},
        {"SelectLevelSailingRaceRanking", R"("P_SelectLevelSailingRacePlayerInfo": "UIManager/SailingRace/Other")",
         FieldsOf<SelectLevelSailingRaceRanking, SelectLevelSailingRaceRanking>()},
        {"SoloRaceAnimationPanel", "", FieldsOf<SoloRaceAnimationPanel>()},
        {"SoloRaceButton", "", FieldsOf<SoloRaceButton>()},
        {"SoloRacePanel", "", FieldsOf<SoloRacePanel>()},
        {"SoloRaceProgress", "", FieldsOf<SoloRaceProgress>()},
        {"TeamCollectButton", "", FieldsOf<TeamCollectButton>()},
    };
}

// Guards the table itself: a component that comes into use in a shipped template without a row
// here makes this test fail, so the clone test cannot silently miss it.
TEST_F(EventComponentCloneTest, EveryEventComponentOfTheShippedTemplatesHasACase)
{
    // The registrations come as two separate callbacks. The first covers the layers that the
    // events build on, the second only the events' own types, and that split tells which types
    // need a row here. A lower layer moved into the second callback would demand rows for its
    // types too.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
            RegisterRewardsComponents();
        },
        [] { RegisterEventsComponents(); });
}

TEST_F(EventComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // A JSON array with one object, Content, that has an empty rect. It is handed over once for
    // the whole table, not per row.
    const std::string targets = R"([{"name": "Content", "rect": {}}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace

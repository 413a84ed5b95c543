// The progression events' components, each built from a template entry that sets every field and then
// cloned: the copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every such
// component that a shipped template uses has a case; one without template fields only has to clone.

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "progression_events/ProgressionEventsComponents.h"
#include "progression_events/card_collection/CardCollectButton.h"
#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "progression_events/climbing_tower/ClimbingTowerCloud.h"
#include "progression_events/honour_pass/HonorPassButton.h"
#include "progression_events/honour_pass/HonorPassBuyPannel.h"
#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "progression_events/honour_pass/HonorPassReward.h"
#include "progression_events/space_trip/SpaceTripButton.h"
#include "rewards/RewardsComponents.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/events/support/EventsFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Adds nothing to the shared events fixture; the name of its own groups these tests under one
// suite.
class ProgressionComponentCloneTest : public events_test::EventsTest {};

// Both tests read this one table, so a new row is checked for coverage and for cloning at once. A
// row holds the component's type name, the template fields as JSON members without their braces,
// and the field check for that type.
std::vector<engine_test::CloneCase> Cases()
{
    // A row with fields sets each to a recognisable value, such as moveSpeed 35 with two sprite
    // names, so that a field the clone dropped would show. The rows that set fields name their
    // type twice in FieldsOf; the rows with empty field text name it once.
    return {
        {"CardCollectButton", "", FieldsOf<CardCollectButton>()},
        {"CardCollectMedalPanel", "", FieldsOf<CardCollectMedalPanel>()},
        {"CardCollectThemeItem", R"("themeId": 3)", FieldsOf<CardCollectThemeItem, CardCollectThemeItem>()},
        {"ClimbingTowerCloud", R"("moveSpeed": 35, "cloudSprites": ["icon_gold", "icon_star"])",
         FieldsOf<ClimbingTowerCloud, ClimbingTowerCloud>()},
        {"HonorPassButton", "", FieldsOf<HonorPassButton>()},
        {"HonorPassBuyPannel", "", FieldsOf<HonorPassBuyPannel>()},
        {"HonorPassEndRewardPannel", "", FieldsOf<HonorPassEndRewardPannel>()},
        {"HonorPassPannel", "", FieldsOf<HonorPassPannel>()},
        {"HonorPassReward", "", FieldsOf<HonorPassReward>()},
        {"SpaceTripButton", "", FieldsOf<SpaceTripButton>()},
    };
}

TEST_F(ProgressionComponentCloneTest, EveryProgressionComponentOfTheShippedTemplatesHasACase)
{
    // The registrations come in two groups: engine, foundation and rewards types first, then the
    // progression events' own. Only types of the second group are expected to have a row in
    // Cases().
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
            RegisterRewardsComponents();
        },
        [] { RegisterProgressionEventsComponents(); });
}

TEST_F(ProgressionComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Gives every case the same extra object, "Content", with an empty rect. No field text in the
    // table refers to it by name.
    const std::string targets = R"([{"name": "Content", "rect": {}}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace

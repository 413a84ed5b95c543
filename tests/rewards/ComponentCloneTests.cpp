// The reward components, each built from a template entry that sets every field and then cloned: the
// copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every reward component that a
// shipped template uses has a case; one without template fields only has to clone.

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "rewards/AwardItem.h"
#include "rewards/BoxItem.h"
#include "rewards/ChestItem.h"
#include "rewards/CommonAwardItemCell.h"
#include "rewards/DailySignPanel.h"
#include "rewards/OpenBoxView.h"
#include "rewards/OpenChest.h"
#include "rewards/RewardsComponents.h"
#include "rewards/SignCell.h"
#include "rewards/StarAni.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/rewards/support/RewardFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

class RewardComponentCloneTest : public rewards_test::RewardFixture {};

// Feeds both tests below, so a new reward component is added here once. A case holds the type
// name, the members of its template entry as JSON without the outer braces, and the fields to
// compare. A component without template fields has an empty entry and names its class once in
// FieldsOf, the others name it twice.
std::vector<engine_test::CloneCase> Cases()
{
    // The values are names of the target objects in the clone test and must match them exactly.
    // The exception is m_ItemPrefab, which holds the path of a prefab.
    return {
        {"AwardItem", R"("imgIcon": "Graphic", "infiniteRoot": "Content", "txtInfinite": "Text", "txtNum": "Text",
            "cardRoot": "Content", "txtCard": "Text", "doubleRoot": "Content", "doubleValue1": "Text",
            "doubleValue2": "Text", "xSign": "Content")",
         FieldsOf<AwardItem, AwardItem>()},
        {"BoxItem", R"("m_ImgIcon": "Graphic", "m_InfiniteRoot": "Content", "m_TxtInfinite": "Text",
            "m_TxtNum": "Text")",
         FieldsOf<BoxItem, BoxItem>()},
        {"ChestItem", R"("ImgIcon": "Graphic", "TxtNum": "Text")", FieldsOf<ChestItem, ChestItem>()},
        {"CommonAwardItemCell", "", FieldsOf<CommonAwardItemCell>()},
        {"DailySignPanel", R"("btnClose": "Button", "rootGifts": "Content")",
         FieldsOf<DailySignPanel, DailySignPanel>()},
        {"OpenBoxView", R"("m_TxtTip": "Text", "m_TxtTitle": "Text", "m_SkeRoot": "Content", "m_ItemRoot": "Content",
            "m_StartPos": "Content", "m_EndPos": "Content", "m_ItemPrefab": "UIManager/OpenBox/BoxItem",
            "m_continueBtn": "Button")",
         FieldsOf<OpenBoxView, OpenBoxView>()},
        {"OpenChest", R"("ClaimTran": "Content", "StartTran": "Content", "EndTran": "Content", "LeftTran": "Content",
            "RightTran": "Content", "AdTrans": "Content", "m_giftSpine": "Skeleton", "m_winningSpine": "Skeleton",
            "m_commonGiftBox": "Skeleton", "m_groupRankBox": "Skeleton", "BtnClaim": "Button")",
         FieldsOf<OpenChest, OpenChest>()},
        {"SignCell", "", FieldsOf<SignCell>()},
        {"StarAni", "", FieldsOf<StarAni>()},
    };
}

TEST_F(RewardComponentCloneTest, EveryRewardComponentOfTheShippedTemplatesHasACase)
{
    // The registrations come in two groups, the engine and foundation types first and the reward
    // types second, because a case is asked for the reward types alone. A reward component that
    // starts to be used in a shipped template makes this test fail until Cases() lists it.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
        },
        [] { RegisterRewardsComponents(); });
}

// Five targets serve all the cases, because fields may share one: the five label fields of
// AwardItem all point at "Text". Each target carries the component its fields need, such as an
// Image on "Graphic" or a SkeletonGraphic on "Skeleton", while "Content" has just a rect. A case
// with a field of a new kind needs a new target here as well.
TEST_F(RewardComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Targets for the fields that name other objects by path.
    const std::string targets = R"([
        {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Content", "rect": {}},
        {"name": "Skeleton", "rect": {}, "components": [{"type": "SkeletonGraphic"}]},
        {"name": "Button", "rect": {}, "components": [{"type": "Button"}]}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace

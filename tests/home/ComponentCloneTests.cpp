// The home screens' components, each built from a template entry that sets every field and then cloned:
// the copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every home component that
// a shipped template uses has a case; one without template fields only has to clone.

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "events/EventsComponents.h"
#include "foundation/FoundationComponents.h"
#include "home/ActFreeCoin.h"
#include "home/AreaCapture.h"
#include "home/DecorateViewUIPanel.h"
#include "home/GoldReserveGetTip.h"
#include "home/HomeComponents.h"
#include "home/I18nText.h"
#include "home/LanguageItem.h"
#include "home/LevelChestUIPanel.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_Areas.h"
#include "home/MainUI_FixedPage.h"
#include "home/MoreFlowerTip.h"
#include "home/NewSettingDialog.h"
#include "home/PageView.h"
#include "home/RankItem.h"
#include "home/SceneCompleteReward.h"
#include "home/SetLanguage.h"
#include "home/SettingPlayerUIPanel.h"
#include "home/StarChestUIPanel.h"
#include "home/TaskDetailPanel.h"
#include "home/TaskOpenTipDialog.h"
#include "home/TaskRewardUIPanel.h"
#include "home/TipDialog.h"
#include "home/TransitionUIPanel.h"
#include "home/TurntableUIPanel.h"
#include "home/VoteUIPanel.h"
#include "progression_events/ProgressionEventsComponents.h"
#include "rewards/RewardsComponents.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/home/support/HomeFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Adds nothing to the home fixture; it gives the two tests below a suite name of their own.
class HomeComponentCloneTest : public home_test::HomeFixture {};

// Builds the table that both tests read: one looks in it for the component types in use, the other
// builds and clones each row. A row holds the type name as templates spell it, the JSON members to
// put in the component's entry, and the accessor for the fields to compare. Rows without JSON pass
// the type to FieldsOf once, rows that set fields pass it twice. Object names in the JSON, such as
// "Content" or "Text", must exist in the target list of the clone test.
std::vector<engine_test::CloneCase> Cases()
{
    // The five numbers in the PageView row (700, 200, 40, 1 and 3) all differ, so a clone that
    // mixed up two of these fields would not compare equal. Keep new values distinct for the same
    // reason.
    return {
        {"ActFreeCoin", "", FieldsOf<ActFreeCoin>()},
        {"AreaCapture", "", FieldsOf<AreaCapture>()},
        {"DecorateViewUIPanel", "", FieldsOf<DecorateViewUIPanel>()},
        {"GoldReserveGetTip", "", FieldsOf<GoldReserveGetTip>()},
        {"I18nText", "", FieldsOf<I18nText>()},
        {"LanguageItem", "", FieldsOf<LanguageItem>()},
        {"LevelChestUIPanel", "", FieldsOf<LevelChestUIPanel>()},
        {"MainUIPanel", "", FieldsOf<MainUIPanel>()},
        {"MainUI_AreaItem", "", FieldsOf<MainUI_AreaItem>()},
        {"MainUI_FixedPage", "", FieldsOf<MainUI_FixedPage>()},
        {"MoreFlowerTip", "", FieldsOf<MoreFlowerTip>()},
        {"NewSettingDialog", "", FieldsOf<NewSettingDialog>()},
        {"PageDot", R"("move": "Content", "icon": "Graphic", "caption": "Text")", FieldsOf<PageDot, PageDot>()},
        {"PageItem", "", FieldsOf<PageItem>()},
        {"PageView", R"("listView": "Content", "dotRoot": "Content", "snap": "Content", "pages": ["Content"],
            "dots": ["Content"], "pageWidth": 700, "snapWidthExpand": 200, "snapRizeExpand": 40, "firstPage": 1,
            "lastPage": 3)",
         FieldsOf<PageView, PageView>()},
        {"RankItem", "", FieldsOf<RankItem>()},
        {"SceneCompleteReward", R"("ClaimTran": "Content", "StartTran": "Content", "EndTran": "Content",
            "LeftTran": "Content", "RightTran": "Content")",
         FieldsOf<SceneCompleteReward, SceneCompleteReward>()},
        {"SetLanguage", "", FieldsOf<SetLanguage>()},
        {"SettingPlayerUIPanel", "", FieldsOf<SettingPlayerUIPanel>()},
        {"StarChestUIPanel", "", FieldsOf<StarChestUIPanel>()},
        {"TaskDetailPanel", "", FieldsOf<TaskDetailPanel>()},
        {"TaskOpenTipDialog", "", FieldsOf<TaskOpenTipDialog>()},
        {"TaskRewardUIPanel", "", FieldsOf<TaskRewardUIPanel>()},
        {"TipDialog", R"("txtTip": "Text")", FieldsOf<TipDialog, TipDialog>()},
        {"TransitionUIPanel", "", FieldsOf<TransitionUIPanel>()},
        {"TurntableUIPanel", "", FieldsOf<TurntableUIPanel>()},
        {"VoteUIPanel", "", FieldsOf<VoteUIPanel>()},
        {"WinningStreakQuit", "", FieldsOf<WinningStreakQuit>()},
        {"WinningStreakTip", "", FieldsOf<WinningStreakTip>()},
    };
}

// Keeps the table from falling behind: a home component that starts to be used by a shipped
// template without a row in Cases() makes this test fail, so a new component needs its row in the
// same change.
TEST_F(HomeComponentCloneTest, EveryHomeComponentOfTheShippedTemplatesHasACase)
{
    // The registrations come in two groups so that the check can tell home's own component types
    // from those that other modules bring. Types from the first group need no row here; types that
    // only the second group adds do.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
            RegisterRewardsComponents();
            // Home registers the events' components too; their own table covers them.
            RegisterEventsComponents();
            // Registered with the other modules' types, so a template that uses a progression
            // event component does not call for a row in the home table.
            RegisterProgressionEventsComponents();
        },
        [] { RegisterHomeComponents(); },
        // The decoration screen's part views and buttons belong to one built screen.
        {"DecorationUI"});
}

// Each row's JSON names other objects by path, so the targets have to carry the component the
// field refers to: "Graphic" has an Image for PageDot's icon, "Text" has a Label for PageDot's
// caption and TipDialog's txtTip, and "Content" is a bare rect for fields that need no more than
// the object.
TEST_F(HomeComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Targets for the fields that name other objects by path.
    const std::string targets = R"([
        {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Content", "rect": {}},
        {"name": "Button", "rect": {}, "components": [{"type": "Button"}]}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace

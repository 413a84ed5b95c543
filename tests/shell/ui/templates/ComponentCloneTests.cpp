// The game screens' components, each built from a template entry that sets every field and then cloned:
// the copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every shell component that
// a shipped template uses has a case; one without template fields only has to clone.

#include "ant_view/game/AntBoostButton.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "rewards/RewardsComponents.h"
#include "shell/ShellComponents.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameLosePanel.h"
#include "shell/ui/GamePausePanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/GameRetryTipPanel.h"
#include "shell/ui/GameSkillItem.h"
#include "shell/ui/GameUIPanel.h"
#include "shell/ui/GameWinPanel.h"
#include "shell/ui/Guide_Decoration.h"
#include "shell/ui/LoadingUIPanel.h"
#include "shell/ui/LoseItem.h"
#include "shell/ui/MoreLife.h"
#include "shell/ui/PropUnlockPanel.h"
#include "shell/ui/WinEventButton.h"
#include "shell/ui/WinIcon.h"
#include "shell/ui/WinItem.h"
#include "shell/ui/WinViewTurntable.h"
#include "shell/ui/adapters/UITopAdapter.h"
#include "shell/ui/effects/ParticleEffect.h"
#include "shell/ui/effects/ParticleEffectMgr.h"
#include "shop/FailShop.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/shell/support/ShellFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Checks that copying a shell component loses none of the data its template gave it. One table,
// Cases(), feeds both tests: the first compares it with the component types found in the shipped
// templates, the second builds and clones what it lists. The table also depends on the second
// test's target objects, because its field texts refer to them by name. The class adds nothing to
// the shell fixture and only gives the tests their suite name.
class ShellComponentCloneTest : public shell_test::ShellTest {};

// A case is the type name, the template fields to set and the fields to compare. The field text is
// the inside of a JSON object without its braces. A row with an empty text names its type once in
// FieldsOf, and a row that sets fields names it twice, so a component that gains its first field
// changes in both places.
std::vector<engine_test::CloneCase> Cases()
{
    // Differing values let a mixed-up copy show: m_MusicSprites is gold then star, m_SoundSprites
    // star then gold and m_VibrateSprites gold twice, so swapping two of these lists would not
    // compare equal.
    return {
        {"AntBoostButton", "", FieldsOf<AntBoostButton>()},
        {"FailShop", "", FieldsOf<FailShop>()},
        {"GameBuySkillPanel", "", FieldsOf<GameBuySkillPanel>()},
        {"GameFailPanel", "", FieldsOf<GameFailPanel>()},
        {"GameLosePanel", R"("m_PreviewBtn": "Button")", FieldsOf<GameLosePanel, GameLosePanel>()},
        {"GamePausePanel",
         R"("m_MusicSprites": ["icon_gold", "icon_star"], "m_SoundSprites": ["icon_star", "icon_gold"],
            "m_VibrateSprites": ["icon_gold", "icon_gold"])",
         FieldsOf<GamePausePanel, GamePausePanel>()},
        {"GameQuitTipPanel",
         R"("m_HeartMax": "Content", "BtnClose": "Button", "BtnStay": "Button", "BtnQuit": "Button")",
         FieldsOf<GameQuitTipPanel, GameQuitTipPanel>()},
        {"GameRetryTipPanel", R"("m_HeartMax": "Content")", FieldsOf<GameRetryTipPanel, GameRetryTipPanel>()},
        {"GameSkillItem", R"("SkillId": 3, "UnlockLv": 5)", FieldsOf<GameSkillItem, GameSkillItem>()},
        {"GameUIPanel", "", FieldsOf<GameUIPanel>()},
        {"GameWinPanel", "", FieldsOf<GameWinPanel>()},
        {"Guide_Decoration", "", FieldsOf<Guide_Decoration>()},
        {"LoadingUIPanel", "", FieldsOf<LoadingUIPanel>()},
        {"LoseItem", R"("m_ImgIcon": "Graphic", "m_TxtNum": "Text")", FieldsOf<LoseItem, LoseItem>()},
        {"MoreLife", R"("CoinTran": "Content", "BtnAdTran": "Content", "TxtUserCoin": "Text", "TxtLife": "Text",
            "TxtTime": "Text", "TxtPrice": "Text", "BtnCoin": "Button", "BtnClose": "Button", "CoinPrice": 900)",
         FieldsOf<MoreLife, MoreLife>()},
        {"ParticleEffect", "", FieldsOf<ParticleEffect>()},
        {"ParticleEffectMgr", R"("m_Prefab": "Effects/Wind", "m_Type": 2)",
         FieldsOf<ParticleEffectMgr, ParticleEffectMgr>()},
        {"PropUnlockPanel", "", FieldsOf<PropUnlockPanel>()},
        {"UITopAdapter", "", FieldsOf<UITopAdapter>()},
        {"VacuumPerformanceView", "", FieldsOf<VacuumPerformanceView>()},
        {"WinEventButton", "", FieldsOf<WinEventButton>()},
        {"WinIcon", R"("m_LeftSide": "Content", "m_RightSide": "Content")", FieldsOf<WinIcon, WinIcon>()},
        {"WinItem", "", FieldsOf<WinItem>()},
        {"WinViewTurntable", R"("pointer": "Content", "_multipleList": [2, 3], "_xChange": [-10, 10],
            "_selectScale": 1.5, "_x": 100, "_speedTime": 3, "_addX": false)",
         FieldsOf<WinViewTurntable, WinViewTurntable>()},
    };
}

TEST_F(ShellComponentCloneTest, EveryShellComponentOfTheShippedTemplatesHasACase)
{
    // The other modules register in the first callback and the shell alone in the second, which
    // keeps the types that need a case here apart from the engine, foundation and rewards types
    // that the same templates use.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
            RegisterRewardsComponents();
        },
        [] { RegisterShellComponents(); });
}

TEST_F(ShellComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Targets for the fields that name other objects by path.
    const std::string targets = R"([
        {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Content", "rect": {}},
        {"name": "Button", "rect": {}, "components": [{"type": "Button"}]}])";
    // The path fields of the table resolve against these targets: "Graphic" carries an Image,
    // "Text" a Label, "Button" a Button, and "Content" just a rect. A row that names another
    // object, or needs another component on one, needs its target added above.
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace

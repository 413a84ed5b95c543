/*
 * Guards the link between screen code and template data, where a renamed or missing child would
 * otherwise show up only when the screen is used. Each screen template is instantiated under the
 * UI root and its component is asked which children it failed to bind. A second test looks up HUD
 * objects by path and counts the events covered by the win icon strip.
 */
#include "support/LevelRunFixture.h"

#include "engine/resources/Templates.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameLosePanel.h"
#include "shell/ui/GamePausePanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/GameRetryTipPanel.h"
#include "shell/ui/GameUIPanel.h"
#include "shell/ui/GameWinPanel.h"
#include "shell/ui/MoreLife.h"
#include "shell/ui/PropUnlockPanel.h"
#include "shell/ui/WinEventButton.h"
#include "shell/ui/WinIcon.h"

#include <functional>
#include <set>

namespace {

using levelrun_test::LevelRunTest;

class ScreenTemplates : public LevelRunTest {};

// Returns the names the screen could not bind, empty when it found them all. A null object or a
// root without the component gives one readable entry instead of an empty list, so a missing
// script cannot pass as a complete screen.
template <class T>
std::vector<std::string> MissingOf(engine::GameObject* object)
{
    T* screen = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (screen == nullptr) {
        return {"<no " + std::string(typeid(T).name()) + " on the template's root>"};
    }
    return screen->MissingChildren();
}

TEST_F(ScreenTemplates, EveryScreenTemplateLoadsAndBindsEveryChildItAsksFor)
{
    // Pairs a template path with the check for its component type. The MissingOf instances share
    // one signature, which lets a single loop handle unrelated screen classes.
    struct Row {
        const char* path;
        std::function<std::vector<std::string>(engine::GameObject*)> missing;
    };
    const Row rows[] = {
        {"GameUI/GameUIPanel", MissingOf<GameUIPanel>},
        {"GameUI/GameWinPanel", MissingOf<GameWinPanel>},
        {"GameUI/GameLosePanel", MissingOf<GameLosePanel>},
        {"GameUI/GameFailPanel", MissingOf<GameFailPanel>},
        {"GameUI/GameRetryTipPanel", MissingOf<GameRetryTipPanel>},
        {"GameUI/GameQuitTipPanel", MissingOf<GameQuitTipPanel>},
        {"GameUI/GamePausePanel", MissingOf<GamePausePanel>},
        {"GameUI/GameBuySkillPanel", MissingOf<GameBuySkillPanel>},
        {"GameUI/PropUnlockPanel", MissingOf<PropUnlockPanel>},
        {"UIManager/BattleUI/MoreLife", MissingOf<MoreLife>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::string error;
        engine::GameObject* object =
            engine::Templates::Instantiate(row.path, &UIManager::Instance().Root()->GetGameObject(), &error);
        ASSERT_NE(object, nullptr) << error;
        EXPECT_EQ(row.missing(object), std::vector<std::string>{});
        // Destroyed and stepped before the next row, so a screen does not stay under the root
        // while another one is loaded.
        engine::Destroy(*object);
        driver->Step(1);
    }
}

TEST_F(ScreenTemplates, TheHudCarriesTheNamedPropButtonsAndTheWinIconEveryEvent)
{
    engine::GameObject* hud = UIManager::Instance().LoadUi("GameUI/GameUIPanel");
    ASSERT_NE(hud, nullptr);
    // Looked up by exact path below the HUD's root, so renaming one of these objects in the
    // template fails here.
    for (const char* path : {"Trans_Skill/skill_10011", "Trans_Skill/skill_10012", "Trans_Skill/skill_10013",
                             "btn_speed2x", "spine_guide"}) {
        EXPECT_NE(hud->Find(path), nullptr) << path;
    }
    std::string error;
    engine::GameObject* strip = engine::Templates::Instantiate("UIManager/GameUI/WinIcon", nullptr, &error);
    ASSERT_NE(strip, nullptr) << error;
    // A set keeps one entry for buttons that share an event, so the size of 11 stands for
    // different events and not for the number of buttons.
    std::set<int> events;
    // The true argument takes in inactive buttons as well, so an event's button counts even while
    // it is hidden.
    for (WinEventButton* button : strip->GetComponentsInChildren<WinEventButton>(true)) {
        events.insert(static_cast<int>(button->Event));
    }
    EXPECT_EQ(events.size(), 11u) << "one button per event";
    EXPECT_NE(strip->GetComponent<WinIcon>(), nullptr);
}

} // namespace

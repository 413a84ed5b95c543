/*
 * Loads a table of templates from the resource directory and checks that the children looked up by
 * name exist, in two cases with a check of the component as well. An unknown component or a
 * renamed child therefore fails here and not when a screen opens.
 */
#include "engine/core/Application.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/CountDown.h"
#include "rewards/AwardTip.h"
#include "shell/GameState.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Every template the screen framework ships loads, and carries the children its code finds by name.
TEST(FoundationTemplates, EveryShippedTemplateLoadsWithTheChildrenItsCodeBinds)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    // Has to come before the first load, since templates refer to components by their registered
    // names.
    RegisterGameComponents();
    // Makes the loads below read the templates anew instead of reusing cached ones.
    engine::Templates::ClearCache();
    const struct {
        const char* path;
        std::vector<const char*> children;
        std::function<bool(GameObject&)> check;
    } cases[] = {
        {"Prefab/UIRootCanvas", {"Root", "UICamera", "EventSystem"}, nullptr},
        {"UIManager/Common/award_tip",
         {"Bg/ItemRoot"},
         [](GameObject& tip) {
             return tip.GetComponent<AwardTip>() != nullptr && tip.GetComponent<AwardTip>()->ItemRoot() != nullptr;
         }},
        {"UIManager/Common/award_item", {"Icon", "Num"}, nullptr},
        {"UIManager/Common/CountDownItem",
         {"label time"},
         [](GameObject& item) { return item.GetComponent<CountDown>() != nullptr; }},
        {"Effects/Ef_Flower", {}, nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        GameObject* object = engine::Templates::Instantiate(c.path, nullptr, &error);
        // Ends the test at the first template that fails to load, as there is no object left to
        // examine.
        ASSERT_NE(object, nullptr) << c.path << ": " << error;
        for (const char* child : c.children) {
            EXPECT_NE(object->Find(child), nullptr) << c.path << " has no " << child;
        }
        // Rows without a check hold an empty function, and calling that would throw.
        if (c.check) {
            EXPECT_TRUE(c.check(*object)) << c.path;
        }
        engine::Destroy(*object);
        // Lets the destruction finish before the next template is built.
        driver.Step();
    }
}

} // namespace

// The badge dialog: the texts of each badge, the tip an unowned badge plays, the callback of an owned
// one, and one live dialog.
#include "progression_events/card_collection/CardCollectMedalPanel.h"
#include "tests/progression_events/support/CardsFixture.h"

#include "home/I18n.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cards_test::CardsTest;

// Path of the dialog's own object. Child paths such as /Frame/btn_equip are appended to it, so it
// carries no trailing slash.
const std::string kMedal = "UIManager/UIRootCanvas/Root/CardCollectMedalPanel";

using CardCollectMedalPanelTest = CardsTest;

// The badge id picks the texts, while the item count picks what btn_equip does: at 0 the tap plays
// the tip, at 1 it runs the callback.
TEST_F(CardCollectMedalPanelTest, EachBadgeShowsItsCollectionAndEquipActsByOwnership)
{
    struct Case {
        std::int32_t badge;
        bool owned;
        const char* title;
        const char* tip;
    };
    const Case cases[] = {
        {501000, false, "Spring Badge!", "You need to claim Spring Badge from Spring Collection!"},
        {500000, false, "Winter Badge!", "You need to claim Winter Badge from Winter Collection!"},
        {500000, true, "Winter Badge!", "You need to claim Winter Badge from Winter Collection!"},
        {500100, false, "Winter Badge!", "You need to claim Winter Badge from Winter Collection!"}, // the template's
    };
    I18n::Init(); // the English table, as the boot loads it
    for (const Case& c : cases) {
        SetItem(c.badge, c.owned ? 1 : 0);
        int calls = 0;
        CardCollectMedalPanel::ShowView([&] { ++calls; }, c.badge);
        // Both requests count into the same variable, so an owned badge must end with calls == 1;
        // running a callback for each request would give 2.
        CardCollectMedalPanel::ShowView([&] { ++calls; }, c.badge); // still one dialog
        driver->StepSeconds(0.4f);
        ASSERT_NE(driver->Find(kMedal), nullptr) << c.badge;
        // Find returns a single object for a path and would not reveal a duplicate, so the
        // siblings under the dialog's parent are counted by name.
        const engine::Transform& root = *driver->Find(kMedal)->GetTransform().Parent();
        int dialogs = 0;
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            dialogs += root.GetChild(i)->GetGameObject().Name() == "CardCollectMedalPanel" ? 1 : 0;
        }
        EXPECT_EQ(dialogs, 1) << c.badge;
        EXPECT_EQ(driver->ReadLabel(kMedal + "/Frame/text_title"), c.title) << c.badge;
        EXPECT_EQ(driver->ReadLabel(kMedal + "/Frame/text_tips"), c.tip) << c.badge;
        ASSERT_TRUE(driver->Tap(kMedal + "/Frame/btn_equip"));
        driver->StepSeconds(0.5f);
        EXPECT_EQ(calls, c.owned ? 1 : 0) << c.badge;
        // Read 0.5 s after the tap, when the tip of an unowned badge is still below the -250 that
        // an untouched tip keeps.
        const float tipY = driver->Find(kMedal + "/Frame/text_tips")->GetTransform().LocalPosition().y;
        if (c.owned) {
            EXPECT_FLOAT_EQ(tipY, -250.0f) << "no tip for an owned badge";
        } else {
            EXPECT_LT(tipY, -260.0f) << c.badge << ": the tip rises from below";
        }
        // The next case counts dialogs from zero, so this one has to be gone before the loop goes
        // on.
        ASSERT_TRUE(driver->Tap(kMedal + "/Frame/Close"));
        driver->StepSeconds(0.4f);
        EXPECT_EQ(driver->Find(kMedal), nullptr) << "closing destroys it";
    }
}

} // namespace

// The space trip's small screens: the stage reward list (order, marks, scroll position), the entry
// icon (its timer, red dot, the offline tap) and the win multiplier badge.
#include "tests/progression_events/space_trip/SpaceTripFixture.h"

#include "progression_events/space_trip/BottomSpaceTrip.h"
#include "progression_events/space_trip/SpaceTripButton.h"
#include "progression_events/space_trip/SpaceTripRewardPanel.h"

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"

#include <gtest/gtest.h>

namespace {

using space_trip_test::SpaceTripTest;

// Gives every TEST_F below a stored trip that is ready before its body runs. The scroll test does
// without it, because ScrollPosition is static and depends only on its three arguments.
class SpaceTripScreensTest : public SpaceTripTest {
protected:
    SpaceTripScreensTest()
    {
        Store();
        MakeTripReady();
    }
    // Looks the panel up again on each call and gives null when there is none, so callers assert
    // on the result before using it.
    static SpaceTripRewardPanel* RewardPanel()
    {
        return engine::Application::Instance()->FindObjectOfType<SpaceTripRewardPanel>();
    }
};

// 1.0 is the top of the list and 0.0 the bottom. The first case divides the target offset 222.5 by
// the scrollable range 465 and subtracts from one, about 0.52. The next two pin the clamping at
// both ends, the last a range with nothing to scroll.
TEST(SpaceTripRewardList, ScrollsToTheStageInProgress)
{
    EXPECT_FLOAT_EQ(SpaceTripRewardPanel::ScrollPosition(5, 3, 400), 1.0f - 222.5f / 465.0f);
    EXPECT_FLOAT_EQ(SpaceTripRewardPanel::ScrollPosition(5, 5, 400), 1.0f) << "the target is at least 0";
    EXPECT_FLOAT_EQ(SpaceTripRewardPanel::ScrollPosition(5, 1, 400), 0.0f) << "the target is at most the range";
    EXPECT_FLOAT_EQ(SpaceTripRewardPanel::ScrollPosition(1, 1, 400), 1.0f) << "a list that does not fill the view";
}

TEST_F(SpaceTripScreensTest, TheRewardListShowsTheLastStageOnTopWithItsMarks)
{
    // A stage is marked when it lies below curlevel: at 3, stages 2 and 1 are marked and 5, 4 and
    // 3 stay locked. The finished trip stands at 6, one past the last stage, so all five are
    // marked.
    struct Case {
        const char* name;
        std::int32_t curlevel;
        bool finished;
        std::vector<bool> marks; // stage 5 first
    };
    const Case cases[] = {
        {"at stage 3", 3, false, {false, false, false, true, true}},
        {"all done", 6, true, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        Player().curlevel = c.curlevel;
        Player().isGetReward = c.finished;
        SpaceTripRewardPanel::ShowView();
        driver->Step(2);
        SpaceTripRewardPanel* list = RewardPanel();
        ASSERT_NE(list, nullptr) << c.name;
        std::vector<SpaceTripRewardItem*> rows;
        // Rows are collected in child order, because that order is what puts stage 5 on top.
        // Children without a SpaceTripRewardItem are skipped, so other content does not shift the
        // indices.
        for (engine::GameObject* child : list->content->Children()) {
            if (auto* row = child->GetComponent<SpaceTripRewardItem>()) {
                rows.push_back(row);
            }
        }
        ASSERT_EQ(rows.size(), 5u) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Row 0 must read "5" and row 4 "1".
            EXPECT_EQ(rows[i]->txt_num->Text(), std::to_string(5 - i)) << c.name;
            EXPECT_EQ(rows[i]->img_finish->ActiveSelf(), c.marks[i]) << c.name << " row " << i;
            // The lock is the exact opposite of the finish mark, so a row never shows both or
            // neither.
            EXPECT_EQ(rows[i]->img_lock->ActiveSelf(), !c.marks[i]) << c.name << " row " << i;
        }
        EXPECT_TRUE(rows[0]->isBox) << "stage 5 pays a box";
        EXPECT_FALSE(rows[4]->img_line->ActiveSelf()) << "no line below stage 1";
        // The panel has to be gone before the next case, or RewardPanel() could return this one
        // with the old marks.
        engine::Destroy(list->GetGameObject());
        driver->Step(2);
    }
}

TEST_F(SpaceTripScreensTest, TheIconCountsDownShowsItsDotAndOpensOnlyOnline)
{
    // The children are built by hand, with these names, before SpaceTripButton is added. The test
    // never assigns ReminderImage or the label to the button, so it has to find them itself.
    engine::GameObject& icon = engine::GameObject::Create("SpaceTripButton", &UIManager::Instance().GetGameObject());
    engine::GameObject& background = engine::GameObject::Create("background", &icon);
    engine::GameObject::Create("remind", &background).AddComponent<engine::Image>();
    engine::GameObject& timeBg = engine::GameObject::Create("time bg", &background);
    auto& time = engine::GameObject::Create("time text", &timeBg).AddComponent<engine::Label>();
    auto& button = icon.AddComponent<SpaceTripButton>();
    // With a single second left the label already reads "End", and one ball is enough to light the
    // dot.
    Trip().Config().endTime = kNow + 1;
    Player().ballCount = 1;
    driver->Step(2);
    EXPECT_EQ(time.Text(), "End");
    EXPECT_TRUE(button.ReminderImage->GetGameObject().ActiveSelf());
    Player().ballCount = 0;
    // The dot is not expected to follow the count at once; a little over one second is run first.
    driver->StepSeconds(1.1f);
    EXPECT_FALSE(button.ReminderImage->GetGameObject().ActiveSelf());

    // Reachability is global device state, so it is set back below before the tap that should open
    // the panel.
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    button.OnClick();
    driver->Step(2);
    EXPECT_EQ(Panel(), nullptr) << "offline a tap does nothing";
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    button.OnClick();
    driver->Step(2);
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(SpaceTripScreensTest, TheBadgeMovesFromTheEntryMultipleToTheCurrentOne)
{
    // The cases place multiple 2 at x -60, 4 at 0 and 6 at 60. litAtEnd is the multiple whose
    // highlighted image should show after the move.
    struct Case {
        const char* name;
        std::int32_t entry, current;
        float startX, endX;
        std::int32_t litAtEnd;
    };
    const Case cases[] = {
        {"a win from 2 to 6", 2, 6, -60, 60, 6},
        {"a loss keeps the entry multiple", 4, 1, 0, 0, 4},
        {"no entry multiple", 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The fixture's constructor prepares only the first case. Resetting the singletons keeps
        // an entry multiple from leaking into the next one, and the trip must then be stored and
        // made ready again.
        events_test::ResetEvents();
        Kestrel::Tools::ResetSingletons();
        Store();
        MakeTripReady();
        Player().multiple = c.entry;
        if (c.entry > 0) {
            // The entry multiple is taken while Player().multiple still holds it; the assignment
            // below then overwrites that with the current one. Swapping the two would make start
            // and end equal. With entry 0 nothing is recorded.
            Trip().SetEnterGameMultiple();
        }
        Player().multiple = c.current;
        engine::GameObject* badge = BottomSpaceTrip::Create(UIManager::Instance().GetGameObject());
        ASSERT_NE(badge, nullptr) << c.name;
        auto* bottom = badge->GetComponent<BottomSpaceTrip>();
        // One frame shows the icon still at its start, and the second stepped below is enough for
        // it to arrive.
        driver->Step(1);
        EXPECT_NEAR(bottom->Go_Icon->GetTransform().LocalPosition().x, c.startX, 1e-3f) << c.name;
        driver->StepSeconds(1.0f);
        EXPECT_NEAR(bottom->Go_Icon->GetTransform().LocalPosition().x, c.endX, 1e-3f) << c.name;
        // Each multiple has a plain and a highlighted image, and exactly one of the pair shows.
        for (std::size_t i = 0; i < BottomSpaceTrip::kMultiples.size(); ++i) {
            const bool lit = BottomSpaceTrip::kMultiples[i] == c.litAtEnd;
            EXPECT_EQ(bottom->highlighted[i]->ActiveSelf(), lit) << c.name << " x" << BottomSpaceTrip::kMultiples[i];
            EXPECT_EQ(bottom->plain[i]->ActiveSelf(), !lit) << c.name << " x" << BottomSpaceTrip::kMultiples[i];
        }
        engine::Destroy(*badge);
        driver->Step(1);
    }
}

} // namespace

/*
 * Checks the reward list popup from request to callback: which layout and slots it picks for a
 * number of rewards, when its cells and tap button appear, and what it hands to the overlay that
 * flies the rewards away. Requests go in through ShowRewardPopUIPanel, and the outcome is read
 * from the scene tree by path, from HomeRewardInfos() and from the callbacks. Only one list is
 * open at a time and a further request waits for it to close. Timing matters throughout, because
 * cells appear 0.1 s after the call and the button half a second after them.
 */
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonAwardItemCell.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/render/Frame.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kList = "UIManager/UIRootCanvas/Root/CommomRewardPopTip";

// The last title and any waiting request are held statically, outside a single list, so Clear runs
// before and after each test.
class RewardListTest : public rewards_test::RewardFixture {
protected:
    RewardListTest() { CommomRewardPopTip::Clear(); }
    ~RewardListTest() override { CommomRewardPopTip::Clear(); }

    // Builds rewards with distinct ids, so the map has exactly count entries: Rewards(3) gives
    // 99991 with 10, 10011 with 20 and 10012 with 30. A count of 0 gives an empty map.
    static CommomRewardPopTip::RewardMap Rewards(int count)
    {
        CommomRewardPopTip::RewardMap map;
        for (int i = 0; i < count; ++i) {
            map[i == 0 ? 99991 : 10010 + i] = 10 * (i + 1);
        }
        return map;
    }
    /// The reward cells of the open list that show.
    static std::vector<CommonAwardItemCell*> Cells()
    {
        std::vector<CommonAwardItemCell*> cells;
        if (CommomRewardPopTip* list = CommomRewardPopTip::Existing()) {
            // With no open list the result is empty rather than an error, and hidden cells are
            // left out.
            for (engine::GameObject* child : list->GetGameObject().Children()) {
                if (auto* cell = child->GetComponent<CommonAwardItemCell>(); cell != nullptr && child->ActiveSelf()) {
                    cells.push_back(cell);
                }
            }
        }
        return cells;
    }
    // Only a single reward uses Panel_one; every other count, 0 included, uses Panel_multi.
    std::string Layout(int count) const { return std::string(kList) + (count == 1 ? "/Panel_one" : "/Panel_multi"); }
};

TEST_F(RewardListTest, RowsSlotsLayoutAndCellScaleFollowTheCount)
{
    // A row holds three slots, so 4 rewards fill row 0 and one slot of row 1, while 12 fill all
    // four rows. A lone reward is drawn larger, at 1.2.
    struct Row {
        int count;
        std::vector<bool> rows;
        int slotsInLastRow;
        float scale;
    };
    const std::vector<Row> rows = {
        {1, {true, false, false, false}, 1, 1.2f},
        {4, {true, true, false, false}, 1, 1.0f},
        {6, {true, true, false, false}, 3, 1.0f},
        {12, {true, true, true, true}, 3, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        CommomRewardPopTip::ShowRewardPopUIPanel(Rewards(row.count), "Title");
        CommomRewardPopTip* list = CommomRewardPopTip::Existing();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(driver->IsActive(Layout(row.count)));
        // The argument 2 or 1 only picks the layout this count does not use.
        EXPECT_FALSE(driver->IsActive(Layout(row.count == 1 ? 2 : 1)));
        EXPECT_EQ(driver->ReadLabel(Layout(row.count) + "/titleText").value_or(""), "Title");
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(driver->IsActive(std::string(kList) + "/posList/Row" + std::to_string(r)), row.rows[r]) << r;
        }
        // The last used row, counted from 0: 4 rewards give 3 / 3 = 1, 6 give 5 / 3 = 1 and 12
        // give 11 / 3 = 3.
        const int lastRow = (row.count - 1) / 3;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(driver->IsActive(std::string(kList) + "/posList/Row" + std::to_string(lastRow) + "/Slot" +
                                       std::to_string(s)),
                      s < row.slotsInLastRow);
        }
        EXPECT_EQ(list->PosList().size(), static_cast<std::size_t>(row.count));
        EXPECT_TRUE(Cells().empty()) << "cells come 0.1 s after the call";
        driver->StepSeconds(1.0f);
        const std::vector<CommonAwardItemCell*> cells = Cells();
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(row.count));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i]->GetTransform().LocalScale().x, row.scale, 1e-4f);
            // Cell i has to stand on slot position i, so cells and PosList() share one order.
            EXPECT_NEAR(cells[i]->GetTransform().Position().x, list->PosList()[i].x, 1e-3f);
        }
        list->OnCloseBtnClick();
        // Closing the list starts the flying overlay, which is shut here so that it does not run
        // on into the next count.
        CommonHomeGetRewardTip::TryClose();
        driver->Step(1);
    }
}

// The button is due at about 0.6 s, so the test looks at 0.55 s and again at 0.65 s.
TEST_F(RewardListTest, TheTapShowsHalfASecondAfterTheCellsAndFliesEveryRewardThenCallsBack)
{
    std::vector<std::string> order;
    bool flown = false;
    CommomRewardPopTip::ShowRewardPopUIPanel(
        Rewards(2), "Gift",
        [&order] { order.push_back(CommonHomeGetRewardTip::IsShow() ? "finish, flying" : "finish"); },
        [&flown] { flown = true; });
    const std::string tap = Layout(2) + "/tapBtn";
    driver->StepSeconds(0.55f);
    EXPECT_FALSE(driver->IsActive(tap));
    driver->Tap(std::string(kList) + "/Mask");
    EXPECT_NE(CommomRewardPopTip::Existing(), nullptr) << "the mask does nothing before the button shows";
    driver->StepSeconds(0.1f);
    ASSERT_TRUE(driver->IsActive(tap));
    const std::vector<HomeRewardInfo> infos = CommomRewardPopTip::Existing()->HomeRewardInfos();
    ASSERT_EQ(infos.size(), 2u);
    // A negative z marks a position that is not a real point on the home screen, here the target
    // of the coins. The start is a real slot, so its z is not negative.
    EXPECT_LT(infos[0].TargetPos.z, 0.0f) << "coins fly to the overlay's own counter";
    EXPECT_GE(infos[0].StartPos.z, 0.0f);
    EXPECT_EQ(infos[1].TargetPos, engine::Vector3(0, 0, 0)) << "no home screen and no shop";
    ASSERT_TRUE(driver->Tap(tap));
    EXPECT_EQ(order, std::vector<std::string>{"finish, flying"});
    EXPECT_EQ(CommomRewardPopTip::Existing(), nullptr);
    // Four seconds let the flight finish, which the second callback needs.
    driver->StepSeconds(4.0f);
    EXPECT_TRUE(flown);
    EXPECT_EQ(driver->Find(kList), nullptr) << "the list is destroyed";
}

// With no cells to wait for, the mask still becomes tappable, and by 0.7 s a tap on it closes the
// list and calls back exactly once.
TEST_F(RewardListTest, AnEmptyMapStillClosesAndCallsBack)
{
    int finished = 0;
    CommomRewardPopTip::ShowRewardPopUIPanel({}, "None", [&finished] { ++finished; });
    EXPECT_TRUE(driver->IsActive(Layout(0)));
    driver->StepSeconds(0.7f);
    EXPECT_TRUE(Cells().empty());
    ASSERT_TRUE(driver->Tap(std::string(kList) + "/Mask"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CommomRewardPopTip::Existing(), nullptr);
}

// There are twelve slots, so of 14 rewards only indices 0 to 11 get a cell. The other two still
// appear in HomeRewardInfos(), with a negative start z in place of a slot position.
TEST_F(RewardListTest, RewardsPastTwelveFlyFromTheOverlayAndARequestWhileOpenWaits)
{
    std::vector<std::string> order;
    CommomRewardPopTip::ShowRewardPopUIPanel(Rewards(14), "Many", [&order] { order.push_back("first"); });
    CommomRewardPopTip::ShowRewardPopUIPanel(Rewards(1), "Next", [&order] { order.push_back("second"); });
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Many") << "the second waits";
    driver->StepSeconds(0.7f);
    EXPECT_EQ(Cells().size(), 12u);
    const std::vector<HomeRewardInfo> infos = CommomRewardPopTip::Existing()->HomeRewardInfos();
    ASSERT_EQ(infos.size(), 14u);
    EXPECT_GE(infos[11].StartPos.z, 0.0f);
    EXPECT_LT(infos[12].StartPos.z, 0.0f);
    EXPECT_LT(infos[13].StartPos.z, 0.0f);
    // Closing the first list opens the waiting one within the same call, which is why Existing()
    // is checked with no step in between.
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Next");
    // The second list runs its own delay from its opening, so its cell needs this wait as well.
    driver->StepSeconds(0.7f);
    EXPECT_EQ(Cells().size(), 1u);
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RewardListTest, TheCellsAreDrawnApartOnThePanel)
{
    // A player sees each reward on the panel, one slot apart, after the list has stood a while.
    CommomRewardPopTip::ShowRewardPopUIPanel(Rewards(2), "t");
    driver->StepSeconds(1.5f);
    const std::vector<CommonAwardItemCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    const engine::Frame frame = driver->Render();
    // A sample away from the cells serves as the panel's own colour, against which each cell's
    // pixel is compared.
    const engine::Color32 panel = frame.At(frame.Width() / 2, frame.Height() / 2 + 250);
    std::vector<engine::Vector2> points;
    for (CommonAwardItemCell* cell : cells) {
        // Cells hold world positions, and the UI camera turns them into the pixel coordinates the
        // frame is read with.
        const engine::Vector2 at = engine::RectTransformUtility::WorldToScreenPoint(UIManager::Instance().Came2D(),
                                                                                    cell->GetTransform().Position());
        points.push_back(at);
        const engine::Color32 seen = frame.At(static_cast<int>(at.x), static_cast<int>(at.y));
        // Fails only when all three channels equal the panel's, so a difference in one is enough
        // to count the cell as drawn.
        EXPECT_FALSE(seen.r == panel.r && seen.g == panel.g && seen.b == panel.b)
            << "the cell at " << at.x << "," << at.y << " shows only the panel";
    }
    EXPECT_GT(std::fabs(points[0].x - points[1].x), 150.0f) << "each cell stands in its own slot";
}

} // namespace

/*
 * Checks how a single reward cell and the award tip turn ids and amounts into labels, and when
 * they appear, hide and go back to the pool. Cells and tips are made from their templates under
 * the UI root and filled by the method under test, after which the labels are read back from the
 * objects. The tip parses a flat text of id,amount pairs split by semicolons and uses a flag to
 * decide whether to rebuild its items. Timed effects are checked just before and just after they
 * should end.
 */
#include "rewards/AwardTip.h"
#include "rewards/CommonAwardItemCell.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/pools/TemplateLoadManager.h"
#include "home/TaskManager.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vector3;

class RewardCellTest : public rewards_test::RewardFixture {
protected:
    CommonAwardItemCell& Cell()
    {
        // Each call asks for another cell and leaves it active under the UI root but not filled
        // in; the caller must run one of the Init methods on it.
        GameObject* object = UserData::CreatCommonAwardItemCell();
        EXPECT_NE(object, nullptr);
        object->SetParent(&UIManager::Instance().Root()->GetGameObject(), false);
        object->SetActive(true);
        return *object->GetComponent<CommonAwardItemCell>();
    }
    static bool Active(const engine::Ref<engine::Image>& image) { return image && image->GetGameObject().ActiveSelf(); }

    AwardTip& Tip()
    {
        AwardTip* tip = TemplateLoadManager::CreateFromTemplate<AwardTip>(
            "UIManager/Common/award_tip", &UIManager::Instance().Root()->GetGameObject());
        EXPECT_NE(tip, nullptr);
        return *tip;
    }
    static std::vector<std::string> Items(const AwardTip& tip)
    {
        std::vector<std::string> items;
        // An item's object name is its id and its Num label the amount, so 100 coins read as
        // "99991 100". The order is that of the children.
        for (GameObject* item : tip.ItemRoot()->GetGameObject().Children()) {
            items.push_back(item->Name() + " " + item->Find("Num")->GetComponent<engine::Label>()->Text());
        }
        return items;
    }
};

TEST_F(RewardCellTest, TheCellTemplateBindsEveryChild)
{
    CommonAwardItemCell& cell = Cell();
    EXPECT_TRUE(cell.endlessImg && cell.doubleImg && cell.m_AwardItemImg && cell.m_AwardNumText && cell.m_ErrorText);
    EXPECT_TRUE(cell.timeText && cell.m_Canvas && cell.m_CardRoot && cell.m_TxtCard);
}

TEST_F(RewardCellTest, EachSpecialItemShowsItsOwnLabel)
{
    TaskManager::Instance().InitTaskFromLocal();
    // At most one of endless, doubled and card is true in a row, and it tells which label holds
    // the text. A null sprite means that the picture is not checked.
    struct Case {
        int id;
        int count;
        bool endless;
        bool doubled;
        bool card;
        const char* label;
        const char* sprite;
    };
    // Times are in seconds: 3660 is 3600 + 60 and shows as 1H1m, 3600 as 1H. Coins show the bare
    // amount and plain items put an x before it, while the pack's label gives a number of cards
    // and not its count of 1.
    const std::vector<Case> cases = {
        {22222, 3660, false, true, false, "1H1m", "Task_Flower"}, {500002, 1, false, false, true, "3 Cards", nullptr},
        {60015, 1, false, false, false, "x1", nullptr},           {20111, 3600, true, false, false, "1H", nullptr},
        {99991, 100, false, false, false, "100", nullptr},        {10011, 2, false, false, false, "x2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CommonAwardItemCell& cell = Cell();
        cell.InitCellData(c.id, c.count, AwardCellShowType::Normal, Vector3(0, 0, 0), 1.0f, 4);
        EXPECT_EQ(Active(cell.endlessImg), c.endless);
        EXPECT_EQ(Active(cell.doubleImg), c.doubled);
        EXPECT_EQ(cell.m_CardRoot->GetGameObject().ActiveSelf(), c.card);
        std::string shown;
        if (c.doubled) {
            shown = cell.doubleImg->GetGameObject().FindChild("Text")->GetComponent<engine::Label>()->Text();
        } else if (c.card) {
            shown = cell.m_TxtCard->Text();
        } else if (c.endless) {
            shown = cell.timeText->Text();
        } else {
            EXPECT_TRUE(cell.m_AwardNumText->Enabled());
            shown = cell.m_AwardNumText->Text();
        }
        EXPECT_EQ(shown, c.label);
        if (c.sprite != nullptr) {
            EXPECT_EQ(cell.m_AwardItemImg->GetSprite()->name, c.sprite);
        }
        EXPECT_EQ(cell.AwardId, c.id);
        // A normal cell takes the order passed in, 4, without overriding the sorting; a popup copy
        // does override it, so as to lie on top.
        EXPECT_FALSE(cell.m_Canvas->OverrideSorting());
        EXPECT_EQ(cell.m_Canvas->SortingOrder(), 4);
    }
}

TEST_F(RewardCellTest, APopupCopyRisesFadesReturnsToThePoolAndCreditsTheReward)
{
    SetCoins(0);
    CommonAwardItemCell& cell = Cell();
    cell.InitCellData(99991, 40, AwardCellShowType::Normal, Vector3(0, 0, 0), 1.0f, 4);
    cell.CreatSelfPopupCell(Vector3(1, 1, 0));
    // The credit comes with the call, before any frame has run, so it does not depend on the
    // animation reaching its end.
    EXPECT_EQ(UserData::m_nCoin(), 40);
    CommonAwardItemCell* copy = nullptr;
    // The call does not hand the copy back, so it is found as the active cell under the root that
    // is not the source. Inactive cells are skipped.
    for (GameObject* child : UIManager::Instance().Root()->GetGameObject().Children()) {
        auto* candidate = child->GetComponent<CommonAwardItemCell>();
        if (candidate != nullptr && candidate != &cell && child->ActiveSelf()) {
            copy = candidate;
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_Canvas->OverrideSorting());
    EXPECT_EQ(copy->m_Canvas->SortingOrder(), CommonAwardItemCell::kTopOrder);
    EXPECT_NEAR(copy->GetTransform().Position().y, 1.5f, 1e-3f) << "half a unit above the origin";
    // The handle turns false when its object is destroyed, so a live handle to an inactive object
    // shows that the copy was kept and not deleted. The checks at 0.7 and 0.9 s lie on either side
    // of the 0.8 s end.
    const engine::Ref<CommonAwardItemCell> kept(*copy);
    driver->StepSeconds(0.7f);
    EXPECT_TRUE(kept->GetGameObject().ActiveSelf());
    driver->StepSeconds(0.2f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->GetGameObject().ActiveSelf()) << "back in the pool after 0.8 s";
}

TEST_F(RewardCellTest, TheTipKeepsItsItemsForTheSameFlagAndReadsTheFlatText)
{
    AwardTip& tip = Tip();
    tip.ShowAwards("99991,100;20111,3600", 7, AwardTip::FixType::Default);
    EXPECT_EQ(Items(tip), (std::vector<std::string>{"99991 100", "20111 1H"}));
    // The address tells whether the child is still the same object. While the flag stays 7, the
    // new text "10011,1" is ignored.
    const GameObject* first = tip.ItemRoot()->GetGameObject().GetChild(0);
    tip.HideTip();
    tip.ShowAwards("10011,1", 7, AwardTip::FixType::Default);
    EXPECT_TRUE(tip.GetGameObject().ActiveSelf());
    EXPECT_EQ(tip.ItemRoot()->GetGameObject().GetChild(0), first) << "the same flag rebuilds nothing";
    tip.ShowAwards("10011,1;20112,30;", 8, AwardTip::FixType::Default);
    // A time of 30 s holds no full hour or minute, so the label of 20112 stays empty although the
    // item itself is made.
    EXPECT_EQ(Items(tip), (std::vector<std::string>{"10011 x1", "20112 ", "0 x0"})) << "a trailing ';' adds 0 x0";
    EXPECT_EQ(tip.GetItemCout(), 3);
    EXPECT_EQ(tip.GetItemTotalHeight(), 150.0f);

    EXPECT_FALSE(tip.ItemRoot()->GetGameObject().ActiveSelf()) << "the items appear a frame later";
    driver->Step(2);
    EXPECT_TRUE(tip.ItemRoot()->GetGameObject().ActiveSelf());
}

TEST_F(RewardCellTest, ThreeItemsMakeOneRowAndAPressAnywhereHidesTheTip)
{
    AwardTip& tip = Tip();
    tip.ShowAwardsNoFlag("10011,1;10012,1;10013,1", AwardTip::FixType::ThreeOneRow);
    driver->Step(2);
    ASSERT_NE(tip.GridLayout(), nullptr);
    EXPECT_EQ(tip.GridLayout()->GetConstraint(), engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(tip.GridLayout()->ConstraintCount(), 3);
    // Four items no longer make a single row, so the grid must drop the fixed count of three that
    // the call before had set.
    tip.ShowAwardsNoFlag("10011,1;10012,1;10013,1;99991,5", AwardTip::FixType::ThreeOneRow);
    driver->Step(2);
    EXPECT_EQ(tip.GridLayout()->GetConstraint(), engine::GridLayoutGroup::Constraint::Flexible);

    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::GlobalClick));
    EXPECT_FALSE(tip.GetGameObject().ActiveSelf());
}

TEST_F(RewardCellTest, AnErrorCellShowsItsNoticeFadesAndReturnsToThePool)
{
    CommonAwardItemCell& cell = Cell();
    const engine::Ref<CommonAwardItemCell> kept(cell);
    engine::ScopedLogCapture log;
    cell.InitErrorItem("No reward", Vector3(1, 2, 0));
    EXPECT_TRUE(cell.m_ErrorText->Enabled());
    EXPECT_EQ(cell.m_ErrorText->Text(), "No reward:'?????????"
                                        "?!'");
    EXPECT_FALSE(Active(cell.m_AwardItemImg));
    EXPECT_EQ(cell.GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_TRUE(log.Contains("No reward", engine::LogLevel::Error));
    // The checks at 3.9 and 4.1 s lie on either side of the 4 s end.
    driver->StepSeconds(3.9f);
    EXPECT_TRUE(kept->GetGameObject().ActiveSelf());
    driver->StepSeconds(0.2f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->GetGameObject().ActiveSelf()) << "2 s shown, 2 s fading, then pooled";
}

} // namespace

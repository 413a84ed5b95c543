// The endless chain's cell on a three-cell column: only the top cell takes a tap, a take grants its line
// once and moves every cell one place up in a loop, and the line's groups and price read as laid out.
#include "tests/shop/support/OfferEventsFixture.h"

#include "shop/EndlessCellItem.h"

#include "engine/core/Application.h"
#include "engine/resources/Templates.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "rewards/CommomRewardPopTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace endless_cell_item_tests {

using shop_test::OfferEventsTest;

engine::Json Rect(float y)
{
    return engine::Json{{"anchorMin", {0.5, 0.5}},
                        {"anchorMax", {0.5, 0.5}},
                        {"pivot", {0.5, 0.5}},
                        {"anchoredPosition", {0, y}},
                        {"sizeDelta", {600, 300}}};
}

engine::Json Node(const std::string& name, engine::Json components = engine::Json::array(),
                  engine::Json children = engine::Json::array(), bool active = true)
{
    engine::Json node{{"name", name}, {"rect", Rect(0)}, {"components", components}, {"children", children}};
    if (!active) {
        node["active"] = false;
    }
    return node;
}

engine::Json Group(const std::string& name)
{
    engine::Json label = engine::Json::array({engine::Json{
        {"type", "Label"}, {"text", ""}, {"fontSize", 24}, {"alignment", "MiddleCenter"}, {"color", "#000000FF"}}});
    engine::Json variants = engine::Json::array();
    for (int n = 1; n <= 3; ++n) {
        engine::Json icons = engine::Json::array();
        for (int k = 0; k < n; ++k) {
            icons.push_back(Node("icon" + std::to_string(k), {{{"type", "Image"}}}));
        }
        variants.push_back(Node("variant" + std::to_string(n), engine::Json::array(), icons));
    }
    return Node(name, engine::Json::array(),
                {Node("numLabel", label), Node("itemTypeNode", engine::Json::array(), variants)});
}

engine::Json Cell(int index)
{
    engine::Json cell =
        Node("cell" + std::to_string(index), {{{"type", "Image"}}, {{"type", "EndlessCellItem"}}},
             {Node("changeImg", {{{"type", "Image"}}}),
              Node("getBtn", {{{"type", "Image"}}, {{"type", "Button"}}},
                   {Node("priceText", {{{"type", "Label"},
                                        {"text", ""},
                                        {"fontSize", 24},
                                        {"alignment", "MiddleCenter"},
                                        {"color", "#000000FF"}}})}),
              Node("selectImg", {{{"type", "Image"}}}), Node("lockImg", {{{"type", "Image"}}}),
              Node("itemContent", {{{"type", "HorizontalLayoutGroup"}}},
                   {Group("coinGroup"), Group("itemGroup"), Group("endlessGroup"), Group("energyGroup")}),
              Node("detailsBtn", {{{"type", "Image"}}}),
              Node("itemListMask", engine::Json::array(), engine::Json::array(), false),
              Node("cornerImg", engine::Json::array(), engine::Json::array(), false),
              Node("boxImg", engine::Json::array(), engine::Json::array(), false)});
    cell["rect"] = Rect(320.0f - 320.0f * static_cast<float>(index));
    return cell;
}

class EndlessCellItemTest : public OfferEventsTest {
protected:
    EndlessCellItemTest()
    {
        I18n::Init();
        const engine::Json column = Node("Column", engine::Json::array(), {Cell(0), Cell(1), Cell(2)});
        engine::GameObject* root =
            engine::Templates::InstantiateJson(column, &UIManager::Instance().Root()->GetGameObject(), "endless-test");
        EXPECT_NE(root, nullptr);
        for (int i = 0; i < 3; ++i) {
            cells.push_back(root->Find("cell" + std::to_string(i))->GetComponent<EndlessCellItem>());
            cells.back()->InitCellIndex(i);
            cells.back()->m_RewardCellData = {{{99991, 100, 0}, {99991, 50, 0}, {10011, 1, 0}}, "", "free"};
        }
        driver->Step(1);
    }
    /// Closes the reward list and lets the move run out.
    void FinishTake()
    {
        driver->Step(3);
        ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
        CommomRewardPopTip::Existing()->OnCloseBtnClick();
        driver->StepSeconds(2.5f);
    }
    std::vector<std::int32_t> Indices() const
    {
        return {cells[0]->CurIndex(), cells[1]->CurIndex(), cells[2]->CurIndex()};
    }

    std::vector<EndlessCellItem*> cells;
};

TEST_F(EndlessCellItemTest, OnlyTheTopCellTakesATapAndATakeGrantsOnceThenTheCellsMoveUp)
{
    const std::int32_t coins = UserData::m_nCoin();
    cells[1]->OnGetBtnClick();
    cells[2]->OnGetBtnClick();
    driver->Step(3);
    EXPECT_EQ(UserData::m_nCoin(), coins) << "the middle and bottom cells take no tap";

    cells[0]->OnGetBtnClick();
    cells[0]->OnGetBtnClick(); // a second tap while the take runs
    EXPECT_EQ(UserData::m_nCoin(), coins + 150);
    driver->Step(3);
    ASSERT_EQ(CommomRewardPopTip::LastRewards().count(99991), 1u);
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(99991), 150);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Endless  Treasure");
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    driver->Step(2);
    cells[1]->OnGetBtnClick(); // the new top, mid-move
    EXPECT_EQ(UserData::m_nCoin(), coins + 150) << "nothing during the move";
    driver->StepSeconds(2.5f);
    EXPECT_EQ(Indices(), (std::vector<std::int32_t>{2, 0, 1}));

    cells[1]->OnGetBtnClick();
    FinishTake();
    cells[2]->OnGetBtnClick();
    FinishTake();
    EXPECT_EQ(Indices(), (std::vector<std::int32_t>{0, 1, 2})) << "three takes: back in place";
    EXPECT_EQ(UserData::m_nCoin(), coins + 450);
}

TEST_F(EndlessCellItemTest, TheLinesGroupsSpacingAndFreePriceReadAsLaidOut)
{
    EndlessCellItem& cell = *cells[0];
    cell.NewInitRewardList();
    cell.InitPrice();
    engine::GameObject& root = cell.GetGameObject();
    EXPECT_EQ(root.Find("itemContent/coinGroup/numLabel")->GetComponent<engine::TextGraphic>()->Text(), "x150");
    EXPECT_TRUE(root.Find("itemContent/itemGroup/itemTypeNode/variant1")->ActiveSelf());
    EXPECT_FALSE(root.Find("itemContent/itemGroup/itemTypeNode/variant2")->ActiveSelf());
    EXPECT_FALSE(root.Find("itemContent/endlessGroup")->ActiveSelf());
    EXPECT_FLOAT_EQ(cell.itemContentHLG->Spacing(), -200.0f) << "two groups";
    driver->Step(1);
    EXPECT_EQ(root.Find("getBtn/priceText")->GetComponent<engine::TextGraphic>()->Text(), "FREE");

    cell.m_RewardCellData = {{{99993, 7200, 0}}, "endless_line", "4.99"};
    cell.NewInitRewardList();
    cell.InitPrice();
    EXPECT_FALSE(root.Find("itemContent/coinGroup")->ActiveSelf());
    EXPECT_TRUE(root.Find("itemContent/energyGroup")->ActiveSelf());
    EXPECT_FLOAT_EQ(cell.itemContentHLG->Spacing(), 0.0f);
    EXPECT_EQ(root.Find("getBtn/priceText")->GetComponent<engine::TextGraphic>()->Text(), "US$ 4.99");
    cell.OnDetailsBtnClick();
    EXPECT_TRUE(root.Find("itemListMask")->ActiveSelf());
    cell.HideItemListDeatil();
    EXPECT_FALSE(root.Find("cornerImg")->ActiveSelf());
}

} // namespace endless_cell_item_tests

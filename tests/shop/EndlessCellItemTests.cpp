// The endless chain's cell on a three-cell column: only the top cell takes a tap, a take grants its line
// once and moves every cell one place up in a loop, and the line's groups and price read as laid out;
// on the shipped dialog, the line as reward cells (beside the cell or in its chest's list) and their
// pop-out, which shows the line without crediting it again.
#include "tests/shop/support/OfferEventsFixture.h"

#include "shop/EndlessCellItem.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonAwardItemCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace endless_cell_item_tests {

using shop_test::OfferEventsTest;

// Exercises the endless chain's cell in two settings: a small column built here from JSON, and the
// dialog from the shipped templates. Rect, Node, Group and Cell assemble that JSON from the inside
// out, and EndlessCellItemTest turns three such cells into a column for the tests of taking,
// moving and group layout. EndlessDialogTest covers the reward cells and the pop-out, which need
// the real dialog's parts. Both fixtures set I18n up before any cell is made, and the tests
// advance time through the driver, since moves and pop-outs run over several frames.
engine::Json Rect(float y)
{
    return engine::Json{{"anchorMin", {0.5, 0.5}},
                        {"anchorMax", {0.5, 0.5}},
                        {"pivot", {0.5, 0.5}},
                        {"anchoredPosition", {0, y}},
                        {"sizeDelta", {600, 300}}};
}

// Builds one template node at the centre of its parent. The "active" key is written only for a
// node that starts hidden, so a node without the key counts as active.
engine::Json Node(const std::string& name, engine::Json components = engine::Json::array(),
                  engine::Json children = engine::Json::array(), bool active = true)
{
    engine::Json node{{"name", name}, {"rect", Rect(0)}, {"components", components}, {"children", children}};
    if (!active) {
        node["active"] = false;
    }
    return node;
}

// One reward group: a count label, and three variants of which variant n holds n icons. A group
// with a single item shows variant1, as the layout test checks.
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

// The EndlessCellItem entry sets no fields, so the cell has to find its parts through the names of
// these children. Renaming one here, or in the cell alone, breaks that link.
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
    // Replaces the centred rect from Node. Cells 0, 1 and 2 sit at y 320, 0 and -320, so index 0
    // is the top.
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
        // A fatal assertion is not possible in a constructor, so this one reports a missing column
        // without stopping.
        EXPECT_NE(root, nullptr);
        for (int i = 0; i < 3; ++i) {
            cells.push_back(root->Find("cell" + std::to_string(i))->GetComponent<EndlessCellItem>());
            cells.back()->InitCellIndex(i);
            // The same line for all three cells: coins come twice, 100 and 50, so that the tests
            // see them merged into 150, plus one item of another id. The empty product and the
            // price "free" make a take that needs no purchase.
            cells.back()->m_RewardCellData = {{{99991, 100, 0}, {99991, 50, 0}, {10011, 1, 0}}, "", "free"};
        }
        driver->Step(1);
    }
    /// Closes the reward list and lets the move run out.
    void FinishTake()
    {
        driver->Step(3);
        // A fatal assertion in a helper returns from the helper alone, so the calling test goes on
        // after a failure here.
        ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
        CommomRewardPopTip::Existing()->OnCloseBtnClick();
        driver->StepSeconds(2.5f);
    }
    std::vector<std::int32_t> Indices() const
    {
        // Listed by cell object, not by place on screen: the first number is where the cell that
        // began at the top is now.
        return {cells[0]->CurIndex(), cells[1]->CurIndex(), cells[2]->CurIndex()};
    }

    std::vector<EndlessCellItem*> cells;
};

TEST_F(EndlessCellItemTest, OnlyTheTopCellTakesATapAndATakeGrantsOnceThenTheCellsMoveUp)
{
    const std::int32_t coins = UserData::m_nCoin();
    cells[1]->OnGetBtnClick();
    cells[2]->OnGetBtnClick();
    // Steps before checking, so that a grant arriving some frames after the tap would be caught
    // too.
    driver->Step(3);
    EXPECT_EQ(UserData::m_nCoin(), coins) << "the middle and bottom cells take no tap";

    cells[0]->OnGetBtnClick();
    cells[0]->OnGetBtnClick(); // a second tap while the take runs
    // Credited within the tap itself, before a single step, and once for the two taps: 100 + 50.
    EXPECT_EQ(UserData::m_nCoin(), coins + 150);
    driver->Step(3);
    ASSERT_EQ(CommomRewardPopTip::LastRewards().count(99991), 1u);
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(99991), 150);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Endless  Treasure");
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    driver->Step(2);
    // This cell is next in line, yet its tap is refused until the move has ended. The reward list
    // is already closed here, so the move alone is what blocks it.
    cells[1]->OnGetBtnClick(); // the new top, mid-move
    EXPECT_EQ(UserData::m_nCoin(), coins + 150) << "nothing during the move";
    driver->StepSeconds(2.5f);
    // The taken cell wraps from place 0 to place 2 and the others rise by one: 0, 1, 2 becomes 2,
    // 0, 1.
    EXPECT_EQ(Indices(), (std::vector<std::int32_t>{2, 0, 1}));

    // After the first take cells[1] is at the top, and after the second cells[2] is. Three takes
    // of 150 make 450 and bring the loop round to its start.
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
    // The two coin entries of the line share one label. The other item has a group of its own, and
    // a group with nothing to show is switched off.
    EXPECT_EQ(root.Find("itemContent/coinGroup/numLabel")->GetComponent<engine::TextGraphic>()->Text(), "x150");
    EXPECT_TRUE(root.Find("itemContent/itemGroup/itemTypeNode/variant1")->ActiveSelf());
    EXPECT_FALSE(root.Find("itemContent/itemGroup/itemTypeNode/variant2")->ActiveSelf());
    EXPECT_FALSE(root.Find("itemContent/endlessGroup")->ActiveSelf());
    EXPECT_FLOAT_EQ(cell.itemContentHLG->Spacing(), -200.0f) << "two groups";
    driver->Step(1);
    EXPECT_EQ(root.Find("getBtn/priceText")->GetComponent<engine::TextGraphic>()->Text(), "FREE");

    // A single entry of another kind, with a product and a price. One group is left, so the
    // spacing returns from -200 to 0, and the coin group shown by the previous layout has to be
    // switched off again.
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

constexpr const char* kDialog = "UIManager/EndlessUI/EndlessMarathonDialog";

/// The shipped dialog's three cells.
class EndlessDialogTest : public OfferEventsTest {
protected:
    // Missing parts are stored as null rather than skipped, so an index in the vector stays the
    // number of the cell and the binding test can name the one that failed.
    EndlessDialogTest()
    {
        I18n::Init();
        dialog = engine::Templates::Instantiate(kDialog, &UIManager::Instance().Root()->GetGameObject());
        EXPECT_NE(dialog, nullptr);
        for (int i = 0; dialog != nullptr && i < 3; ++i) {
            engine::GameObject* cell = dialog->Find("Frame/Column/cell" + std::to_string(i));
            cells.push_back(cell != nullptr ? cell->GetComponent<EndlessCellItem>() : nullptr);
        }
        driver->Step(1);
    }
    // Looks at direct children alone and leaves out inactive ones, so reward cells that are
    // switched off or sit deeper in the tree do not count.
    static std::size_t CellsUnder(const engine::GameObject& node)
    {
        std::size_t count = 0;
        for (std::size_t k = 0; k < node.ChildCount(); ++k) {
            const engine::GameObject& child = *node.GetChild(k);
            count += child.ActiveSelf() && child.GetComponent<CommonAwardItemCell>() != nullptr ? 1 : 0;
        }
        return count;
    }
    /// The reward cells rising over the screen.
    static std::size_t PoppedCells() { return CellsUnder(UIManager::Instance().Root()->GetGameObject()); }

    engine::GameObject* dialog = nullptr;
    std::vector<EndlessCellItem*> cells;
};

TEST_F(EndlessDialogTest, TheDialogsCellsBindEveryPartTheyLayOut)
{
    ASSERT_EQ(cells.size(), 3u);
    for (EndlessCellItem* cell : cells) {
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->m_TargetIcon && cell->m_OriginIcon && cell->m_GetBtn && cell->m_priceText &&
                    cell->m_SelectTrans && cell->m_LockImg && cell->m_ItemConten && cell->m_DetailsBtn &&
                    cell->m_ItemListMask && cell->m_CornerImg && cell->m_BoxImg && cell->m_SkeletonGraphic &&
                    cell->coinGroup && cell->itemGroup && cell->endlessGroup && cell->energyGroup &&
                    cell->itemContentHLG)
            << cell->GetGameObject().Name();
    }
    // The distance between neighbours in the dialog must equal the constant the cells move by;
    // otherwise a cell would come to rest off its place after a take.
    EXPECT_FLOAT_EQ(cells[0]->GetTransform().LocalPosition().y - cells[1]->GetTransform().LocalPosition().y,
                    EndlessCellItem::addLocalOffsetY);
    EXPECT_FALSE(cells[0]->m_LockImg->GetGameObject().ActiveSelf()) << "the top cell is open";
    EXPECT_TRUE(cells[2]->m_LockImg->GetGameObject().ActiveSelf());
}

TEST_F(EndlessDialogTest, ALineOfUpToThreeSitsBesideTheCellAndALongerOneInItsChestPickedByThePrice)
{
    // A row gives the line and its price, then the layout expected from them: beside the cell, or
    // in a chest with the named picture.
    struct Case {
        const char* name;
        std::vector<ItemProp> line;
        std::string price;
        bool boxed;
        const char* box; // the chest's picture when boxed
    };
    const std::vector<ItemProp> five{{99991, 100, 0}, {20001, 1, 0}, {20002, 1, 0}, {99993, 3600, 0}, {99995, 2, 0}};
    // Length decides the layout and price picks the chest: three items at 4.99 stay beside the
    // cell, while five items go into NewBox_1 when free or at 2.99, NewBox_2 at 4.99 and NewBox_3
    // at 49.99.
    const std::vector<Case> cases{
        {"three items", {{99991, 100, 0}, {20001, 1, 0}, {99993, 3600, 0}}, "4.99", false, ""},
        {"one item", {{99991, 100, 0}}, "free", false, ""},
        {"five, free", five, "free", true, "NewBox_1"},
        {"five at 2.99", five, "2.99", true, "NewBox_1"},
        {"five at 4.99", five, "4.99", true, "NewBox_2"},
        {"five at 49.99", five, "49.99", true, "NewBox_3"},
    };
    EndlessCellItem& cell = *cells[1];
    engine::GameObject& content = cell.m_ItemConten->GetGameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell.m_RewardCellData = {c.line, "", c.price};
        cell.OnDetailsBtnClick(); // a list left open is closed by the layout
        engine::ScopedLogCapture log;
        // The same cell is laid out six times in a row, so each round must also clear what the
        // previous one left, including a switch from beside the cell to the chest.
        cell.InitRewardItemList();
        driver->Step(1);
        EXPECT_EQ(CellsUnder(content), c.boxed ? 0u : c.line.size());
        EXPECT_EQ(CellsUnder(*cell.m_ItemListMask), c.boxed ? c.line.size() : 0u);
        EXPECT_EQ(content.Find("coinGroup"), nullptr) << "what was there is gone";
        EXPECT_EQ(cell.m_DetailsBtn->GetGameObject().ActiveSelf(), c.boxed);
        EXPECT_EQ(cell.m_BoxImg->ActiveSelf(), c.boxed);
        EXPECT_FALSE(cell.m_SkeletonGraphic->GetGameObject().ActiveSelf());
        EXPECT_FALSE(cell.m_ItemListMask->ActiveSelf());
        EXPECT_FALSE(cell.m_IsDetailsShow);
        if (c.boxed) {
            const engine::Image* box = cell.m_BoxImg->GetComponent<engine::Image>();
            ASSERT_TRUE(box != nullptr && box->GetSprite());
            EXPECT_EQ(box->GetSprite()->name, c.box);
        }
    }
    // Laid out again, the cells of the last layout go back to their pool instead of piling up.
    cell.m_RewardCellData = {{{99991, 100, 0}, {20001, 1, 0}, {99995, 1, 0}}, "", "free"};
    cell.InitRewardItemList();
    driver->Step(1);
    // Capturing starts after the three-item layout, so a recycling message found below comes from
    // laying out the two-item line.
    engine::ScopedLogCapture log;
    cell.m_RewardCellData = {{{99991, 100, 0}, {20001, 1, 0}}, "", "free"};
    cell.InitRewardItemList();
    driver->Step(1);
    EXPECT_EQ(CellsUnder(content), 2u);
    // Matches the logged word letter for letter, so rewording that message breaks this check.
    EXPECT_TRUE(log.Contains("RecyleItem"));
}

TEST_F(EndlessDialogTest, ThePopOutShowsTheLinesCellsInTurnAndCreditsNothing)
{
    EndlessCellItem& cell = *cells[0];
    // Both amounts are read before the first pop-out, so the checks at the end cover the two
    // pop-outs together.
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t lightning = UserData::GetItemNum(20001);

    // Beside the cell: one rising cell per item, 0.05 s apart.
    cell.m_RewardCellData = {{{99991, 100, 0}, {20001, 1, 0}}, "", "free"};
    // The line has to be laid out before the pop-out, which raises the cells of the current
    // layout.
    cell.InitRewardItemList();
    driver->Step(1);
    cell.CreatPopItemCell();
    driver->Step(1);
    EXPECT_EQ(PoppedCells(), 1u);
    // One step showed the first cell. Another 0.1 s is longer than the 0.05 s gap, so the second
    // has joined it, and neither has finished rising.
    driver->StepSeconds(0.1f);
    EXPECT_EQ(PoppedCells(), 2u);
    driver->StepSeconds(1.5f);
    EXPECT_EQ(PoppedCells(), 0u) << "risen and back in the pool";

    // From the chest: the open list closes and its cells pop out after half a second.
    cell.m_RewardCellData = {
        {{99991, 100, 0}, {20001, 1, 0}, {20002, 1, 0}, {99993, 3600, 0}, {99995, 2, 0}}, "", "4.99"};
    cell.InitRewardItemList();
    // Opens the list first, so that the pop-out has something to close. That happens within the
    // call, which is why the mask is checked without a step.
    cell.OnDetailsBtnClick();
    driver->Step(1);
    cell.CreatPopItemCell();
    EXPECT_FALSE(cell.m_ItemListMask->ActiveSelf());
    // At 0.4 s the half-second wait still runs; at 0.8 s all five cells are up.
    driver->StepSeconds(0.4f);
    EXPECT_EQ(PoppedCells(), 0u);
    driver->StepSeconds(0.4f);
    EXPECT_EQ(PoppedCells(), 5u);
    // The rising cells are separate ones: five over the screen and five still in the closed list.
    EXPECT_EQ(CellsUnder(*cell.m_ItemListMask), 5u) << "the list keeps its own cells";
    driver->StepSeconds(1.5f);

    EXPECT_EQ(UserData::m_nCoin(), coins) << "a show of the line, which the take granted";
    EXPECT_EQ(UserData::GetItemNum(20001), lightning);
}

} // namespace endless_cell_item_tests

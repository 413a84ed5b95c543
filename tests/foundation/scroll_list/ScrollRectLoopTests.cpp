#include "LoopListScene.h"

#include "engine/log/ScopedLogCapture.h"

namespace looptest {
namespace {

using VerticalList = LoopListScene;

// The screen point of the list's centre (the canvas covers the 720 x 1280 screen one to one).
constexpr engine::Vector2 kListCentre{360.0f, 640.0f};

TEST_F(VerticalList, TenThousandEntriesKeepOnlyTheVisibleCellsAlive)
{
    AddKind("Row");
    Fill(10000, 100.0f);
    loop->RefreshView();

    EXPECT_FLOAT_EQ(content->GetRect().height, 1000000.0f);
    // 550 high from the top: entries 0 to 5 (entry 5 spans 500..600).
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The measuring cell was reused for every entry and then shown: six objects in all.
    EXPECT_EQ(CellObjects(), 6u);
    EXPECT_EQ(Log().created, 6);

    // Scrolling to the far end reuses the same six objects.
    scroll->SetVerticalNormalizedPosition(0.0f);
    driver.Step(1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{9994, 9995, 9996, 9997, 9998, 9999}));
    EXPECT_EQ(CellObjects(), 6u);
}

TEST_F(VerticalList, DraggingByLessThanACellKeepsEveryShownCell)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();
    driver.Step(1);
    const std::vector<int> shown = ShownIds();
    const std::size_t built = Log().built.size();
    const engine::GameObject* first = content->GetGameObject().GetChild(0);

    // A drag upwards by 40 pixels scrolls the content less than the 50 units before entry 6 shows.
    ASSERT_TRUE(driver.Drag("Canvas/List", {0.0f, 40.0f}, 8));
    driver.Step(1);
    const float moved = content->AnchoredPosition().y;
    EXPECT_GT(moved, 0.0f);
    EXPECT_LT(moved, 50.0f);
    EXPECT_EQ(ShownIds(), shown);
    EXPECT_EQ(Log().built.size(), built) << "no cell may be refilled";
    EXPECT_EQ(content->GetGameObject().GetChild(0), first);
    EXPECT_EQ(CellObjects(), 6u);
}

TEST_F(VerticalList, ACellThatLeavesIsParkedAndReusedForTheEntryThatEnters)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();
    engine::GameObject* holder = list->GetGameObject().FindChild("ObjectPoolContainer");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Parent(), content->GetGameObject().Parent());

    // Entry 0's cell leaves when the view's top passes 100; entry 6 enters once its bottom passes 600.
    const auto cellShowing = [this](int id) -> engine::GameObject* {
        for (engine::GameObject* child : content->GetGameObject().Children()) {
            if (child->GetComponent<SizedCell>()->shownId == id) {
                return child;
            }
        }
        return nullptr;
    };
    engine::GameObject* leaving = cellShowing(0);
    ASSERT_NE(leaving, nullptr);
    Log().built.clear();
    const int resets = Log().resets;

    content->SetAnchoredPosition({0.0f, 120.0f});
    driver.Step(1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Log().built, (std::vector<int>{6}));
    EXPECT_EQ(Log().resets, resets + 1);
    EXPECT_EQ(cellShowing(6), leaving);
    EXPECT_EQ(CellObjects(), 6u);

    // Back to the top: entry 6 leaves, is parked, and is the next cell entry 0 takes.
    content->SetAnchoredPosition({0.0f, 0.0f});
    driver.Step(1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(cellShowing(0), leaving);
    EXPECT_EQ(CellObjects(), 6u);
    EXPECT_EQ(holder->ChildCount(), 0u);
}

TEST_F(VerticalList, APassingCellWaitsInactiveUnderTheHolder)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();
    // Jump by more than a view: every cell leaves, every entering entry reuses one.
    content->SetAnchoredPosition({0.0f, 2000.0f});
    driver.Step(1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(CellObjects(), 6u);

    // A shorter list leaves cells idle, parked inactive under the holder. While every cell was shown,
    // measuring the new list borrowed one more.
    Fill(3, 100.0f);
    loop->RefreshView();
    engine::GameObject* holder = list->GetGameObject().FindChild("ObjectPoolContainer");
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CellObjects(), 7u);
    ASSERT_EQ(holder->ChildCount(), 4u);
    for (engine::GameObject* idle : holder->Children()) {
        EXPECT_FALSE(idle->ActiveSelf());
    }
    EXPECT_EQ(loop->Pool().IdleCount("Row"), 4u);
}

TEST_F(VerticalList, StacksEntriesByTheirPreferredHeights)
{
    AddKind("Row");
    vertical->SetSpacing(10.0f);
    vertical->SetPadding({0, 0, 20, 0});
    loop->LoopModels = {std::make_shared<SizedModel>("Row", 100.0f, 0), std::make_shared<SizedModel>("Row", 150.0f, 1),
                        std::make_shared<SizedModel>("Row", 50.0f, 2)};
    loop->RefreshView();

    EXPECT_FLOAT_EQ(content->GetRect().height, 340.0f);
    const float expectedY[] = {20.0f, 130.0f, 290.0f};
    const float expectedHeight[] = {100.0f, 150.0f, 50.0f};
    for (int i = 0; i < 3; ++i) {
        const engine::Rect& rect = loop->LoopModels[static_cast<std::size_t>(i)]->GetCellRect();
        EXPECT_FLOAT_EQ(rect.y, expectedY[i]) << i;
        EXPECT_FLOAT_EQ(rect.height, expectedHeight[i]) << i;
        EXPECT_FLOAT_EQ(rect.width, 400.0f) << i;
    }
    // Shown cells sit at their rectangles, measured down from the content's top-left corner.
    for (engine::GameObject* child : content->GetGameObject().Children()) {
        const int id = child->GetComponent<SizedCell>()->shownId;
        const engine::RectTransform& cell = *engine::RectTransform::Of(*child);
        EXPECT_EQ(cell.AnchorMin(), engine::Vector2(0.0f, 1.0f));
        EXPECT_FLOAT_EQ(cell.GetRect().height, expectedHeight[id]);
        const float top = cell.AnchoredPosition().y + cell.GetRect().height * (1.0f - cell.Pivot().y);
        EXPECT_FLOAT_EQ(top, -expectedY[id]) << id;
        EXPECT_FLOAT_EQ(cell.AnchoredPosition().x - cell.GetRect().width * cell.Pivot().x, 0.0f) << id;
    }
}

TEST_F(VerticalList, ARefreshGivesBackEveryCellAndRefillsFromTheNewList)
{
    AddKind("Row");
    AddKind("Tall");
    Fill(10, 100.0f);
    loop->RefreshView();
    Log().built.clear();

    Fill(10, 300.0f, "Tall");
    loop->RefreshView();
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1}));
    for (engine::GameObject* child : content->GetGameObject().Children()) {
        EXPECT_EQ(child->GetComponent<SizedCell>()->CellName, "Tall");
    }
    // The six "Row" cells went back to their own queue; the "Tall" kind made its own.
    EXPECT_EQ(loop->Pool().IdleCount("Row"), 6u);
    EXPECT_FLOAT_EQ(content->GetRect().height, 3000.0f);
}

TEST_F(VerticalList, UnknownKindsAndBadRegistrationsAreRefused)
{
    engine::GameObject& row = AddKind("Row");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(loop->RegisterCell<SizedCell>("Row", &row));
    EXPECT_FALSE(loop->RegisterCell<SizedCell>("Missing", nullptr));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);

    // An entry of an undeclared kind gets no cell and takes no room; the others render.
    loop->LoopModels = {std::make_shared<SizedModel>("Row", 100.0f, 0),
                        std::make_shared<SizedModel>("Nobody", 100.0f, 1),
                        std::make_shared<SizedModel>("Row", 100.0f, 2)};
    loop->RefreshView();
    EXPECT_TRUE(log.Contains("没有声明枚举类型为Nobody的预制", engine::LogLevel::Error));
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(loop->LoopModels[2]->GetCellRect().y, 100.0f);
}

TEST_F(VerticalList, ScrollToIndexMovesOnlyAxesThatCanScroll)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();

    scroll->SetVerticalNormalizedPosition(0.3f);
    loop->ScrollToIndex(0, false, 0.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    // The content is exactly as wide as the view: x stays a number and where it was.
    EXPECT_TRUE(std::isfinite(scroll->HorizontalNormalizedPosition()));

    loop->ScrollToIndex(10, false, 0.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 1000.0f / (5000.0f - 550.0f), 1e-5f);
    driver.Step(1);
    EXPECT_EQ(ShownIds().front(), 10);

    // Outside the list: nothing.
    loop->ScrollToIndex(50, false, 0.0f);
    loop->ScrollToIndex(-1, false, 0.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 1000.0f / 4450.0f, 1e-5f);

    // A list shorter than the view cannot scroll: the jump leaves it alone.
    Fill(3, 100.0f);
    loop->RefreshView();
    const engine::Vector2 before = scroll->NormalizedPosition();
    loop->ScrollToIndex(2, false, 0.0f);
    EXPECT_EQ(scroll->NormalizedPosition(), before);
    EXPECT_TRUE(std::isfinite(scroll->VerticalNormalizedPosition()));
}

TEST_F(VerticalList, SmoothJumpArrivesAfterItsDurationAndADragStopsIt)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();
    const float target = 1.0f - 500.0f / 4450.0f;

    loop->ScrollToIndex(5, true, 0.1f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    driver.Step(3, 1.0f / 60.0f);
    const float midway = scroll->VerticalNormalizedPosition();
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, target);
    driver.Step(6, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), target);
    EXPECT_NEAR(content->AnchoredPosition().y, 500.0f, 0.05f);

    // A long jump back to the top, caught by a drag: the list stays where the drag leaves it.
    loop->ScrollToIndex(0, true, 10.0f);
    driver.Step(30, 1.0f / 60.0f);
    driver.PointerDown(kListCentre);
    driver.PointerMove(kListCentre + engine::Vector2(0.0f, -20.0f));
    driver.PointerMove(kListCentre + engine::Vector2(0.0f, -25.0f));
    driver.PointerUp(kListCentre + engine::Vector2(0.0f, -25.0f));
    const float caught = scroll->VerticalNormalizedPosition();
    EXPECT_LT(caught, 0.95f);
    driver.Step(120, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), caught);
}

TEST_F(VerticalList, ANewSmoothJumpReplacesTheRunningOne)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();
    loop->ScrollToIndex(40, true, 1.0f);
    driver.Step(5, 1.0f / 60.0f);
    loop->ScrollToIndex(5, true, 0.1f);
    driver.Step(120, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f - 500.0f / 4450.0f);
}

TEST_F(VerticalList, DestroyingTheViewDestroysTheIdleCellsOnly)
{
    AddKind("Row");
    Fill(50, 100.0f);
    loop->RefreshView();
    Fill(2, 100.0f);
    loop->RefreshView();
    engine::GameObject* holder = list->GetGameObject().FindChild("ObjectPoolContainer");
    ASSERT_EQ(holder->ChildCount(), 5u);
    engine::Destroy(*loop);
    driver.Step(1);
    EXPECT_EQ(holder->ChildCount(), 0u);
    EXPECT_EQ(content->GetGameObject().ChildCount(), 2u);
}

class HorizontalList : public LoopListScene {
protected:
    HorizontalList() : LoopListScene(ListKind::Horizontal) {}
};

TEST_F(HorizontalList, StacksAlongXAndJumpsOnlyAlongX)
{
    AddKind("Row");
    horizontal->SetSpacing(10.0f);
    loop->LoopModels.clear();
    for (int i = 0; i < 20; ++i) {
        loop->LoopModels.push_back(std::make_shared<SizedModel>("Row", 100.0f, i, 150.0f));
    }
    loop->RefreshView();
    EXPECT_FLOAT_EQ(content->GetRect().width, 20 * 160.0f - 10.0f);
    // Across: the whole 550 of the view's height, with force expand.
    EXPECT_EQ(loop->LoopModels[3]->GetCellRect(), engine::Rect(480, 0, 150, 550));
    // 400 wide from the left: entries 0 to 2 (entry 2 spans 320..470).
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1, 2}));

    const float hidden = 3190.0f - 400.0f;
    loop->ScrollToIndex(5, false, 0.0f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 800.0f / hidden, 1e-5f);
    driver.Step(1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(CellObjects(), 3u);
}

class GridList : public LoopListScene {
protected:
    GridList() : LoopListScene(ListKind::Grid) {}
};

TEST_F(GridList, PlacesTwelveEntriesInThreeColumnsFromEachCorner)
{
    AddKind("Row");
    grid->constraint(LoopGridLayout::Constraint::FixedColumnCount);
    grid->constraintCount(3);
    grid->cellSize({100.0f, 100.0f});
    grid->spacing({10.0f, 10.0f});
    struct Case {
        LoopGridLayout::Corner corner;
        engine::Vector2 entry4;
    };
    for (const Case& c :
         {Case{LoopGridLayout::Corner::UpperLeft, {110, 110}}, Case{LoopGridLayout::Corner::LowerRight, {110, 220}},
          Case{LoopGridLayout::Corner::UpperRight, {110, 110}}, Case{LoopGridLayout::Corner::LowerLeft, {110, 220}}}) {
        grid->startCorner(c.corner);
        Fill(12, 100.0f);
        loop->RefreshView();
        const engine::Rect& rect = loop->LoopModels[4]->GetCellRect();
        EXPECT_EQ(rect, engine::Rect(c.entry4.x, c.entry4.y, 100, 100)) << static_cast<int>(c.corner);
    }
    // The content is 430 high: all twelve show, each cell 100 x 100 at its rectangle.
    EXPECT_FLOAT_EQ(content->GetRect().height, 430.0f);
    EXPECT_EQ(ShownIds().size(), 12u);
    for (engine::GameObject* child : content->GetGameObject().Children()) {
        const engine::RectTransform& cell = *engine::RectTransform::Of(*child);
        EXPECT_EQ(cell.GetRect().Size(), engine::Vector2(100, 100));
    }
    // The registered template now has the cell size and the top-left anchors.
    const engine::RectTransform& cellTemplate = *engine::RectTransform::Of(*templates->FindChild("Row"));
    EXPECT_EQ(cellTemplate.GetRect().Size(), engine::Vector2(100, 100));
    EXPECT_EQ(cellTemplate.AnchorMax(), engine::Vector2(0, 1));
}

TEST_F(GridList, FlexibleGridFitsThreeColumnsIn330)
{
    AddKind("Row");
    list->SetSizeDelta({330.0f, 550.0f});
    grid->cellSize({100.0f, 100.0f});
    grid->spacing({10.0f, 10.0f});
    Fill(5, 100.0f);
    loop->RefreshView();
    EXPECT_FLOAT_EQ(content->GetRect().height, 210.0f);
    EXPECT_EQ(loop->LoopModels[2]->GetCellRect(), engine::Rect(220, 0, 100, 100));
    EXPECT_EQ(loop->LoopModels[3]->GetCellRect(), engine::Rect(0, 110, 100, 100));
    grid->constraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
    grid->constraintCount(-4);
    EXPECT_EQ(grid->constraintCount(), 1);
}

} // namespace
} // namespace looptest

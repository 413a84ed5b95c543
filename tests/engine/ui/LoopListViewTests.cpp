/*
 * Drives a virtualised list through a real scroll view, with a template and a provider that makes
 * rows on demand, and checks which rows exist after each move. The fixture builds the scene once
 * per test; a test then sets its options on the list, calls InitListView and reads the result
 * through Shown(). Calls on the list itself take effect at once, while moving the content or
 * giving it a velocity needs a driver step before the list follows. Most numbers come from a step
 * of 120 units, the row's 100 plus 20 of spacing.
 */
#include "engine/ui/LoopListView.h"

#include "tests/engine/ui/UiTestScene.h"

#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::LoopListView;
using engine::LoopListViewItem;

// A 200 x 300 list over rows of the 100-unit template "ItemPrefab" with 20 units between them: three
// rows are in view at the top.
class LoopListViewTest : public uitest::UiScene {
protected:
    LoopListViewTest()
    {
        engine::RectTransform& view = Box("Scroll", {360, 640}, {200, 300});
        view.GetGameObject().AddComponent<engine::Image>();
        engine::ScrollRect& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
        engine::RectTransform& viewport = Fill("Viewport", &view);
        viewport.GetGameObject().AddComponent<engine::RectMask2D>();
        content = &engine::RectTransform::CreateObject("Content", &viewport.GetGameObject());
        // Anchored to the top edge with the pivot at the top, so an anchored y of 120 * n lifts
        // the content until row n starts at the top of the view.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        scroll.SetContent(content);
        scroll.SetViewport(&viewport);
        scroll.SetHorizontal(false);
        engine::RectTransform& prefab = engine::RectTransform::CreateObject("ItemPrefab", &content->GetGameObject());
        prefab.SetSizeDelta({200, 100});
        engine::RectTransform::CreateObject("Text", &prefab.GetGameObject())
            .GetGameObject()
            .AddComponent<engine::Label>();
        list = &view.GetGameObject().AddComponent<LoopListView>();
        list->Spacing = 20;
        driver.Step(1);
    }

    LoopListView::Provider Provider(int rows)
    {
        // The lambda keeps the fixture by pointer and the row count by value. A later
        // SetListItemCount therefore doesn't change how many rows it is willing to make.
        return [this, rows](LoopListView& view, int index) -> LoopListViewItem* {
            // Counted before the range check, so a request answered with nullptr counts as well.
            ++asked;
            if (index >= rows) {
                return nullptr;
            }
            LoopListViewItem* item = view.NewListViewItem("ItemPrefab");
            item->GetGameObject().Find("Text")->GetComponent<engine::Label>()->SetText("row " + std::to_string(index));
            return item;
        };
    }
    // Keeps the order of ShownItems, which the circular test relies on: {4, 0, 1} is not the same
    // as {0, 1, 4}.
    std::vector<int> Shown() const
    {
        std::vector<int> indices;
        for (LoopListViewItem* item : list->ShownItems()) {
            indices.push_back(item->ItemIndex());
        }
        return indices;
    }

    engine::RectTransform* content = nullptr;
    LoopListView* list = nullptr;
    int asked = 0;
};

TEST_F(LoopListViewTest, OnlyTheRowsInViewExistAndTheyAreRecycledAsTheViewMoves)
{
    list->InitListView(100, Provider(100));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->CreatedItemCount(), 3);
    EXPECT_FALSE(content->GetGameObject().FindChild("ItemPrefab")->ActiveSelf()) << "the template stays hidden";
    // No spacing follows the last row: 100 steps of 120 less 20 gives 11980.
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 100 * 120 - 20);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(list->GetShownItemByItemIndex(1)->GetGameObject())->AnchoredPosition().y,
                    -120);

    // Row 50 starts at 6000, so the view covers 6000 to 6300 and row 52, from 6240 to 6340, is cut
    // by its lower edge. No frame is stepped: the call refreshes the rows itself.
    list->MovePanelToItemIndex(50);
    EXPECT_EQ(Shown(), (std::vector<int>{50, 51, 52}));
    EXPECT_EQ(list->CreatedItemCount(), 3) << "the rows that left were reused";
    EXPECT_EQ(list->GetShownItemByItemIndex(0), nullptr);
    LoopListViewItem* row = list->GetShownItemByItemIndex(51);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetGameObject().Find("Text")->GetComponent<engine::Label>()->Text(), "row 51");

    content->SetAnchoredPosition({0, 120 * 10});
    driver.Step(1);
    EXPECT_EQ(Shown(), (std::vector<int>{10, 11, 12})) << "a scroll by the player refreshes at the end of the frame";

    // The furthest scroll is 11980 - 300 = 11680. Row 97 ends at 11740, so its last 60 units are
    // still in view above rows 98 and 99.
    list->MovePanelToItemIndex(1000);
    EXPECT_EQ(Shown(), (std::vector<int>{97, 98, 99})) << "held at the end of the list";
}

TEST_F(LoopListViewTest, CountChangesAndRefreshesAskTheProviderAgain)
{
    list->InitListView(2, Provider(2));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
    // The list now counts 8 rows but the provider still makes only 2, so row 2 is asked for and
    // comes back empty.
    list->SetListItemCount(8);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1})) << "rows the provider leaves empty are not shown";
    const int before = asked;
    list->RefreshAllShownItem();
    // Rows 0, 1 and 2 fall in the view; the third request is the one that gets nullptr.
    EXPECT_EQ(asked, before + 3);
    list->SetListItemCount(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list->NewListViewItem("Missing"), nullptr);
}

TEST_F(LoopListViewTest, ACircularListRepeatsItsItemsPastBothEnds)
{
    list->Circular = true;
    list->InitListView(5, Provider(5));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    list->MovePanelToItemIndex(4);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 0, 1})) << "the first item follows the last";
    // Index -1 wraps to 4 in a list of five, giving the same rows as the move to 4.
    list->MovePanelToItemIndex(-1);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 0, 1})) << "and the last comes before the first";
    // Twelve steps down is position 12, and 12 modulo 5 is item 2. The nearest index checked below
    // is likewise the wrapped one, not 12.
    content->SetAnchoredPosition({0, 120 * 12});
    driver.Step(1);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4})) << "a scroll of the player far past the end";
    EXPECT_EQ(list->CurSnapNearestItemIndex(), 2);
}

TEST_F(LoopListViewTest, ASnappingListSettlesOnTheNearestItemOnceItSlowsDown)
{
    list->ItemSnapEnable = true;
    list->InitListView(10, Provider(10));
    std::vector<int> nearest;
    std::vector<int> finished;
    // Declared after the two vectors, so the subscriptions are destroyed before the vectors their
    // callbacks write to.
    engine::ScopedSubscription n = list->OnSnapNearestChanged().Subscribe([&](int i) { nearest.push_back(i); });
    engine::ScopedSubscription f = list->OnSnapItemFinished().Subscribe([&](int i) { finished.push_back(i); });

    content->SetAnchoredPosition({0, 170}); // row 1 starts 50 units up the view: nearer than row 2
    driver.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 120.0f);
    EXPECT_EQ(nearest, (std::vector<int>{1}));
    EXPECT_EQ(finished, (std::vector<int>{1}));

    list->GetScrollRect()->SetVelocity({0, 1500});
    driver.Step(3);
    EXPECT_EQ(list->SnapTargetItemIndex(), -1) << "still gliding faster than the threshold";
    driver.StepSeconds(4.0f);
    // Any multiple of 120 passes, so the check doesn't depend on how far the glide carried the
    // list.
    EXPECT_FLOAT_EQ(std::fmod(content->AnchoredPosition().y, 120.0f), 0.0f) << "then settled on an item";

    list->MovePanelToItemIndex(0);
    list->SetSnapTargetItemIndex(5, 2.0f); // two items a second
    EXPECT_FLOAT_EQ(list->SnapMaxSpeed(), 2.0f);
    driver.Step(6, 1.0f / 60.0f);
    // Two items a second is 240 units a second; six frames of 1/60 s allow 24 units, plus half a
    // unit of slack.
    EXPECT_LE(content->AnchoredPosition().y, 240.0f * 0.1f + 0.5f) << "no faster than its speed";
    driver.StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 600.0f);
    EXPECT_EQ(finished.back(), 5);
    EXPECT_EQ(list->SnapTargetItemIndex(), -1);
}

TEST_F(LoopListViewTest, ALeftToRightListLaysItsItemsOutFromTheLeftEdge)
{
    list->ArrangeType = engine::ListItemArrangeType::LeftToRight;
    list->ItemSize = 150;
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 0.5f});
    // With ItemSize set to 150 the items start 150 apart and the fixture's spacing of 20 is not
    // added: six items make 900, and the 200-wide view shows 0 and 1.
    list->InitListView(6, Provider(6));
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 900.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
    list->MovePanelToItemIndex(2);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -300.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3}));
    // Offsets are measured from the view's left edge: item 3 starts at 450, less the 300 scrolled.
    // Item 1 gets an answer too, although it is not shown.
    EXPECT_FLOAT_EQ(list->ItemOffsetInViewport(3), 150.0f);
    EXPECT_FLOAT_EQ(list->ItemOffsetInViewport(1), -150.0f);
    // Item 5 starts at 750, but the scroll stops at 900 - 200 = 700.
    list->MovePanelToItemIndex(5);
    EXPECT_FLOAT_EQ(list->ScrollDistance(), 700.0f) << "held where the last item ends at the view's right edge";
}

TEST_F(LoopListViewTest, ItemsStretchedAcrossTheListStayStretchedWhenShownAgain)
{
    // A page as tall as a left-to-right pager, a row as wide as a top-to-bottom list: only the list's own
    // axis is laid out, so the item keeps the view's size across through every refresh.
    struct Case {
        engine::ListItemArrangeType arrange;
        engine::Vector2 anchorMin, anchorMax;
        float across;
    };
    const Case cases[] = {
        {engine::ListItemArrangeType::LeftToRight, {0, 0}, {0, 1}, 300.0f},
        {engine::ListItemArrangeType::TopToBottom, {0, 1}, {1, 1}, 200.0f},
    };
    for (const Case& c : cases) {
        const bool horizontal = c.arrange == engine::ListItemArrangeType::LeftToRight;
        const std::string name = horizontal ? "Page" : "Row";
        list->ArrangeType = c.arrange;
        list->ItemSize = 150;
        content->SetAnchorMin(horizontal ? engine::Vector2(0, 0) : engine::Vector2(0, 1));
        content->SetAnchorMax(horizontal ? engine::Vector2(0, 1) : engine::Vector2(1, 1));
        content->SetPivot(horizontal ? engine::Vector2(0, 0.5f) : engine::Vector2(0.5f, 1));
        // Both passes share one content object, so the size and position left along the other axis
        // must be cleared first.
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        engine::RectTransform& prefab = engine::RectTransform::CreateObject(name, &content->GetGameObject());
        prefab.SetAnchorMin(c.anchorMin);
        prefab.SetAnchorMax(c.anchorMax);
        // Zero across the list, where the anchors stretch, means exactly the parent's size; the
        // 150 applies along the list.
        prefab.SetSizeDelta({horizontal ? 150.0f : 0.0f, horizontal ? 0.0f : 150.0f});
        // The lambda holds name by reference, so it must not be called once this pass of the loop
        // has ended.
        list->InitListView(3, [&name](LoopListView& view, int) { return view.NewListViewItem(name); });
        list->RefreshAllShownItem();
        list->RefreshAllShownItem();
        driver.Step(1);
        // Items cover 0 to 150 and 150 to 300. The third starts at 300, outside the 200-wide view
        // and just on the edge of the 300-high one, so two are shown in both cases.
        ASSERT_EQ(list->ShownItems().size(), 2u) << name;
        for (LoopListViewItem* item : list->ShownItems()) {
            const engine::Rect rect = engine::RectTransform::Of(item->GetGameObject())->GetRect();
            EXPECT_FLOAT_EQ(horizontal ? rect.height : rect.width, c.across) << name << " " << item->ItemIndex();
        }
        list->SetListItemCount(0);
    }
}

} // namespace

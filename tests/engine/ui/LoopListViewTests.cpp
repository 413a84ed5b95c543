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
        return [this, rows](LoopListView& view, int index) -> LoopListViewItem* {
            ++asked;
            if (index >= rows) {
                return nullptr;
            }
            LoopListViewItem* item = view.NewListViewItem("ItemPrefab");
            item->GetGameObject().Find("Text")->GetComponent<engine::Label>()->SetText("row " + std::to_string(index));
            return item;
        };
    }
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
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 100 * 120 - 20);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(list->GetShownItemByItemIndex(1)->GetGameObject())->AnchoredPosition().y,
                    -120);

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

    list->MovePanelToItemIndex(1000);
    EXPECT_EQ(Shown(), (std::vector<int>{97, 98, 99})) << "held at the end of the list";
}

TEST_F(LoopListViewTest, CountChangesAndRefreshesAskTheProviderAgain)
{
    list->InitListView(2, Provider(2));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
    list->SetListItemCount(8);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1})) << "rows the provider leaves empty are not shown";
    const int before = asked;
    list->RefreshAllShownItem();
    EXPECT_EQ(asked, before + 3);
    list->SetListItemCount(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list->NewListViewItem("Missing"), nullptr);
}

} // namespace

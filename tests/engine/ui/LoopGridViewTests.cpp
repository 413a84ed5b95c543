// The recycling grid view: only the shown rows have entries, entries are reused, the count resets the
// scroll, and scrolling an index into view builds the rows around it.

#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::GameObject;
using engine::LoopGridView;
using engine::RectTransform;
using engine::Vector2;

// Sets up a 600 by 300 scroll view whose grid shows six cells of 100 by 50 to a row, so the cells
// fill the width and six rows fill the height. The entry template is the child of the content
// named Item, and made remembers each distinct entry handed out, which is how reuse is measured.
class LoopGridViewTest : public ::testing::Test {
protected:
    LoopGridViewTest()
    {
        RectTransform& view = RectTransform::CreateObject("Scroll View", nullptr);
        view.SetSizeDelta(Vector2(600, 300));
        RectTransform& content = RectTransform::CreateObject("Content", &view.GetGameObject());
        RectTransform::CreateObject("Item", &content.GetGameObject());
        auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
        scroll.SetContent(&content);
        grid = &view.GetGameObject().AddComponent<LoopGridView>();
        grid->itemsPerRow = 6;
        grid->itemSize = Vector2(100, 50);
        grid->itemSpacing = Vector2(0, 0);
    }

    std::vector<int> Shown() const
    {
        std::vector<int> indices;
        // The tests read front and back as the lowest and highest shown index, so they count on
        // ShownItems iterating in ascending order.
        for (const auto& [index, entry] : grid->ShownItems()) {
            indices.push_back(index);
        }
        return indices;
    }
    void Setup(int count)
    {
        grid->InitGridView(count, [this](LoopGridView& view, int index, int row, int column) {
            EXPECT_EQ(index, row * 6 + column);
            GameObject* entry = view.NewListViewItem("Item");
            if (entry != nullptr) {
                entry->SetName(std::to_string(index));
                made.insert(entry);
            }
            return entry;
        });
    }

    engine::testing::Driver driver;
    LoopGridView* grid = nullptr;
    std::set<GameObject*> made;
};

TEST_F(LoopGridViewTest, BuildsOnlyTheShownRowsAndReusesEntries)
{
    Setup(100);
    // 300 high, rows of 50: rows 0 to 6 are (partly) in view.
    ASSERT_EQ(Shown().size(), 42u);
    EXPECT_EQ(Shown().front(), 0);
    EXPECT_EQ(Shown().back(), 41);
    const std::size_t entries = made.size();

    // Index 60 is in row 10, hence offset 10 * 50 = 500. The view then covers 500 to 800, rows 10
    // to 16, and row 16 holds only 96 to 99.
    grid->MovePanelToItemByIndex(60, 0, 0);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 500);
    EXPECT_EQ(Shown().front(), 60);
    EXPECT_EQ(Shown().back(), 99);
    EXPECT_EQ(made.size(), entries) << "entries are reused";

    grid->MovePanelToItemByIndex(100, 0, 0);
    EXPECT_EQ(Shown().front(), 60) << "an index outside the list does nothing";

    // Row 16 would need offset 800, but 17 rows are 850 high and the view takes 300, so 550 is the
    // limit.
    grid->MovePanelToItemByIndex(99, 0, 0);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 17 * 50 - 300) << "clamped to the end of the list";

    // Three items fill less than one row of 50, so nothing is left to scroll.
    grid->SetListItemCount(3);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    grid->SetListItemCount(0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LoopGridViewTest, OnlyTheTemplateNamedItemMakesEntries)
{
    engine::ScopedLogCapture capture;
    // With no items the callback makes no entries, so what follows tests the direct calls alone.
    Setup(0);
    EXPECT_EQ(grid->NewListViewItem("Other"), nullptr);
    EXPECT_TRUE(capture.Contains("no entry template named \"Other\""));
    GameObject* entry = grid->NewListViewItem("Item");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->ActiveSelf());
    EXPECT_FALSE(grid->GetGameObject().Find("Content/Item")->ActiveSelf()) << "the template stays hidden";
}

} // namespace

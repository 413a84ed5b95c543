/*
 * Loads the demo scene into a headless driver, taps its buttons and compares the text of the cells
 * being shown with the expected entries. Shown() turns a list's live cells into pairs of entry and
 * text, which the grid and linear tests both use. The fixture steps two frames after loading, so
 * each test starts from a list that is already filled.
 */
#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/scroll_list/demo/TestCell.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ScrollLoopDemo : public ::testing::Test {
protected:
    ScrollLoopDemo()
    {
        RegisterGameComponents();
        driver.LoadScene("ScrollLoopDemo");
        driver.Step(2);
    }

    // The texts of the shown cells, by entry.
    std::vector<std::pair<int, std::string>> Shown(const std::string& list) const
    {
        std::vector<std::pair<int, std::string>> shown;
        for (const engine::Ref<BaseCell>& cell : driver.Find<ScrollRectLoop>(list)->CurrentRenderCells()) {
            const auto* text = cell->GetGameObject().FindChild("Text")->GetComponent<engine::TextGraphic>();
            shown.emplace_back(cell->RenderIndex, text->Text());
        }
        // Pairs compare by entry first, so the result does not depend on the order in which the
        // list keeps its cells.
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

constexpr const char* kGrid = "Canvas/ScrollLoopDemo/GridList";
constexpr const char* kLinear = "Canvas/ScrollLoopDemo/LinearList";

TEST_F(ScrollLoopDemo, GridShowsTheRowsInItsViewAndFocusJumpsToEntryFive)
{
    // 300 high over rows of 110: rows 0 to 2 show.
    std::vector<std::pair<int, std::string>> expected;
    for (int i = 0; i < 9; ++i) {
        expected.emplace_back(i, std::to_string(i + 1));
    }
    EXPECT_EQ(Shown(kGrid), expected);

    ASSERT_TRUE(driver.Tap(std::string(kGrid) + "/TestFocusBtn"));
    driver.StepSeconds(0.2f);
    const auto* scroll = driver.Find<engine::ScrollRect>(kGrid);
    // Position 1 is the top. Entry 5 sits in row 1 of three columns, 110 down, and 130 is the
    // hidden height, so the value is about 0.154.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 110.0f / 130.0f, 1e-4f);
    expected.clear();
    for (int i = 3; i < 12; ++i) {
        expected.emplace_back(i, std::to_string(i + 1));
    }
    EXPECT_EQ(Shown(kGrid), expected);
}

TEST_F(ScrollLoopDemo, AddRebuildsTheListFromNewEntries)
{
    const auto* loop = driver.Find<ScrollRectLoop>(kGrid);
    // A copy that keeps the old entries alive, so a new entry cannot get an old one's address and
    // pass for it.
    const auto before = loop->LoopModels;
    ASSERT_TRUE(driver.Tap(std::string(kGrid) + "/TestAddCellBtn"));
    EXPECT_NE(loop->LoopModels.front(), before.front());
    EXPECT_EQ(Shown(kGrid).size(), 9u);
}

TEST_F(ScrollLoopDemo, LinearListShowsBothCellKinds)
{
    const auto shown = Shown(kLinear);
    // Stops the test here if cells are missing, as the next lines index the first three.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, std::string(12, '1'));
    EXPECT_EQ(shown[1].second, "Test2");
    EXPECT_EQ(shown[2].second, "二二二二二二二二二二二二二二二二二二二二");
    const ScrollRectLoop* loop = driver.Find<ScrollRectLoop>(kLinear);
    EXPECT_EQ(loop->LoopModels.size(), 13u);
    for (const engine::Ref<BaseCell>& cell : loop->CurrentRenderCells()) {
        EXPECT_EQ(cell->CellName, cell->RenderIndex == 1 ? "Test2" : "Test");
    }
}

} // namespace

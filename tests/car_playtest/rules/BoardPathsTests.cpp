// Reachability of the top row and the path to it.

#include "car_playtest/rules/BoardPaths.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using CarRules::Cell;

CarRules::CellTest OccupiedBy(std::set<std::string> keys)
{
    return [keys = std::move(keys)](const std::string& key) { return keys.count(key) != 0; };
}

TEST(BoardPaths, ReachabilityCases)
{
    const struct {
        const char* name;
        int row, col, height, width;
        std::set<std::string> occupied;
        bool reaches;
    } rows[] = {
        {"top row, every neighbour taken", 2, 1, 3, 3, {"2_0", "2_2", "1_1"}, true},
        {"boxed in on four sides", 1, 1, 3, 3, {"2_1", "0_1", "1_0", "1_2"}, false},
        {"boxed in by pieces and the board's edge", 0, 0, 3, 3, {"1_0", "0_1"}, false},
        {"around a piece", 0, 0, 3, 2, {"1_0"}, true},
        {"the top cell must be free", 0, 0, 2, 1, {"1_0"}, false},
        {"an empty column", 0, 0, 4, 1, {}, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CarRules::CanReachTop(row.row, row.col, row.height, row.width, OccupiedBy(row.occupied)), row.reaches)
            << row.name;
    }
}

TEST(BoardPaths, TheGridTestCountsOnlyForTheSecondForm)
{
    // The only way out of (0, 0) on a 3 x 2 board runs through (1, 0); the grid rejects that cell.
    const auto occupied = OccupiedBy({"0_1"});
    const CarRules::CellTest grid = [](const std::string& key) { return key != "1_0"; };
    EXPECT_TRUE(CarRules::CanReachTop(0, 0, 3, 2, occupied));
    EXPECT_FALSE(CarRules::CanReachTop(0, 0, 3, 2, occupied, grid));
    EXPECT_TRUE(CarRules::CanReachTop(0, 0, 3, 2, occupied, CarRules::CellTest()));
}

TEST(BoardPaths, TheStartCellIsNeverExaminedAndNeighboursGoUpDownLeftRight)
{
    std::vector<std::string> asked;
    const CarRules::CellTest recorder = [&asked](const std::string& key) {
        asked.push_back(key);
        return false;
    };
    EXPECT_TRUE(CarRules::CanReachTop(1, 1, 3, 3, recorder));
    EXPECT_EQ(asked, (std::vector<std::string>{"2_1"}));
    asked.clear();
    EXPECT_TRUE(CarRules::CanReachTop(2, 1, 3, 3, recorder)) << "top row: nothing is examined";
    EXPECT_TRUE(asked.empty());
    // A free top-row cell is the first neighbour found above; below, left and right come after.
    const CarRules::CellTest blockedAbove = [&asked](const std::string& key) {
        asked.push_back(key);
        return key == "1_1";
    };
    EXPECT_TRUE(CarRules::CanReachTop(0, 1, 2, 3, blockedAbove));
    EXPECT_EQ(asked, (std::vector<std::string>{"1_1", "0_0", "0_2", "1_0"}));
}

TEST(BoardPaths, PathToTop)
{
    EXPECT_EQ(CarRules::GetPathToTop(0, 0, 3, 1, OccupiedBy({})), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(CarRules::GetPathToTop(2, 0, 3, 1, OccupiedBy({"1_0"})), (std::vector<Cell>{{2, 0}}));
    EXPECT_FALSE(CarRules::GetPathToTop(0, 0, 3, 1, OccupiedBy({"1_0"})));
    // Around a piece: up is blocked, so the path goes right, then up twice.
    EXPECT_EQ(CarRules::GetPathToTop(0, 0, 3, 2, OccupiedBy({"1_0"})),
              (std::vector<Cell>{{0, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

} // namespace

// The generator's palette, shuffle, layout, exit test, repair, refill and storage facing.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "tests/car_editor/generator/GeneratorFixtures.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace GeneratorTesting;
namespace Gen = LevelAutoGenerator;

TEST(LevelGeneratorPalette, HoldsRedFirstAndDistinctColoursUpToTen)
{
    struct Row {
        int count;
        std::size_t size;
    };
    // A request for 12 is cut to 10, since Lemon and Teal are never offered, and zero or a
    // negative count gives an empty palette.
    for (const Row row : {Row{1, 1}, Row{5, 5}, Row{12, 10}, Row{0, 0}, Row{-2, 0}}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<BlockColor> palette = Gen::GetRandomColors(row.count);
            ASSERT_EQ(palette.size(), row.size) << "count " << row.count;
            // An empty palette has no front element, so the checks below must be skipped for it.
            if (palette.empty()) {
                continue;
            }
            EXPECT_EQ(palette.front(), BlockColor::Red);
            const std::set<BlockColor> distinct(palette.begin(), palette.end());
            EXPECT_EQ(distinct.size(), palette.size());
            EXPECT_EQ(distinct.count(BlockColor::Lemon), 0u);
            EXPECT_EQ(distinct.count(BlockColor::Teal), 0u);
        }
    }
}

TEST(LevelGeneratorShuffle, DrawsOncePerPositionFromTheEnd)
{
    // This is the first value after the seed. Meeting the same value again after a shuffle proves
    // that the shuffle drew nothing.
    engine::Random::InitState(7);
    const float untouched = engine::Random::Value();

    engine::Random::InitState(7);
    std::vector<int> one = {5};
    Gen::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(engine::Random::Value(), untouched) << "a single item draws nothing";

    engine::Random::InitState(7);
    // Repeats by hand the one draw that the shuffle of two items makes. The upper bound is
    // exclusive, so k is 0 or 1: 0 swaps the last item with the first and gives {2, 1}, while 1
    // leaves it in place.
    const int k = engine::Random::Range(0, 2);
    const float afterOneDraw = engine::Random::Value();
    engine::Random::InitState(7);
    std::vector<int> two = {1, 2};
    Gen::ShuffleList(two);
    EXPECT_EQ(two, k == 0 ? std::vector<int>({2, 1}) : std::vector<int>({1, 2}));
    // The next value must be the one after a single draw. An extra draw in the shuffle would shift
    // everything generated later from the same seed.
    EXPECT_EQ(engine::Random::Value(), afterOneDraw);
}

TEST(LevelGeneratorLayout, SettlesAutomaticCountsByDifficulty)
{
    struct Row {
        int difficulty;
        int least;
        int most;
    };
    // The rows give the difficulty with its lowest and highest automatic barrier count.
    for (const Row row : {Row{1, 3, 5}, Row{3, 5, 9}, Row{6, 8, 15}}) {
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            LevelGeneratorConfig config;
            config.difficultyLevel = row.difficulty;
            // A count of -1 asks the generator to choose the number itself.
            config.barrierCount = -1;
            config.storageCount = -1;
            engine::ScopedLogCapture capture;
            int minBarriers = -1;
            const std::vector<BlockConfig> pieces = Gen::GenerateCarConfigsSmart(config, minBarriers);
            const int barriers = CountType(pieces, BlockType::Barrier);
            seen.insert(barriers);
            EXPECT_LE(barriers, row.most) << "difficulty " << row.difficulty;
            // The minimum handed back is the lower end of the range, or the number really placed
            // if that is smaller. At difficulty 3, 7 barriers give 5, while 4 would give 4.
            EXPECT_EQ(minBarriers, std::min(row.least, barriers)) << "difficulty " << row.difficulty;
            bool logged = false;
            // The storage count is drawn at random, so the test accepts the log line for any
            // number from 3 to 8.
            for (int storages = 3; storages <= 8; ++storages) {
                logged = logged || capture.Contains(engine::Format("自动生成仓库数量：{0} (范围: 3-8)", storages));
            }
            EXPECT_TRUE(logged);
        }
        // Over forty seeds both ends of the range must turn up. This catches a range that is one
        // too narrow, but it also ties the test to the random sequence.
        EXPECT_EQ(*seen.begin(), row.least) << "difficulty " << row.difficulty;
        EXPECT_EQ(*seen.rbegin(), row.most) << "difficulty " << row.difficulty;
    }
}

TEST(LevelGeneratorLayout, ColoursTheBaseRowsDiagonallyFromRed)
{
    engine::Random::InitState(3);
    LevelGeneratorConfig config;
    // Without barriers and storages the 64 cells of the board hold cars only, listed row by row,
    // so list position i is row i / 8 and column i % 8.
    config.barrierCount = 0;
    config.storageCount = 0;
    engine::ScopedLogCapture capture;
    int minBarriers = -1;
    const std::vector<BlockConfig> pieces = Gen::GenerateCarConfigsSmart(config, minBarriers);
    ASSERT_EQ(pieces.size(), 64u);
    // The palette is Red then four others: read them off row 0.
    const BlockColor a = pieces[1].Color, b = pieces[2].Color, c = pieces[3].Color, d = pieces[4].Color;
    // Over these two rows the colour is palette entry i mod 5. Position 8 starts row 1 with entry
    // 3, which is c, and position 15 is entry 0, Red again.
    const std::vector<BlockColor> row0 = {BlockColor::Red, a, b, c, d, BlockColor::Red, a, b};
    const std::vector<BlockColor> row1 = {c, d, BlockColor::Red, a, b, c, d, BlockColor::Red};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pieces[static_cast<std::size_t>(i)].Row, i / 8);
        EXPECT_EQ(pieces[static_cast<std::size_t>(i)].Col, i % 8);
        EXPECT_EQ(pieces[static_cast<std::size_t>(i)].Color, (i < 8 ? row0 : row1)[static_cast<std::size_t>(i % 8)]);
        EXPECT_EQ(pieces[static_cast<std::size_t>(i)].UniqId, i + 1);
    }
    // If two of the colours read off row 0 were equal, the pattern above could hold by accident.
    EXPECT_EQ(std::set<BlockColor>({BlockColor::Red, a, b, c, d}).size(), 5u);
}

TEST(LevelGeneratorExitTest, LetsCarsLeaveOneAfterAnother)
{
    struct Row {
        const char* name;
        std::vector<BlockConfig> pieces;
        int width;
        int height;
        bool passes;
    };
    // Row 0 is the bottom, and cars leave through the top row. In the first board the car at (1,
    // 2) goes sideways and up along an outer column, and only then can the car at (2, 2) drop into
    // the freed cell and follow. Storages block a way just as barriers do, and a board without
    // cars passes.
    const std::vector<Row> rows = {
        {"walled on three sides with a car below",
         {Barrier(2, 1), Barrier(2, 3), Barrier(3, 2), Car(2, 2), Car(1, 2)},
         5,
         4,
         true},
        {"bottom row walled by barriers", {Barrier(0, 0), Barrier(0, 2), Barrier(1, 1), Car(0, 1)}, 3, 4, false},
        {"bottom row walled by storages",
         {Storage(0, 0, {BlockColor::Red}), Storage(0, 2, {BlockColor::Red}), Storage(1, 1, {BlockColor::Red}),
          Car(0, 1)},
         3,
         4,
         false},
        {"every car in the top row", {Car(1, 0), Car(1, 1), Car(1, 2)}, 3, 2, true},
        {"no cars", {Barrier(0, 0)}, 3, 2, true},
        {"a column that empties from the top", {Car(0, 0), Car(1, 0), Car(2, 0)}, 1, 3, true},
    };
    for (const Row& row : rows) {
        // Both searches run on the same boards, so neither can change its verdict alone.
        for (const Gen::ExitSearch search : {Gen::ExitSearch::FloodFromExits, Gen::ExitSearch::SearchPerCar}) {
            engine::ScopedLogCapture capture;
            EXPECT_EQ(Gen::ValidateAllCarsCanExit(row.pieces, row.width, row.height, search), row.passes) << row.name;
            // The warning must appear exactly when the check fails, so a passing board may not log
            // it either.
            EXPECT_EQ(capture.Contains("验证失败：存在无法依次驶出的车辆", engine::LogLevel::Warning), !row.passes)
                << row.name;
        }
    }
}

TEST(LevelGeneratorExitTest, TheFloodFromTheExitsAnswersAsTheSearchFromEachCar)
{
    // Boards of every shape the editor can hand over: stacked pieces, pieces off the board, no cells,
    // long serpentine ways out. Both searches must agree on the answer and on what they log.
    std::mt19937 draw(20240611u);
    // Draws from the one seeded engine by reference, so the boards follow from the fixed seed and
    // a failing board number can be found again.
    const auto uniform = [&draw](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    for (int board = 0; board < 600; ++board) {
        // A width or height of 0 gives a board without cells.
        const int width = uniform(0, 7);
        const int height = uniform(0, 7);
        std::vector<BlockConfig> pieces;
        const int count = uniform(0, std::max(1, width * height + 2));
        for (int i = 0; i < count; ++i) {
            const int kind = uniform(0, 9);
            // Of ten kinds, 0 to 5 are cars, 6 to 8 barriers and 9 a storage.
            const BlockType type = kind < 6 ? BlockType::Block : kind < 9 ? BlockType::Barrier : BlockType::Storage;
            // Rows run from -1 to height and columns from -1 to width, both ends included, so a
            // piece can lie one cell outside on any side. Cells are drawn independently, so
            // several pieces can share one.
            pieces.push_back(Piece(type, uniform(-1, height), uniform(-1, width), BlockColor::Red, i + 1));
        }
        engine::ScopedLogCapture flood;
        const bool byFlood = Gen::ValidateAllCarsCanExit(pieces, width, height, Gen::ExitSearch::FloodFromExits);
        // The flood's lines are copied out before the capture is cleared and used again for the
        // second search.
        const std::vector<std::string> floodLog = Messages(flood);
        flood.Clear();
        const bool byCar = Gen::ValidateAllCarsCanExit(pieces, width, height, Gen::ExitSearch::SearchPerCar);
        EXPECT_EQ(byFlood, byCar) << "board " << board << " " << width << "x" << height;
        EXPECT_EQ(floodLog, Messages(flood)) << "board " << board;
    }

    // A serpentine between barrier walls takes dozens of passes, each letting out only the next cars
    // along the way.
    std::vector<BlockConfig> snake;
    constexpr int kSide = 9;
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            // Odd rows are walls with one gap. Rows 1 and 5 are open at column 8, rows 3 and 7 at
            // column 0, so the way from the bottom to the top row 8 crosses the board from side to
            // side.
            const bool wall = row % 2 == 1 && (row % 4 == 1 ? col != kSide - 1 : col != 0);
            snake.push_back(wall ? Barrier(row, col) : Car(row, col));
        }
    }
    for (const Gen::ExitSearch search : {Gen::ExitSearch::FloodFromExits, Gen::ExitSearch::SearchPerCar}) {
        engine::ScopedLogCapture capture;
        EXPECT_TRUE(Gen::ValidateAllCarsCanExit(snake, kSide, kSide, search));
        EXPECT_TRUE(Messages(capture).empty());
    }
}

TEST(LevelGeneratorExitTest, ThePassLimitFailsAColumnThatNeedsAPassPerCar)
{
    // Listed from the top down, a one-wide column lets out one car per pass (each pass tests the
    // bottom car first): 1023 cars leave in 1023 passes, 1024 reach the limit of 1024 passes. The
    // flood takes the passes one by one here, as there are more cars than the limit.
    for (const int cars : {1023, 1024}) {
        std::vector<BlockConfig> column;
        // Counting down puts the top car first in the list. The board is exactly as high as the
        // column, so that car stands in the exit row.
        for (int r = cars - 1; r >= 0; --r) {
            column.push_back(Car(r, 0));
        }
        engine::ScopedLogCapture capture;
        EXPECT_EQ(Gen::ValidateAllCarsCanExit(column, 1, cars, Gen::ExitSearch::FloodFromExits), cars == 1023);
        EXPECT_EQ(capture.Contains("验证失败：达到最大迭代次数，可能存在循环阻塞", engine::LogLevel::Warning),
                  cars == 1024)
            << cars;
        // Listed from the bottom up, the same column empties in one pass.
        std::reverse(column.begin(), column.end());
        EXPECT_TRUE(Gen::ValidateAllCarsCanExit(column, 1, cars, Gen::ExitSearch::FloodFromExits)) << cars;
    }
}

TEST(LevelGeneratorExitTest, ReachabilityIgnoresTheStartCell)
{
    // Keys are written as row_col. The start cell 0_0 is itself in the set, as a car's own cell
    // would be, and must not stop the car that stands on it.
    const Gen::KeySet blocked = {"0_0", "1_1"};
    EXPECT_TRUE(Gen::CanReachTopWithObstacles(0, 0, 3, 2, &blocked));
    EXPECT_TRUE(Gen::CanReachTopWithObstacles(2, 1, 3, 2, &blocked)) << "the top row always leaves";
    // These two cells are the only neighbours of the corner, so closing both leaves no way out.
    const Gen::KeySet walled = {"1_0", "0_1"};
    EXPECT_FALSE(Gen::CanReachTopWithObstacles(0, 0, 3, 2, &walled));
    // A null set means no obstacles at all.
    EXPECT_TRUE(Gen::CanReachTopWithObstacles(0, 0, 3, 2, nullptr));
    // The target is plain arithmetic on the cell and is not held to the board: left of column 0 is
    // column -1, so callers must check the bounds themselves. None gives the cell itself.
    EXPECT_EQ(Gen::GetTargetPosition(2, 0, TargetDirection::Left), std::make_pair(2, -1));
    EXPECT_EQ(Gen::GetTargetPosition(2, 0, TargetDirection::None), std::make_pair(2, 0));
}

TEST(LevelGeneratorRepair, RemovesSpareBarriersFirstThenBlockedCarsByRank)
{
    // A car trapped at the bottom of a one-wide shaft of barriers.
    std::vector<BlockConfig> pieces = {Car(0, 1, BlockColor::Red, 1), Barrier(1, 1, 2), Barrier(2, 1, 3),
                                       Barrier(0, 0, 4), Barrier(0, 2, 5)};
    engine::Random::InitState(11);
    // Four barriers against a minimum of 3 leave one to spare, so a barrier is offered before any
    // car. The test checks only its type and not which of the four it is.
    const BlockConfig* spare = Gen::FindBestRemovalCandidate(pieces, 3, 4, 3);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->BlockType, BlockType::Barrier);
    EXPECT_EQ(Gen::FindBestRemovalCandidate(pieces, 3, 4, 4)->UniqId, 1) << "at the minimum, the blocked car goes";

    // Ranks: a key or lock 3, another active element 2, none 1; ties in list order.
    std::vector<BlockConfig> ranked = {Car(0, 0, BlockColor::Red, 1), Car(0, 1, BlockColor::Red, 2),
                                       Car(0, 2, BlockColor::Red, 3), Car(0, 3, BlockColor::Red, 4)};
    // A barrier above each car closes the whole row. There are four of them and the minimum passed
    // below is 4, so none is spare and the choice falls on the cars.
    for (int col = 0; col < 4; ++col) {
        ranked.push_back(Barrier(1, col, 10 + col));
    }
    // The ranks become 3, 2, 1, 3 for cars 1 to 4. They must therefore go in the order 3, 2, 1,
    // with car 1 before car 4 because it stands earlier in the list.
    Gen::AddKeyLockPair(ranked[0], ranked[3], BlockColor::Blue, 1);
    Gen::AddIceElement(ranked[1], 2);
    EXPECT_EQ(Gen::FindBestRemovalCandidate(ranked, 4, 3, 4)->UniqId, 3);
    ranked.erase(ranked.begin() + 2);
    EXPECT_EQ(Gen::FindBestRemovalCandidate(ranked, 4, 3, 4)->UniqId, 2);
    ranked.erase(ranked.begin() + 1);
    EXPECT_EQ(Gen::FindBestRemovalCandidate(ranked, 4, 3, 4)->UniqId, 1);

    // The repair gives up after thirty removals.
    std::vector<BlockConfig> hopeless;
    // Forty cars fill the bottom row under forty barriers, and the minimum of 40 protects the
    // barriers. Taking a car away frees no other, so thirty removals leave 40 - 30 = 10.
    for (int col = 0; col < 40; ++col) {
        hopeless.push_back(Car(0, col, BlockColor::Red, col + 1));
        hopeless.push_back(Barrier(1, col, 100 + col));
    }
    engine::ScopedLogCapture capture;
    Gen::FixCarsToMakeAllExit(hopeless, 40, 3, LevelGeneratorConfig(), 40);
    EXPECT_EQ(CountType(hopeless, BlockType::Block), 10);
    EXPECT_TRUE(capture.Contains("修复达到最大尝试次数，关卡可能仍存在不可开出的车辆", engine::LogLevel::Warning));

    // Three barriers with a minimum of 2 leave one spare. Whichever of them goes, the car gets a
    // way out above or to the side, so a single attempt is enough.
    std::vector<BlockConfig> fixable = {Car(0, 1, BlockColor::Red, 1), Barrier(1, 1, 2), Barrier(0, 0, 3),
                                        Barrier(0, 2, 4)};
    engine::ScopedLogCapture second;
    Gen::FixCarsToMakeAllExit(fixable, 3, 3, LevelGeneratorConfig(), 2);
    EXPECT_TRUE(second.Contains("修复完成：尝试次数=1"));
    EXPECT_EQ(CountType(fixable, BlockType::Barrier), 2);
}

TEST(LevelGeneratorTrappedCars, FreesEveryCellTheObstaclesWallOffFromTheTop)
{
    struct Row {
        const char* name;
        std::vector<BlockConfig> pieces;
        int width;
        int height;
        std::vector<int> removed; // UniqIds taken away, in order
    };
    // An obstacle goes only if it closes off a pocket, barriers before storages, and one bordering
    // the open board before one that does not. In the fifth board (1, 0) leads only to more
    // barriers, while (0, 1) opens straight onto (0, 2), so id 2 goes although id 1 is listed
    // first.
    const std::vector<Row> rows = {
        {"no pocket: nothing changes",
         {Barrier(1, 0, 1), Storage(1, 2, {BlockColor::Blue}, 2), Car(0, 1, BlockColor::Red, 3)},
         3,
         3,
         {}},
        {"a bottom corner walled by a barrier above and a storage beside: the barrier goes",
         {Storage(0, 1, {BlockColor::Blue}, 1), Barrier(1, 0, 2), Car(2, 0, BlockColor::Red, 3)},
         3,
         3,
         {2}},
        {"walled by storages alone: a storage goes",
         {Storage(0, 0, {BlockColor::Blue}, 1), Storage(0, 2, {BlockColor::Blue}, 2),
          Storage(1, 1, {BlockColor::Blue}, 3)},
         3,
         3,
         {1}},
        {"a wall two thick: first the barrier beside the pocket, then the one beside the open board",
         {Barrier(2, 0, 1), Barrier(2, 1, 2), Barrier(2, 2, 3), Barrier(1, 0, 4), Barrier(1, 1, 5), Barrier(1, 2, 6)},
         3,
         4,
         {4, 1}},
        {"a barrier that borders the open board goes before an earlier one that does not",
         {Barrier(1, 0, 1), Barrier(1, 1, 3), Barrier(2, 0, 4), Barrier(0, 1, 2)},
         4,
         4,
         {2}},
        {"two pockets: one obstacle each",
         {Barrier(1, 0, 1), Barrier(0, 1, 2), Barrier(1, 3, 3), Barrier(0, 2, 4)},
         4,
         3,
         {1, 3}},
    };
    for (const Row& row : rows) {
        std::vector<BlockConfig> pieces = row.pieces;
        engine::ScopedLogCapture capture;
        Gen::FreeTrappedCars(pieces, row.width, row.height);
        std::vector<int> removed;
        // Comparing with the untouched input finds what is gone, in the order of the input list.
        // The order of removal can be read only from the log, which is why the two results are
        // compared separately.
        for (const BlockConfig& before : row.pieces) {
            if (std::none_of(pieces.begin(), pieces.end(),
                             [&before](const BlockConfig& after) { return after.UniqId == before.UniqId; })) {
                removed.push_back(before.UniqId);
            }
        }
        std::vector<int> logged;
        for (const std::string& line : Messages(capture)) {
            for (const BlockConfig& piece : row.pieces) {
                // The comma after the number ends the match, so id 1 cannot also match a line
                // about id 10.
                if (line.rfind("移除围住车辆的障碍：UniqId=" + std::to_string(piece.UniqId) + ",", 0) == 0) {
                    logged.push_back(piece.UniqId);
                }
            }
        }
        EXPECT_EQ(logged, row.removed) << row.name;
        std::sort(removed.begin(), removed.end());
        std::vector<int> expected = row.removed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(removed, expected) << row.name;

        // Filled, every car of the board can leave.
        LevelGeneratorConfig config;
        config.width = row.width;
        config.height = row.height;
        engine::Random::InitState(3);
        // Filling puts a car into each free cell, so a pocket that was left closed would now hold
        // a trapped car and fail the exit check.
        Gen::EnsureAllCellsFilled(pieces, config);
        EXPECT_TRUE(Gen::ValidateAllCarsCanExit(pieces, row.width, row.height)) << row.name;
    }
}

TEST(LevelGeneratorRefill, FillsFreeCellsAfterTheHighestId)
{
    // The highest id is 7 and comes first in the list, so the new ids must follow the maximum, not
    // the last piece or the number of pieces. The free cells (0, 1) and (1, 0) are filled row by
    // row and get 8 and 9.
    std::vector<BlockConfig> pieces = {Car(0, 0, BlockColor::Red, 7), Barrier(1, 1, 3)};
    LevelGeneratorConfig config;
    config.width = 2;
    config.height = 2;
    engine::ScopedLogCapture capture;
    Gen::EnsureAllCellsFilled(pieces, config);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[2].Row, 0);
    EXPECT_EQ(pieces[2].Col, 1);
    EXPECT_EQ(pieces[2].UniqId, 8);
    EXPECT_EQ(pieces[3].UniqId, 9);
    EXPECT_TRUE(capture.Contains("EnsureAllCellsFilled: 填充了 2 个空位，当前已使用=4/4，总格子数=4，障碍物=1"));
    EXPECT_TRUE(capture.Contains("EnsureAllCellsFilled: 验证通过！已使用=4/4，总格子数=4"));
}

TEST(LevelGeneratorStorageFacing, FacesOnlyNeighbouringCarsOnTheBoard)
{
    // The facing is a random choice among the allowed directions, so many seeds are tried to give
    // a wrong one the chance to appear.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        // A top-row storage with cars left, right and below.
        std::vector<BlockConfig> pieces = {Storage(1, 1, {BlockColor::Blue}), Car(1, 0),    Car(1, 2), Car(0, 1),
                                           Storage(0, 0, {BlockColor::Blue}), Barrier(0, 2)};
        engine::ScopedLogCapture capture;
        Gen::RandomizeStorageDirections(pieces, 3, 2);
        // The board has two rows, so up from row 1 leaves it. The cars left, right and below
        // remain, which are the 3 directions in the log.
        EXPECT_NE(pieces[0].Direction, TargetDirection::Up);
        EXPECT_NE(pieces[0].Direction, TargetDirection::None);
        EXPECT_TRUE(capture.Contains("可选方向数=3"));
        // (0, 0): up is a car, right is a car.
        EXPECT_TRUE(pieces[4].Direction == TargetDirection::Up || pieces[4].Direction == TargetDirection::Right);
    }
    // Two neighbours of the corner are barriers and the other two lie off the board, so no
    // direction is left. The storage must stay at None and the warning must name its cell.
    std::vector<BlockConfig> boxed = {Storage(0, 0, {BlockColor::Blue}), Barrier(1, 0), Barrier(0, 1)};
    engine::ScopedLogCapture capture;
    Gen::RandomizeStorageDirections(boxed, 2, 2);
    EXPECT_EQ(boxed[0].Direction, TargetDirection::None);
    EXPECT_TRUE(capture.Contains("仓库(0,0) 周围没有普通车辆，无法设置方向", engine::LogLevel::Warning));
}

} // namespace

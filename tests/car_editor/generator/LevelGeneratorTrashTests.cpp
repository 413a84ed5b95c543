// The generator's passenger columns: the flat list, hidden passengers, heads, the deal and the tail.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "tests/car_editor/generator/GeneratorFixtures.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace GeneratorTesting;
namespace Gen = LevelAutoGenerator;

// Gives n passengers that differ from the defaults only in colour. n must not be negative, because
// it is cast to an unsigned size.
std::vector<TrashConfig> Passengers(int n, BlockColor color = BlockColor::Red)
{
    std::vector<TrashConfig> list(static_cast<std::size_t>(n));
    for (TrashConfig& passenger : list) {
        passenger.Color = color;
    }
    return list;
}

int Hidden(const std::vector<TrashConfig>& list)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const TrashConfig& t) { return t.IsHidden; }));
}

// Only colours that occur get an entry, so comparing the result with a literal map also fails on
// an unexpected extra colour.
std::map<BlockColor, int> ColourCounts(const Gen::TrashColumns& columns)
{
    std::map<BlockColor, int> counts;
    for (const auto& column : columns) {
        for (const TrashConfig& passenger : column) {
            ++counts[passenger.Color];
        }
    }
    return counts;
}

// Two stored cars and one car on the board give 3 x 3 = 9 passengers; the barrier gives none.
// Hidden passengers are switched off and a single column is used, so the column size is the full
// count.
TEST(LevelGeneratorTrash, BuildsThreePassengersPerCarAndStoredCar)
{
    const std::vector<BlockConfig> pieces = {Storage(0, 0, {BlockColor::Red, BlockColor::Blue}),
                                             Car(0, 1, BlockColor::Green), Barrier(1, 0)};
    LevelGeneratorConfig config;
    config.enableQuestion = false;
    config.trashColumnCount = 1;
    engine::Random::InitState(2);
    engine::ScopedLogCapture capture;
    const Gen::TrashColumns columns = Gen::GenerateTrashQueues(pieces, config);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].size(), 9u);
    EXPECT_EQ(ColourCounts(columns),
              (std::map<BlockColor, int>{{BlockColor::Red, 3}, {BlockColor::Blue, 3}, {BlockColor::Green, 3}}));
    EXPECT_EQ(Messages(capture).front(), "开始生成垃圾队列：车辆数=3, 队列列数=1");
    EXPECT_TRUE(capture.Contains("生成的垃圾块总数: 9"));
    EXPECT_TRUE(capture.Contains("垃圾队列生成完成：队列列数=1, 总垃圾块数=9"));

    // A board without cars still returns the requested three columns, all empty, and logs at error
    // level although the message text calls itself a warning.
    engine::ScopedLogCapture empty;
    config.trashColumnCount = 3;
    const Gen::TrashColumns none = Gen::GenerateTrashQueues({Barrier(1, 0)}, config);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_TRUE(none[0].empty() && none[1].empty() && none[2].empty());
    EXPECT_TRUE(empty.Contains("警告：没有生成任何垃圾块！车辆配置可能有问题。", engine::LogLevel::Error));
}

// Checks how many passengers are hidden, not which ones, so no seed is set. The table covers
// normal shares, small lists and difficulties outside 1 to 6.
TEST(LevelGeneratorTrash, HidesAShareOfPassengersByDifficulty)
{
    struct Row {
        int passengers;
        int difficulty;
        int hidden;
    };
    // The rows with three passengers show a minimum at the higher difficulties. The fallback ratio
    // is 0.08 for both 0 and 7, and 3 x 0.08 = 0.24 is less than one passenger, yet difficulty 7
    // still hides one while difficulty 0 hides none.
    for (const Row row : {Row{75, 2, 4}, Row{3, 4, 1}, Row{3, 1, 0}, Row{3, 0, 0}, Row{3, 7, 1}, Row{100, 6, 20}}) {
        LevelGeneratorConfig config;
        config.difficultyLevel = row.difficulty;
        std::vector<TrashConfig> list = Passengers(row.passengers);
        // Marks passengers in the given list itself, which is why every row builds a new one.
        Gen::AssignQuestionTrash(list, config);
        EXPECT_EQ(Hidden(list), row.hidden) << row.passengers << " at difficulty " << row.difficulty;
    }
    // The switch overrides the difficulty: with it off, not one of 75 passengers is hidden.
    LevelGeneratorConfig off;
    off.enableQuestion = false;
    std::vector<TrashConfig> list = Passengers(75);
    Gen::AssignQuestionTrash(list, off);
    EXPECT_EQ(Hidden(list), 0);
}

// Out-of-range difficulties, negative ones included, must fall back to fixed ratios instead of
// reading past the table.
TEST(LevelGeneratorTrash, DifficultiesOutsideTheTableTakeTheDefaults)
{
    for (const int d : {0, 7, -3}) {
        EXPECT_FLOAT_EQ(Gen::GetMatchRatioByDifficulty(d), 0.4f);
        EXPECT_FLOAT_EQ(Gen::GetQuestionTrashRatioByDifficulty(d), 0.08f);
    }
    // Two ranked colours, Blue at 0 and Red at 1, while Green is left out on purpose. A colour
    // without a rank must get the value 1.0 and not an error.
    Gen::ColorPriorityIndex index;
    index.insert_or_assign(BlockColor::Blue, 0);
    index.insert_or_assign(BlockColor::Red, 1);
    EXPECT_FLOAT_EQ(Gen::GetPrioritySortValue(BlockColor::Red, index, 7), 0.5f) << "untransformed";
    EXPECT_FLOAT_EQ(Gen::GetPrioritySortValue(BlockColor::Red, index, 4), 0.5f);
    EXPECT_FLOAT_EQ(Gen::GetPrioritySortValue(BlockColor::Blue, index, 6), 1.5f);
    EXPECT_FLOAT_EQ(Gen::GetPrioritySortValue(BlockColor::Green, index, 0), 1.0f) << "no rank";
}

// A higher row counts as nearer. Red stands in rows 0 and 2 and is ranked by row 2, which puts it
// behind Blue and Green in row 3. Pink is only stored, in row 4, and gets no rank; if stored cars
// counted, it would come first.
TEST(LevelGeneratorTrash, RanksColoursByTheirNearestCar)
{
    const std::vector<BlockConfig> pieces = {Car(0, 0, BlockColor::Red), Car(3, 0, BlockColor::Blue),
                                             Car(2, 0, BlockColor::Red), Car(3, 1, BlockColor::Green),
                                             Storage(4, 0, {BlockColor::Pink})};
    const Gen::ColorPriorityIndex index = Gen::BuildColorPriorityIndex(pieces, 0);
    // Copied into a vector so that the order of iteration is checked along with the rank of each
    // colour.
    std::vector<std::pair<BlockColor, int>> ranks(index.begin(), index.end());
    EXPECT_EQ(ranks, (std::vector<std::pair<BlockColor, int>>{
                         {BlockColor::Blue, 0}, {BlockColor::Green, 1}, {BlockColor::Red, 2}}));
}

// Checks how many columns get a head of their own at each difficulty, and that the heads within
// one deal differ in colour.
TEST(LevelGeneratorTrash, HeadColumnsByDifficulty)
{
    // Six ranked colours; with 15 + heads passengers every row pass after the heads is full, so the
    // head columns are exactly the longer ones.
    const std::vector<BlockColor> colours = {BlockColor::Red,  BlockColor::Blue,   BlockColor::Green,
                                             BlockColor::Pink, BlockColor::Orange, BlockColor::Black};
    std::vector<BlockConfig> board;
    // One car per colour, each in its own row, so no two colours tie for a rank.
    for (int i = 0; i < 6; ++i) {
        board.push_back(Car(i, 0, colours[static_cast<std::size_t>(i)]));
    }
    // Expected heads for difficulties 1 to 6. At difficulty 1, 4 heads + 15 others = 19
    // passengers: three full passes over five columns give 3 each, and the first four columns hold
    // one more, 4 x 4 + 3 = 19.
    const int expectedHeads[] = {4, 3, 2, 2, 1, 1};
    for (int d = 1; d <= 6; ++d) {
        const int heads = expectedHeads[d - 1];
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            engine::Random::InitState(seed);
            std::vector<TrashConfig> all;
            for (int i = 0; i < 15 + heads; ++i) {
                TrashConfig passenger;
                // Cycling through six colours gives even the smallest deal, 16 passengers, at
                // least two of each, so a shortage cannot force two heads of the same colour.
                passenger.Color = colours[static_cast<std::size_t>(i % 6)];
                all.push_back(passenger);
            }
            const Gen::TrashColumns columns = Gen::ShuffleTrashByDifficulty(all, 5, d, board, 6);
            // An ASSERT, because the loops below index five columns directly.
            ASSERT_EQ(columns.size(), 5u);
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(columns[static_cast<std::size_t>(c)].size(), c < heads ? 4u : 3u)
                    << "difficulty " << d << " seed " << seed << " column " << c;
            }
            std::vector<BlockColor> fronts;
            for (int c = 0; c < heads; ++c) {
                fronts.push_back(columns[static_cast<std::size_t>(c)].front().Color);
            }
            // Sorting brings equal colours together, so adjacent_find reaching the end means that
            // there is no repeat.
            std::sort(fronts.begin(), fronts.end());
            EXPECT_EQ(std::adjacent_find(fronts.begin(), fronts.end()), fronts.end()) << "distinct head colours";
        }
    }
}

// With 12 red and 3 blue passengers and nowhere else to put them, the colours cannot be spread
// well. The deal must still finish and keep all 15.
TEST(LevelGeneratorTrash, OneColumnTakesEveryPassenger)
{
    engine::Random::InitState(9);
    std::vector<TrashConfig> all = Passengers(12, BlockColor::Red);
    const std::vector<TrashConfig> blue = Passengers(3, BlockColor::Blue);
    all.insert(all.end(), blue.begin(), blue.end());
    const Gen::TrashColumns columns =
        Gen::ShuffleTrashByDifficulty(all, 1, 6, {Car(0, 0, BlockColor::Red), Car(0, 1, BlockColor::Blue)}, 2);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].size(), 15u);
    EXPECT_EQ(ColourCounts(columns), (std::map<BlockColor, int>{{BlockColor::Red, 12}, {BlockColor::Blue, 3}}));
}

// A column count of 0 is treated as one column, so the passengers of both cars, 2 x 3 = 6, are
// dealt and not dropped. Exactly one warning is expected.
TEST(LevelGeneratorTrash, NoColumnsDealsIntoOneWithAWarning)
{
    LevelGeneratorConfig config;
    config.trashColumnCount = 0;
    engine::ScopedLogCapture capture;
    const Gen::TrashColumns columns = Gen::GenerateTrashQueues({Car(0, 0), Car(0, 1, BlockColor::Blue)}, config);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].size(), 6u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
}

// Mixing the tail may move passengers between places, but column lengths, the rows above the tail
// and the total per colour must stay the same.
TEST(LevelGeneratorTrash, TailMixingKeepsCountsAndFronts)
{
    const std::vector<BlockColor> colours = {BlockColor::Red, BlockColor::Blue, BlockColor::Green};
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        std::vector<Gen::ColumnState> columns(3);
        for (int c = 0; c < 3; ++c) {
            // The columns hold 10, 11 and 12 passengers, so the tail is also tested where the
            // columns end at different rows.
            for (int r = 0; r < 10 + c; ++r) {
                TrashConfig passenger;
                // Since 7 leaves remainder 1 when divided by 3, the colour follows (r + c) % 3: it
                // cycles down a column and starts one further in the next. The tail therefore
                // always has several colours to mix.
                passenger.Color = colours[static_cast<std::size_t>((r * 7 + c) % 3)];
                // A unique tag per passenger, such as 205 for column 2, row 5. It reveals a swap
                // between two passengers of the same colour, which a comparison of colours would
                // miss.
                passenger.GroupId = c * 100 + r;
                columns[static_cast<std::size_t>(c)].Items.push_back(passenger);
            }
        }
        // SpreadTailColors changes the columns in place, so the state before it has to be copied.
        const std::vector<Gen::ColumnState> before = columns;
        Gen::SpreadTailColors(columns, 6);
        Gen::TrashColumns was, now;
        for (int c = 0; c < 3; ++c) {
            const auto& a = before[static_cast<std::size_t>(c)].Items;
            const auto& b = columns[static_cast<std::size_t>(c)].Items;
            ASSERT_EQ(a.size(), b.size());
            // Rows above the tail (at most 45 per cent of 12 rows: rows 0 to 5) stay where they were.
            for (std::size_t r = 0; r < 6; ++r) {
                EXPECT_EQ(a[r].GroupId, b[r].GroupId) << "seed " << seed;
            }
            was.push_back(a);
            now.push_back(b);
        }
        // Counted over all columns together, because a passenger may move from one column to
        // another.
        EXPECT_EQ(ColourCounts(was), ColourCounts(now));
    }
    // One colour in the tail: unchanged.
    std::vector<Gen::ColumnState> single(2);
    for (auto& column : single) {
        column.Items = Passengers(5, BlockColor::Red);
    }
    // The only blue passenger stands at the front of the first column, above the tail, so the tail
    // itself is all red. Blue must not be pulled down to bring variety into it.
    single[0].Items[0].Color = BlockColor::Blue;
    const auto copy = single;
    Gen::SpreadTailColors(single, 6);
    EXPECT_EQ(single[0].Items[0].Color, copy[0].Items[0].Color);
}

} // namespace

// The whole generator run: what every generated level holds, whatever the draws, and one seeded run
// whose log and level-file text are pinned.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "tests/car_editor/generator/GeneratorFixtures.h"

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace GeneratorTesting;
namespace Gen = LevelAutoGenerator;

/// The structural promises of a generated level; empty when all hold.
std::string Problems(const GameLevelConfig& level, const LevelGeneratorConfig& config)
{
    // Violations are collected as text instead of stopping at the first, so one failed comparison
    // with "" shows everything wrong with a level. Each entry ends in "; ".
    std::string problems;
    const auto fail = [&problems](const std::string& what) { problems += what + "; "; };
    const int width = config.width;
    const int height = config.height;
    // Together with the range and uniqueness check on cells below, this count proves that every
    // cell holds exactly one piece: 64 pieces on distinct cells of an 8 x 8 board leave no gap.
    if (static_cast<int>(level.blockConfigs.size()) != width * height) {
        fail("piece count " + std::to_string(level.blockConfigs.size()));
    }
    std::set<std::string> cells;
    std::set<int> ids;
    // Holds pointers into level.blockConfigs. They stay valid because the level is const here and
    // outlives the function's locals.
    std::map<std::string, const BlockConfig*> byCell;
    std::map<BlockColor, int> expectedPassengers;
    std::map<int, std::vector<const BlockElementInfo*>> links;
    for (const BlockConfig& piece : level.blockConfigs) {
        const std::string key = CarRules::CellKey(piece.Row, piece.Col);
        // The insert comes last in the condition, so a cell is recorded only when it lies on the
        // board, and a second piece on the same cell makes the insert return false.
        if (piece.Row < 0 || piece.Row >= height || piece.Col < 0 || piece.Col >= width || !cells.insert(key).second) {
            fail("cell " + key);
        }
        byCell[key] = &piece;
        if (!ids.insert(piece.UniqId).second) {
            fail("id " + std::to_string(piece.UniqId));
        }
        // Barriers belong in rows 1 to height - 2, never in the first or last row. On height 8
        // that is rows 1 to 6; on height 2 the range is empty, so no barrier is allowed at all.
        if (piece.BlockType == BlockType::Barrier && (piece.Row < 1 || piece.Row > height - 2)) {
            fail("barrier row " + key);
        }
        if (piece.BlockType == BlockType::Storage) {
            if (piece.Attachments.empty() || piece.Attachments.size() > 3) {
                fail("storage holds " + std::to_string(piece.Attachments.size()));
            }
            for (const TrashConfig& stored : piece.Attachments) {
                // Each car stored in a storage brings three passengers, the same as a car standing
                // on the board. The map entry starts at 0 on first use, so only colours that occur
                // get an entry.
                expectedPassengers[stored.Color] += 3;
            }
        }
        // Only cars may carry an element; one on a storage or a barrier counts as a problem.
        // Barriers add no passengers.
        if (piece.BlockType == BlockType::Block) {
            expectedPassengers[piece.Color] += 3;
        } else if (!piece.Elements.empty()) {
            fail("element on a non-car " + key);
        }
        if (piece.Elements.size() > 1) {
            fail("two elements on " + key);
        }
        for (const BlockElementInfo& element : piece.Elements) {
            // Keys and locks are grouped by LinkId for the pairing check further down. Other
            // element types have no partner and are left out.
            if (element.ElementType == BlockElementType::Key || element.ElementType == BlockElementType::Lock) {
                links[element.LinkId].push_back(&element);
            }
        }
    }
    // A second pass, because a storage may face a piece that comes later in the list, so byCell
    // has to be complete first. A storage without a direction faces nothing and is skipped.
    for (const BlockConfig& piece : level.blockConfigs) {
        if (piece.BlockType != BlockType::Storage || piece.Direction == TargetDirection::None) {
            continue;
        }
        const auto [row, col] = Gen::GetTargetPosition(piece.Row, piece.Col, piece.Direction);
        const auto found = byCell.find(CarRules::CellKey(row, col));
        // A target off the board is not in byCell, so it fails in the same way as a target cell
        // that holds a storage or a barrier.
        if (found == byCell.end() || found->second->BlockType != BlockType::Block) {
            fail("storage faces no car at " + CarRules::CellKey(piece.Row, piece.Col));
        }
    }
    for (const auto& [link, elements] : links) {
        // Exactly two elements of different types make one key and one lock, and both must share a
        // colour. The size test stands first so that a link with a single element is reported
        // before elements[1] is read.
        if (elements.size() != 2 || elements[0]->ElementType == elements[1]->ElementType ||
            elements[0]->Color != elements[1]->Color) {
            fail("link " + std::to_string(link));
        }
    }
    if (static_cast<int>(level.blindQueues.size()) != config.trashColumnCount) {
        fail("columns " + std::to_string(level.blindQueues.size()));
    }
    std::map<BlockColor, int> dealt;
    // With no columns at all, these starting values remain and the unsigned subtraction below
    // wraps: 0 - SIZE_MAX is 1, which is within the limit. Missing columns are reported by the
    // column count above instead.
    std::size_t shortest = SIZE_MAX, longest = 0;
    for (const auto& column : level.blindQueues) {
        shortest = std::min(shortest, column.size());
        longest = std::max(longest, column.size());
        // The passenger at the front of a column must be visible. Empty columns are allowed, and
        // the check avoids calling front() on them.
        if (!column.empty() && column.front().IsHidden) {
            fail("hidden front");
        }
        for (const TrashConfig& passenger : column) {
            ++dealt[passenger.Color];
        }
    }
    if (longest - shortest > 2) {
        fail("column lengths differ by " + std::to_string(longest - shortest));
    }
    // Comparing whole maps catches wrong counts as well as colours that appear on one side only.
    // Neither map gets entries with a count of zero, so a colour that is absent from both cannot
    // cause a mismatch.
    if (dealt != expectedPassengers) {
        fail("passengers per colour");
    }
    return problems;
}

// Runs the default configuration over twelve seeds and checks structure rather than exact content,
// so a change in the order of draws does not break this test as long as the promises still hold.
TEST(LevelGeneratorPipeline, EveryDrawGivesAWholeBoardWithMatchingPassengers)
{
    const LevelGeneratorConfig config;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeding right before the run ties each level to its seed, so a failure can be replayed
        // from the number in the message.
        engine::Random::InitState(seed);
        engine::ScopedLogCapture capture;
        const GameLevelConfig level = Gen::GenerateLevel(config);
        EXPECT_EQ(Problems(level, config), "") << "seed " << seed;
        EXPECT_EQ(level.levelId, config.levelId);
        EXPECT_EQ(level.gameTime, config.gameTime);
        EXPECT_EQ(level.step, config.step);
        // The size is compared with literals while the id, time and step are compared with the
        // config, so this also pins the default board to 8 x 8.
        EXPECT_EQ(level.width, 8);
        EXPECT_EQ(level.height, 8);
        EXPECT_EQ(level.scale, 1.0);
        EXPECT_TRUE(level.unableList.empty());
    }
    // Unseeded in between, two runs differ.
    engine::ScopedLogCapture capture;
    // The draws go on from the state that the last seeded run left. Which of the two arguments is
    // evaluated first is unspecified, but the order does not matter for an inequality.
    EXPECT_NE(engine::ToJsonText(Gen::GenerateLevel(config)), engine::ToJsonText(Gen::GenerateLevel(config)));
}

// Extreme sizes, colour counts and difficulties must still give a full board. Only the piece count
// is checked for each row, with extra checks for the two-row and the colourless case.
TEST(LevelGeneratorPipeline, OddParametersStillGiveALevel)
{
    struct Row {
        const char* name;
        int width;
        int height;
        int colours;
        int columns;
        int difficulty;
    };
    for (const Row row : {Row{"one row", 5, 1, 5, 3, 3}, Row{"two rows", 4, 2, 3, 2, 1}, Row{"no cells", 0, 0, 5, 3, 3},
                          Row{"no colours", 4, 4, 0, 3, 6}, Row{"automatic on a small board", 3, 3, 2, 1, 7}}) {
        engine::Random::InitState(21);
        LevelGeneratorConfig config;
        config.width = row.width;
        config.height = row.height;
        config.colorCount = row.colours;
        config.trashColumnCount = row.columns;
        config.difficultyLevel = row.difficulty;
        // Width 3 singles out the last row of the table, the only one that asks for automatic
        // storage and barrier counts with -1. The other rows keep the defaults.
        config.storageCount = row.width == 3 ? -1 : config.storageCount;
        config.barrierCount = row.width == 3 ? -1 : config.barrierCount;
        engine::ScopedLogCapture capture;
        const GameLevelConfig level = Gen::GenerateLevel(config);
        // Also covers the empty board: 0 x 0 must give an empty list of pieces.
        EXPECT_EQ(static_cast<int>(level.blockConfigs.size()), row.width * row.height) << row.name;
        // With two rows, every row is a first or a last one, so no row is left for a barrier.
        if (row.height == 2) {
            EXPECT_EQ(CountType(level.blockConfigs, BlockType::Barrier), 0) << row.name;
        }
        // A colour count of 0 is raised to 1 with a warning, and the single colour used is Red.
        // Cars are the only pieces whose colour is checked here.
        if (row.colours == 0) {
            EXPECT_TRUE(capture.Contains("colorCount 0 小于 1，按 1 种颜色生成", engine::LogLevel::Warning));
            for (const BlockConfig& piece : level.blockConfigs) {
                if (piece.BlockType == BlockType::Block) {
                    EXPECT_EQ(piece.Color, BlockColor::Red);
                }
            }
        }
    }
}

// Difficulty 6 with both counts left to the generator. The digests pinned below were taken with
// exactly these settings, so a change here changes what they stand for.
LevelGeneratorConfig HardestAutomatic()
{
    LevelGeneratorConfig config;
    config.difficultyLevel = 6;
    config.storageCount = -1;
    config.barrierCount = -1;
    return config;
}

// Default settings apart from the side length, for boards larger than the usual 8 x 8.
LevelGeneratorConfig Square(int side)
{
    LevelGeneratorConfig config;
    config.width = side;
    config.height = side;
    return config;
}

/// Chooses the exit search for the scope.
class ScopedExitSearch {
public:
    // The chosen search is shared state outside this object, so the value in force is saved in the
    // initialiser list before the body replaces it.
    explicit ScopedExitSearch(Gen::ExitSearch search) : m_Before(Gen::GetExitSearch()) { Gen::SetExitSearch(search); }
    // Restores the search on every way out of the scope, including an early return from a failed
    // ASSERT, so that later tests do not inherit the choice. Copying is deleted because a copy's
    // destructor would restore a second time.
    ~ScopedExitSearch() { Gen::SetExitSearch(m_Before); }
    ScopedExitSearch(const ScopedExitSearch&) = delete;
    ScopedExitSearch& operator=(const ScopedExitSearch&) = delete;

private:
    Gen::ExitSearch m_Before;
};

// Checks the finished boards twice: that each car has a way out, and that freeing walled-in cells
// left the structure intact, with piece counts, links and passengers still matching.
TEST(LevelGeneratorPipeline, EveryCarOfEveryGeneratedLevelCanLeave)
{
    // Obstacles used to wall in cells that the refill then filled (4 % of default levels, 14 % at the
    // hardest automatic counts).
    struct Row {
        const char* name;
        LevelGeneratorConfig config;
        std::uint32_t seeds;
    };
    for (const Row& row : {Row{"default", LevelGeneratorConfig(), 200}, Row{"hardest", HardestAutomatic(), 200},
                           Row{"16 x 16", Square(16), 10}}) {
        // Counts the runs in which an obstacle was removed, recognised by its log message.
        int freed = 0;
        for (std::uint32_t seed = 1; seed <= row.seeds; ++seed) {
            engine::Random::InitState(seed);
            engine::ScopedLogCapture capture;
            const GameLevelConfig level = Gen::GenerateLevel(row.config);
            freed += capture.Contains("移除围住车辆的障碍：") ? 1 : 0;
            capture.Clear();
            EXPECT_TRUE(Gen::ValidateAllCarsCanExit(level.blockConfigs, row.config.width, row.config.height))
                << row.name << " seed " << seed;
            EXPECT_EQ(Problems(level, row.config), "") << row.name << " seed " << seed;
        }
        // Without at least one freed cell, the sweep would pass without ever exercising the
        // removal. The 16 x 16 row has only 10 seeds, too few to demand one.
        if (row.seeds >= 200) {
            EXPECT_GT(freed, 0) << row.name << ": the draws include walled-in cells";
        }
    }
}

// Both exit searches must lead to the same decisions. Comparing the level text and the log lines
// shows that they agree on the result and on the steps that led to it.
TEST(LevelGeneratorPipeline, TheFloodFromTheExitsGivesTheLevelsOfTheSearchFromEachCar)
{
    struct Row {
        const char* name;
        LevelGeneratorConfig config;
        std::uint32_t seeds;
    };
    for (const Row& row : {Row{"default", LevelGeneratorConfig(), 30}, Row{"hardest", HardestAutomatic(), 30},
                           Row{"16 x 16", Square(16), 4}}) {
        for (std::uint32_t seed = 1; seed <= row.seeds; ++seed) {
            std::string texts[2];
            std::vector<std::string> logs[2];
            // Index 0 is the flood from the exits, index 1 the search from each car. Both runs
            // start from the same seed, so a difference can come only from the search.
            for (const int i : {0, 1}) {
                // Lives for one pass of the loop, so the previous search is back before the next
                // pass selects its own.
                const ScopedExitSearch search(i == 0 ? Gen::ExitSearch::FloodFromExits : Gen::ExitSearch::SearchPerCar);
                engine::Random::InitState(seed);
                engine::ScopedLogCapture capture;
                texts[i] = engine::ToJsonText(Gen::GenerateLevel(row.config));
                logs[i] = Messages(capture);
            }
            EXPECT_EQ(texts[0], texts[1]) << row.name << " seed " << seed;
            EXPECT_EQ(logs[0], logs[1]) << row.name << " seed " << seed;
        }
    }
}

TEST(LevelGeneratorPipeline, OnlyALevelWithAWalledInCarChanges)
{
    // The level files of these seeds as the generator wrote them before walled-in cells were freed:
    // none of them had a trapped car, and the freeing draws nothing, so their bytes stay.
    struct Row {
        LevelGeneratorConfig config;
        std::uint32_t seed;
        // Digest of the level's JSON text. One changed byte is enough to alter it, so the order of
        // fields and the format of numbers are pinned along with the layout.
        const char* md5;
    };
    const Row rows[] = {
        {LevelGeneratorConfig(), 1, "d6f14f2734e75d16c8a3e3ac5e0b8c55"},
        {LevelGeneratorConfig(), 2, "e28dc8e304a89f79afc9559ac56e3bf3"},
        {LevelGeneratorConfig(), 8, "27cc7862275c41e00cbb964ca8498146"},
        {HardestAutomatic(), 1, "49ec0165ddc3ebde534f4f99d7e09eb5"},
        {HardestAutomatic(), 7, "f2b3234244e3269f576b38e1fe5b066f"},
    };
    for (const Row& row : rows) {
        engine::Random::InitState(row.seed);
        engine::ScopedLogCapture capture;
        EXPECT_EQ(engine::Crypto::Md5Hex(engine::ToJsonText(Gen::GenerateLevel(row.config))), row.md5)
            << "seed " << row.seed;
        // Confirms that the row belongs in this table. Seed 7 passes here with the hardest
        // settings although the same seed with the defaults walls in a car: the layout depends on
        // the config as well as the seed.
        EXPECT_FALSE(capture.Contains("移除围住车辆的障碍：")) << "seed " << row.seed;
    }

    // Seed 7 of the defaults walled a car in at (5, 0) behind a barrier above, a storage beside and a
    // barrier below: one obstacle goes, and its cell gets a car that leaves first.
    engine::Random::InitState(7);
    engine::ScopedLogCapture capture;
    const GameLevelConfig level = Gen::GenerateLevel(LevelGeneratorConfig());
    // Looks for the walled-in cell by its coordinates in the log, so the removal has to concern
    // (5,0) and not some other cell.
    EXPECT_TRUE(capture.Contains("被围格子=(5,0)"));
    EXPECT_TRUE(Gen::ValidateAllCarsCanExit(level.blockConfigs, 8, 8));
}

} // namespace

namespace {

// With this seed the default layout places all three storages and all six barriers.
constexpr std::uint32_t kFullLayoutSeed = 1;

// Pins one full run: the totals in the log, the order of the stages, the start of the level text,
// and that both a second run and a round trip through the reader give the same bytes.
TEST(LevelGeneratorPipeline, ASeededDefaultRunLogsEveryStageAndRepeatsItsBytes)
{
    const LevelGeneratorConfig config;
    engine::Random::InitState(kFullLayoutSeed);
    engine::ScopedLogCapture capture;
    const GameLevelConfig level = Gen::GenerateLevel(config);
    const std::vector<std::string> lines = Messages(capture);
    EXPECT_FALSE(capture.Contains("仓库生成不完整"));
    // The totals add up to the board: 55 cars + 3 storages + 6 barriers = 64 cells.
    EXPECT_TRUE(capture.Contains("智能生成完成：总格子数=64, 已使用=64, 普通车辆=55, 仓库=3, 障碍物=6"));
    // Three key and lock pairs take six cars. With 3 for the first element and 3 for the second,
    // 12 of the 55 cars carry something, since a car holds at most one element.
    EXPECT_TRUE(capture.Contains("元素添加完成：冰=3, 问号=3, 钥匙锁=3，总车辆数=55"));
    EXPECT_TRUE(capture.Contains("元素统计：冰=3, 问号=3, 钥匙=3, 锁=3, 车辆总数=55"));
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // The closing line counts all 64 pieces as vehicles, unlike the 55 cars in the lines above.
    EXPECT_EQ(lines.back(), "关卡生成完成！车辆数: 64, 垃圾队列列数: 3");

    // The stages in order.
    const std::vector<std::string> stages = {"开始生成仓库：目标数量=3",
                                             "准备填充空位：",
                                             "智能生成完成：",
                                             "EnsureAllCellsFilled: 验证通过！",
                                             "设置方向为",
                                             "元素添加完成：",
                                             "元素统计：",
                                             "开始生成垃圾队列：",
                                             "生成的垃圾块总数: ",
                                             "问号垃圾块分配：",
                                             "垃圾队列生成完成：",
                                             "关卡生成完成！"};
    // Index of the next stage to find. It moves forward by at most one per log line, so the stages
    // must appear in this order on separate lines, while other lines may lie between them. If a
    // stage is missing, the index stays on it and the message names it.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        if (at < stages.size() && line.find(stages[at]) != std::string::npos) {
            ++at;
        }
    }
    EXPECT_EQ(at, stages.size()) << "stage " << (at < stages.size() ? stages[at] : "");

    const std::string text = engine::ToJsonText(level);
    // The same seed has to be set again, because the first run has already moved the random state
    // on.
    engine::Random::InitState(kFullLayoutSeed);
    engine::ScopedLogCapture again;
    EXPECT_EQ(engine::ToJsonText(Gen::GenerateLevel(config)), text);
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of the text.
    EXPECT_EQ(
        text.rfind("{\"Scale\":1.0,\"levelId\":1,\"scale\":1.0,\"gameTime\":180,\"step\":30,\"width\":8,\"height\":8,"
                   "\"unableList\":[],\"blockConfigs\":[{\"UniqId\":",
                   0),
        0u)
        << text.substr(0, 200);

    // Reads the text into a fresh record and writes it again. A field lost or altered on the way
    // in would show up as different bytes.
    GameLevelConfig read;
    ASSERT_TRUE(engine::FromJsonText(text, read));
    EXPECT_EQ(engine::ToJsonText(read), text) << "equal records give equal bytes";
}

} // namespace

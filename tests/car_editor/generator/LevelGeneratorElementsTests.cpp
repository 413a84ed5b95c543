// The generator's elements: hand-placed counts, the automatic budget and its split, key colours.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "tests/car_editor/generator/GeneratorFixtures.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace GeneratorTesting;
namespace Gen = LevelAutoGenerator;

// Sets only the three switches. The manual counts keep their defaults, so an allowed type gets its
// number from the automatic budget unless the test sets one.
LevelGeneratorConfig Only(bool ice, bool question, bool keyLock)
{
    LevelGeneratorConfig config;
    config.enableIce = ice;
    config.enableQuestion = question;
    config.enableKeyLock = keyLock;
    return config;
}

TEST(LevelGeneratorElements, SplitsTheAutomaticBudgetOverTheAllowedTypes)
{
    struct Row {
        const char* name;
        int cars;
        LevelGeneratorConfig config;
        int ice;
        int question;
        int pairs;
    };
    LevelGeneratorConfig quarter;
    quarter.elementPercentage = 0;
    LevelGeneratorConfig noIce;
    noIce.manualIceCount = 0;
    // For 40 cars, 15 per cent is a budget of 6, split as 2 ice, 2 question marks and 2 pairs.
    // With manual ice at 0 the same 6 goes to two types, 3 each. A pair counts once in the budget
    // but takes two cars, so a single car with only pairs allowed gets nothing.
    const std::vector<Row> rows = {
        {"40 cars at 15 per cent", 40, LevelGeneratorConfig(), 2, 2, 2},
        {"10 cars at 15 per cent", 10, LevelGeneratorConfig(), 1, 1, 0},
        {"1 car", 1, LevelGeneratorConfig(), 1, 0, 0},
        {"1 car without ice", 1, Only(false, true, true), 0, 1, 0},
        {"1 car with pairs only", 1, Only(false, false, true), 0, 0, 0},
        {"7 cars at a quarter", 7, quarter, 1, 0, 0},
        {"manual ice 0", 40, noIce, 0, 3, 3},
    };
    for (const Row& row : rows) {
        // Seeding inside the loop keeps a row's result independent of the rows before it, so rows
        // can be added or moved.
        engine::Random::InitState(5);
        std::vector<BlockConfig> cars = CarsInARow(row.cars);
        engine::ScopedLogCapture capture;
        Gen::AddElementsToCars(cars, row.config);
        EXPECT_EQ(CountElements(cars, BlockElementType::Ice), row.ice) << row.name;
        EXPECT_EQ(CountElements(cars, BlockElementType::Question), row.question) << row.name;
        EXPECT_EQ(CountElements(cars, BlockElementType::Key), row.pairs) << row.name;
        EXPECT_EQ(CountElements(cars, BlockElementType::Lock), row.pairs) << row.name;
        EXPECT_TRUE(capture.Contains(engine::Format("元素添加完成：冰={0}, 问号={1}, 钥匙锁={2}，总车辆数={3}", row.ice,
                                                    row.question, row.pairs, row.cars)))
            << row.name;
        for (const BlockConfig& car : cars) {
            // A car carries at most one element, so the first row's 2 ice, 2 question marks and 2
            // pairs cover 2 + 2 + 4 = 8 different cars.
            EXPECT_LE(car.Elements.size(), 1u) << row.name;
            for (const BlockElementInfo& element : car.Elements) {
                EXPECT_TRUE(element.Active);
                if (element.ElementType == BlockElementType::Ice) {
                    EXPECT_GE(element.Count, 1);
                    EXPECT_LE(element.Count, 3);
                }
            }
        }
    }
}

// Ice is served first, then question marks, then pairs. Fifty ice is cut to the 30 cars there are,
// which leaves none for the other two, and each cut logs its own warning.
TEST(LevelGeneratorElements, HandPlacedCountsAreCappedByTheCarsLeft)
{
    LevelGeneratorConfig config;
    config.manualIceCount = 50;
    config.manualQuestionCount = 2;
    config.manualKeyLockPairCount = 1;
    std::vector<BlockConfig> cars = CarsInARow(30);
    engine::ScopedLogCapture capture;
    Gen::AddElementsToCars(cars, config);
    EXPECT_EQ(CountElements(cars, BlockElementType::Ice), 30);
    EXPECT_EQ(CountElements(cars, BlockElementType::Question), 0);
    EXPECT_EQ(CountElements(cars, BlockElementType::Key), 0);
    EXPECT_TRUE(capture.Contains("手动冰元素数量 50 超出可用车辆数 30，自动调整为 30", engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("手动问号元素数量 2 超出可用车辆数 0，自动调整为 0", engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("手动钥匙锁对数 1 超出可用车辆对数 0，自动调整为 0", engine::LogLevel::Warning));

    LevelGeneratorConfig pairs = Only(false, false, true);
    pairs.manualKeyLockPairCount = 2;
    // Three cars hold one whole pair, and the odd car is left over, so a request for 2 becomes 1.
    std::vector<BlockConfig> three = CarsInARow(3);
    engine::ScopedLogCapture second;
    Gen::AddElementsToCars(three, pairs);
    EXPECT_EQ(CountElements(three, BlockElementType::Key), 1);
    EXPECT_TRUE(second.Contains("手动钥匙锁对数 2 超出可用车辆对数 1，自动调整为 1", engine::LogLevel::Warning));
}

TEST(LevelGeneratorElements, KeysMatchTheirLocksAndColoursRepeatOnlyAfterTwelve)
{
    LevelGeneratorConfig config = Only(false, false, true);
    config.manualKeyLockPairCount = 13;
    // Thirteen pairs need exactly 26 cars, so each car must come out with one element.
    std::vector<BlockConfig> cars = CarsInARow(26);
    engine::ScopedLogCapture capture;
    Gen::AddElementsToCars(cars, config);
    // LinkId ties a key to its lock. The map holds pointers into the cars' own element lists, so
    // cars must not change while it is in use. Being ordered, it also gives the lowest and highest
    // link at its two ends.
    std::map<int, std::vector<const BlockElementInfo*>> byLink;
    for (const BlockConfig& car : cars) {
        ASSERT_EQ(car.Elements.size(), 1u);
        byLink[car.Elements[0].LinkId].push_back(&car.Elements[0]);
    }
    ASSERT_EQ(byLink.size(), 13u);
    std::set<BlockColor> firstTwelve;
    for (auto& [link, elements] : byLink) {
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_NE(elements[0]->ElementType, elements[1]->ElementType);
        EXPECT_EQ(elements[0]->Color, elements[1]->Color);
        // Links 1 to 12 must use twelve different colours. Link 13 may repeat one, so it is left
        // out of the set.
        if (link <= 12) {
            firstTwelve.insert(elements[0]->Color);
        }
    }
    EXPECT_EQ(firstTwelve.size(), 12u) << "twelve pairs use every colour once";
    EXPECT_EQ(byLink.begin()->first, 1);
    EXPECT_EQ(byLink.rbegin()->first, 13);

    std::set<BlockColor> used;
    // Marks the colour values 0 to 11 as used, which leaves no free colour to pick.
    for (int value = 0; value < 12; ++value) {
        used.insert(static_cast<BlockColor>(value));
    }
    Gen::PickUniqueKeyColor(used);
    // The full set is emptied and then takes the new pick, so it holds 1 colour and not 12.
    EXPECT_EQ(used.size(), 1u) << "the thirteenth pick starts the set again";
}

} // namespace

/*
 * Pins the fixed colour table, its lookup by id and the resource paths built from ids, then the
 * sources that contribute amounts per colour to a level. Each source lists its own contributions
 * from the level record, and CarryCost adds them up per colour. A mixed level with usable, null,
 * zero and colourless entries feeds that path, and a last case sums very large values.
 */
#include "ant_logic/level/GlobalColorRegistry.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/ColorSourceMeta.h"
#include "ant_logic/level/ColorSources.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalColorRegistry, HoldsTheFifteenColoursInTableOrder)
{
    const auto& all = GlobalColorRegistry::All();
    ASSERT_EQ(all.size(), 15u);
    // Ids run from 1 without gaps, so entry i has id i + 1: all[2] is id 3 and all[13] is id 14.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Id, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(GlobalColorRegistry::MaxRegisteredId(), 15);
    EXPECT_EQ(all[2].Name, "Blue");
    EXPECT_EQ(all[13].Name, "White");

    const ColorEntry* yellow = GlobalColorRegistry::Get(15);
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->Name, "Yellow");
    EXPECT_EQ(yellow->R, 255);
    EXPECT_EQ(yellow->G, 255);
    EXPECT_EQ(yellow->B, 0);
    const ColorEntry* orange = GlobalColorRegistry::Get(8);
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ((std::array<int, 3>{orange->R, orange->G, orange->B}), (std::array<int, 3>{250, 132, 57}));

    EXPECT_TRUE(GlobalColorRegistry::Contains(15));
    EXPECT_TRUE(GlobalColorRegistry::Contains(1));
    // 0 and 16 lie just outside the table. An unknown id gives a null pointer, which is why the
    // lookups above assert before reading.
    for (const int id : {0, 16, -1}) {
        EXPECT_FALSE(GlobalColorRegistry::Contains(id)) << id;
        EXPECT_EQ(GlobalColorRegistry::Get(id), nullptr) << id;
    }
}

TEST(GlobalColorRegistry, BuildsResourcePathsForAnyId)
{
    // The frame number is padded to at least two digits, 0 to 00, while 123 stays whole; the
    // colour id is not padded. Nor is the id checked against the table, so 0 and -4 still give a
    // path.
    EXPECT_EQ(GlobalColorRegistry::AntAnimFramePath(3, 0), "Ant/Sprite/Anim/ant_3_00");
    EXPECT_EQ(GlobalColorRegistry::AntAnimFramePath(12, 2), "Ant/Sprite/Anim/ant_12_02");
    EXPECT_EQ(GlobalColorRegistry::AntAnimFramePath(7, 123), "Ant/Sprite/Anim/ant_7_123");
    EXPECT_EQ(GlobalColorRegistry::BoxMaterialPath(3), "Ant/BoxMat/AntBoxColor_3");
    EXPECT_EQ(GlobalColorRegistry::BoxMaterialPath(0), "Ant/BoxMat/AntBoxColor_0");
    EXPECT_EQ(GlobalColorRegistry::PixelMaterialPath(3), "Ant/PixelMat/PixelPoint_3");
    EXPECT_EQ(GlobalColorRegistry::ConnectLineMaterialPath(3), "Ant/ConnectLineMat/ConnectLine_3");
    EXPECT_EQ(GlobalColorRegistry::BoxDirectionMaterialPath(3), "Ant/BoxMat/BoxDirection_3");
    EXPECT_EQ(GlobalColorRegistry::BoxMaterialPath(-4), "Ant/BoxMat/AntBoxColor_-4");

    const ColorEntry* teal = GlobalColorRegistry::Get(13);
    ASSERT_NE(teal, nullptr);
    EXPECT_EQ(teal->BoxMaterialPath(), "Ant/BoxMat/AntBoxColor_13");
    EXPECT_EQ(teal->PixelMaterialPath(), "Ant/PixelMat/PixelPoint_13");
}

TEST(GlobalColorRegistry, IndexRefusesARepeatedId)
{
    // The third entry repeats id 4; building the index must fail and name that id rather than let
    // one entry hide the other.
    const std::vector<ColorEntry> entries = {{4, "A", 0, 0, 0}, {9, "B", 0, 0, 0}, {4, "C", 0, 0, 0}};
    modelerror::ExpectModelError(
        [&] { GlobalColorRegistry::BuildIndex(entries); },
        {typeid(AntLogic::InvalidOperationError), {}, "GlobalColorRegistry 存在重复 colorId=4,注册表硬编码错误", {}},
        "a repeated id");
    // The index maps an id to its position in the list, not to id - 1: 9 is the second entry,
    // hence 1.
    const auto index = GlobalColorRegistry::BuildIndex({{4, "A", 0, 0, 0}, {9, "B", 0, 0, 0}});
    EXPECT_EQ(index.at(9), 1u);
}

TEST(ColorSources, NamesAndFormulaInRegistryOrder)
{
    EXPECT_EQ(ColorSourceMeta::LabelsJoined(), "像素/大块/洞内藏");
    EXPECT_EQ(ColorSourceMeta::FormulaTermsJoined(), "普通像素+ΣbigHp+Σ洞内藏");
}

// Three cells of colour 4 (one hidden), a cell of colour 0, a big block of colour 4 with hp 5, a cave
// item of colour 4 with 2 and a second cave item of colour 9.
AntLevelConfig MixedSources()
{
    AntLevelConfig cfg;
    cfg.pixelRows = 4;
    cfg.pixelCols = 4;
    cfg.pixels.emplace();
    cfg.pixels->push_back(PixelEntry{0, 0, 4, false});
    cfg.pixels->push_back(PixelEntry{0, 1, 4, true});
    cfg.pixels->push_back(PixelEntry{0, 2, 0, false});
    cfg.pixels->push_back(std::nullopt);
    cfg.pixels->push_back(PixelEntry{0, 3, 4, false});
    cfg.bigBlocks.emplace();
    BigBlockConfig block;
    // One block object is changed and pushed again, each push storing a copy. The second keeps
    // colour 4 but has hp 0; the third has hp 7 but colour 0, so it is skipped too.
    block.id = 1;
    block.hp = 5;
    block.color = 4;
    cfg.bigBlocks->push_back(block);
    block.id = 2;
    block.hp = 0; // rejected by validation; contributes nothing
    cfg.bigBlocks->push_back(block);
    block.id = 3;
    block.hp = 7;
    block.color = 0;
    cfg.bigBlocks->push_back(block);
    CaveConfig cave;
    cave.id = 1;
    cave.items.emplace();
    cave.items->push_back(CaveItemConfig{4, 2});
    cave.items->push_back(CaveItemConfig{9, 0});
    cave.items->push_back(std::nullopt);
    cave.items->push_back(CaveItemConfig{9, 3});
    cfg.caves.emplace();
    cfg.caves->push_back(cave);
    cfg.caves->push_back(std::nullopt);
    return cfg;
}

TEST(ColorSources, ContributionsSkipBadEntries)
{
    const AntLevelConfig cfg = MixedSources();
    const auto& all = ColorSourceMeta::All();
    using C = IColorSource::Contribution;
    // The sources come in the order pixels, big blocks, cave items. Each usable cell is an entry
    // of 1, the hidden one included, so colour 4 totals 3 + 5 + 2 = 10.
    EXPECT_EQ(all[0]->Contributions(cfg), (std::vector<C>{{4, 1}, {4, 1}, {4, 1}}));
    EXPECT_EQ(all[1]->Contributions(cfg), (std::vector<C>{{4, 5}}));
    EXPECT_EQ(all[2]->Contributions(cfg), (std::vector<C>{{4, 2}, {9, 3}}));
    EXPECT_EQ(CarryCost::ByColor(cfg), (std::map<int, std::int64_t>{{4, 10}, {9, 3}}));
    EXPECT_TRUE(CarryCost::ByColor(AntLevelConfig{}).empty());
}

TEST(ColorSources, CarryCostSumsInSixtyFourBits)
{
    AntLevelConfig cfg;
    cfg.bigBlocks.emplace();
    for (int id = 1; id <= 3; ++id) {
        BigBlockConfig block;
        block.id = id;
        block.hp = 2147483647;
        block.color = 6;
        cfg.bigBlocks->push_back(block);
    }
    // Each hp fits in 32 bits but the sum, 6442450941, does not. The expected product is formed in
    // 64 bits as well, since it would overflow an int.
    EXPECT_EQ(CarryCost::ByColor(cfg).at(6), 3 * std::int64_t{2147483647});
}

} // namespace

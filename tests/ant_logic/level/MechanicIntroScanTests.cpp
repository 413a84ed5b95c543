/*
 * Checks which mechanics a level config contains and how the kinds already seen are packed into
 * the bits of one integer. The scan tests load or build a config, compare the kinds found with an
 * ordered list, and fold them into a mask through MarkSeen. A kind's bit is its index in All(), so
 * moving an entry there changes both the scan order and the meaning of a mask. The last test turns
 * to MechanicKindMeta, a separate registry, and pins its order, default values and user-facing
 * texts.
 */
#include "ant_logic/level/MechanicIntroScan.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/MechanicKindMeta.h"
#include "tests/ant_logic/level/LevelFixtures.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

namespace {

using K = MechanicIntroKind;

// Starts from 0 and feeds each result back into MarkSeen, so the sum depends on the kinds given
// and not on their order.
std::int32_t MaskOf(const std::vector<K>& kinds)
{
    std::int32_t mask = 0;
    for (const K kind : kinds) {
        mask = MechanicIntroScan::MarkSeen(mask, kind);
    }
    return mask;
}

// Leaves the other mechanic lists absent, so whatever Scan reports for this config comes from the
// boxes alone. An empty argument still gives a present, empty box list.
AntLevelConfig WithBoxes(std::initializer_list<AntBoxConfig> boxes)
{
    AntLevelConfig cfg;
    cfg.pixels.emplace();
    cfg.boxes.emplace(boxes.begin(), boxes.end());
    return cfg;
}

AntBoxConfig BoxWithStatus(int specialStatus)
{
    AntBoxConfig box;
    box.color = 1;
    box.specialStatus = specialStatus;
    return box;
}

TEST(MechanicIntroScan, SampleLevelsGiveTheirKindsAndMasks)
{
    const AntLevelConfig a = LevelFixtures::Fixture("1002");
    EXPECT_EQ(MechanicIntroScan::Scan(a), (std::vector<K>{K::LockAndKey, K::Ice, K::HiddenPixel, K::WoodAndHammer}));
    // Bits 2 to 5 for the four kinds above: 4 + 8 + 16 + 32 = 60.
    EXPECT_EQ(MaskOf(MechanicIntroScan::Scan(a)), 60);

    const AntLevelConfig b = LevelFixtures::Fixture("1003");
    EXPECT_EQ(MechanicIntroScan::Scan(b),
              (std::vector<K>{K::QuestionBox, K::ConnectBox, K::BigBlock, K::Pipe, K::Cave, K::FrozenBox, K::SwitchBox,
                              K::SwapBox, K::Clamp, K::CursedBox}));
    // Bits 0, 1 and 6 to 13: 3 + 16320 = 16323. Together with the 60 above this makes 16383, so
    // the two fixtures cover all 14 kinds without overlap.
    EXPECT_EQ(MaskOf(MechanicIntroScan::Scan(b)), 16323);

    EXPECT_TRUE(MechanicIntroScan::Scan(LevelFixtures::Shipped("1001")).empty());
}

// Some kinds draw on two lists, and an entry in one of them is enough. In emplace(1, x) the 1 is
// the number of entries, not an id.
TEST(MechanicIntroScan, EitherHalfOfAPairCounts)
{
    AntLevelConfig hammersOnly;
    hammersOnly.hammers.emplace(1, HammerConfig{0, 1});
    EXPECT_EQ(MechanicIntroScan::Scan(hammersOnly), (std::vector<K>{K::WoodAndHammer}));

    AntLevelConfig locksOnly;
    locksOnly.locks.emplace(1, LockConfig{0, 0, 3, 1});
    EXPECT_EQ(MechanicIntroScan::Scan(locksOnly), (std::vector<K>{K::LockAndKey}));

    AntLevelConfig keysOnly;
    keysOnly.keys.emplace(1, KeyClusterConfig{});
    EXPECT_EQ(MechanicIntroScan::Scan(keysOnly), (std::vector<K>{K::LockAndKey}));

    AntLevelConfig emptyLists;
    emptyLists.locks.emplace();
    emptyLists.keys.emplace();
    emptyLists.clamps.emplace();
    EXPECT_TRUE(MechanicIntroScan::Scan(emptyLists).empty()) << "an empty list counts as none";
}

TEST(MechanicIntroScan, BoxBitsAndConnections)
{
    // One box can yield several kinds; 2 | 16 stores 18 and gives two.
    EXPECT_EQ(MechanicIntroScan::Scan(WithBoxes({BoxWithStatus(2 | 16)})),
              (std::vector<K>{K::FrozenBox, K::CursedBox}));
    EXPECT_TRUE(MechanicIntroScan::Scan(WithBoxes({BoxWithStatus(1 | 4 | 8)})).empty())
        << "bits 0, 2 and 3 show nothing";
    // A plain first box must not end the search, since the status bits sit on the second.
    EXPECT_EQ(MechanicIntroScan::Scan(WithBoxes({BoxWithStatus(0), BoxWithStatus(32 | 64)})),
              (std::vector<K>{K::SwitchBox, K::SwapBox}));

    AntBoxConfig halfConnected = BoxWithStatus(0);
    halfConnected.ConnectCol = 3;
    EXPECT_FALSE(MechanicIntroScan::IsPresent(WithBoxes({halfConnected}), K::ConnectBox));
    // Index 0 is a real connection target, so presence has to be tested by whether the value is
    // set and not by whether it is nonzero.
    halfConnected.ConnectIdx = 0;
    EXPECT_TRUE(MechanicIntroScan::IsPresent(WithBoxes({halfConnected}), K::ConnectBox));

    AntLevelConfig noBoxes;
    EXPECT_FALSE(MechanicIntroScan::AnyBox(noBoxes, [](const AntBoxConfig&) { return true; }));
    AntLevelConfig nullBox = WithBoxes({});
    // The predicate accepts everything, so a false result shows that a null entry is skipped
    // before the predicate could dereference it.
    nullBox.boxes->push_back(std::nullopt);
    EXPECT_FALSE(MechanicIntroScan::AnyBox(nullBox, [](const AntBoxConfig&) { return true; }));
}

TEST(MechanicIntroScan, UnseenKindsFollowTheMask)
{
    const AntLevelConfig a = LevelFixtures::Fixture("1002");
    EXPECT_EQ(MechanicIntroScan::ScanUnseen(a, 0), MechanicIntroScan::Scan(a));
    // 0x3FFF sets bits 0 to 13, one for each of the 14 kinds, which leaves nothing unseen.
    EXPECT_TRUE(MechanicIntroScan::ScanUnseen(a, 0x3FFF).empty());
    // Marking one kind removes it from the result while the remaining three keep their relative
    // order.
    const std::int32_t seenIce = MechanicIntroScan::MarkSeen(0, K::Ice);
    EXPECT_EQ(MechanicIntroScan::ScanUnseen(a, seenIce),
              (std::vector<K>{K::LockAndKey, K::HiddenPixel, K::WoodAndHammer}));
}

TEST(MechanicIntroScan, MaskBits)
{
    EXPECT_EQ(MechanicIntroScan::MarkSeen(0, K::Ice), 8);
    EXPECT_TRUE(MechanicIntroScan::HasSeen(8, K::Ice));
    EXPECT_FALSE(MechanicIntroScan::HasSeen(8, K::HiddenPixel));
    // Marking is a bitwise OR, so repeating it changes nothing, and bit 13 added to 1 gives 8192 +
    // 1 = 8193.
    EXPECT_EQ(MechanicIntroScan::MarkSeen(8, K::Ice), 8);
    EXPECT_EQ(MechanicIntroScan::MarkSeen(1, K::CursedBox), 8193);
    // -1 has all bits set, the sign bit included, and must come back unchanged.
    EXPECT_EQ(MechanicIntroScan::MarkSeen(-1, K::QuestionBox), -1);
    ASSERT_EQ(MechanicIntroScan::All().size(), 14u);
    // Ties bit numbers to list positions. Inserting a kind in the middle would shift the later
    // bits and make existing masks name other kinds, so new kinds go at the end.
    for (std::size_t i = 0; i < MechanicIntroScan::All().size(); ++i) {
        EXPECT_EQ(MechanicIntroScan::BitOf(MechanicIntroScan::All()[i]), static_cast<int>(i));
    }
}

TEST(MechanicIntroScan, UndefinedKindsThrow)
{
    // Bits run from 0 to 13, which makes 14 the first value without an entry.
    const auto undefined = static_cast<K>(14);
    modelerror::ExpectModelError(
        [&] { MechanicIntroScan::IsPresent(AntLevelConfig{}, undefined); },
        {typeid(AntLogic::ArgumentOutOfRangeError), "kind",
         "机关教学条目 14 未登记 MechanicIntroScan.IsPresent(新种类须同步谓词/文案表/All/测试四处)", "14"},
        "IsPresent");
    // The same bad value is refused with a different text here, and the expected record leaves its
    // last field empty where the IsPresent case has "14".
    modelerror::ExpectModelError([&] { MechanicIntroScan::MarkSeen(0, undefined); },
                                 {typeid(AntLogic::ArgumentOutOfRangeError),
                                  "kind",
                                  "14 不在 MechanicIntroScan.All(掩码位=下标,新种类须尾部追加)",
                                  {}},
                                 "MarkSeen");
}

TEST(MechanicKindMeta, RegistryOfDrawnMechanics)
{
    const auto& all = MechanicKindMeta::All();
    const MechanicKind order[] = {MechanicKind::Question, MechanicKind::Ice, MechanicKind::Wood, MechanicKind::Big,
                                  MechanicKind::Key};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Kind, order[i]);
        // Compares addresses, so Of must return a reference to the registry's own entry; an equal
        // copy would fail.
        EXPECT_EQ(&MechanicKindMeta::Of(order[i]), &all[i]);
    }
    const MechanicKindInfo& question = MechanicKindMeta::Of(MechanicKind::Question);
    // Question has no placement basis and no hit points, unlike the drawn mechanics checked below.
    EXPECT_FALSE(question.Basis.has_value());
    EXPECT_EQ(question.DefaultHp, 0);
    EXPECT_EQ(MechanicKindMeta::Of(MechanicKind::Ice).DefaultHp, 500);
    EXPECT_EQ(MechanicKindMeta::Of(MechanicKind::Wood).DefaultHp, 3);
    EXPECT_EQ(MechanicKindMeta::Of(MechanicKind::Big).DefaultHp, 10);
    EXPECT_EQ(MechanicKindMeta::Of(MechanicKind::Ice).Basis, MechanicEditMath::PlacementBase::CoverPixels);
    const MechanicKindInfo& key = MechanicKindMeta::Of(MechanicKind::Key);
    EXPECT_EQ(key.Basis, MechanicEditMath::PlacementBase::EmptyOrPixels);
    EXPECT_TRUE(key.RequiresColor && key.HidesPixels && !key.RequiresHp);
    EXPECT_EQ(key.RestoreNote, "删簇自动还原");
    EXPECT_EQ(key.ToolLabel, "钥匙");
    EXPECT_NE(key.ToolTip.find("\xF0\x9F\x97\x9D\xEF\xB8\x8F"), std::string::npos) << "key emoji with U+FE0F";
    EXPECT_EQ(question.PlaceStatus, "问号像素模式(点选开关;拖框批量标记;Alt+拖框批量清除;Esc 退出)");

    modelerror::ExpectModelError([] { MechanicKindMeta::Of(static_cast<MechanicKind>(7)); },
                                 {typeid(AntLogic::ArgumentOutOfRangeError),
                                  "kind",
                                  "机关种类 7 未注册 MechanicKindMeta(新种类入枚举必须同时入注册表)",
                                  {}},
                                 "an unregistered kind");
}

} // namespace

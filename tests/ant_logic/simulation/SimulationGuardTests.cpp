// Which mechanics keep a level from being plain enough for the tuner.
#include "SimFixtures.h"

#include "ant_logic/simulation/SimulationGuard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Applies one edit at a time to a level that passes the guard and compares the reason that comes
// back. An absent reason means the level is plain enough; otherwise MechanicReason gives a single
// text, even when several mechanics are present. Cases with two mechanics therefore fix the order
// in which the guard looks. The texts are compared exactly, so rewording one in the guard means
// changing it here too.
struct GuardCase {
    const char* Name;
    std::function<void(AntLevelConfig&)> Edit;
    std::optional<std::string> Reason;
};

// Both the box list and its first entry are optional and are dereferenced unchecked, so the level
// must have a first box. The reference lets an edit change the level in place.
AntBoxConfig& FirstBox(AntLevelConfig& cfg) { return *cfg.boxes->front(); }

} // namespace

TEST(SimulationGuard, EachMechanicHasItsReasonInOrder)
{
    const GuardCase cases[] = {
        {"plain", [](AntLevelConfig&) {}, std::nullopt},
        {"hidden pixel", [](AntLevelConfig& c) { c.pixels->front()->IsHidden = true; }, std::nullopt},
        {"empty mechanic lists",
         [](AntLevelConfig& c) {
             // These lists are present but hold nothing, which must count the same as absent.
             c.caves.emplace();
             c.pipes.emplace();
             c.locks.emplace();
         },
         std::nullopt},
        {"frozen, cursed, switch and swap bits",
         [](AntLevelConfig& c) {
             // 0x72 is 2 + 16 + 32 + 64, the four accepted bits. With them set, the count, switch
             // and swap fields below are accepted too; further down, the same kinds of field
             // without their bit are refused, as are bits 1 and 8.
             FirstBox(c).specialStatus = 0x72;
             FirstBox(c).frozenCount = 3;
             FirstBox(c).initSwitch = true;
             FirstBox(c).swapTargetY = 2;
         },
         std::nullopt},
        {"lock", [](AntLevelConfig& c) { c.locks.emplace(1, LockConfig{}); }, "锁(机关#4)"},
        {"hammer", [](AntLevelConfig& c) { c.hammers.emplace(1, HammerConfig{}); }, "锤(机关#7)"},
        {"clamp", [](AntLevelConfig& c) { c.clamps.emplace(1, ClampConfig{}); }, "夹子(票 20)"},
        {"pipe", [](AntLevelConfig& c) { c.pipes.emplace(1, PipeConfig{}); }, "管道(机关#9)"},
        {"big block", [](AntLevelConfig& c) { c.bigBlocks.emplace(1, BigBlockConfig{}); }, "大块(机关#8)"},
        {"ice", [](AntLevelConfig& c) { c.iceBlocks.emplace(1, IceBlockConfig{}); }, "冰(机关#5)"},
        {"wood", [](AntLevelConfig& c) { c.woodenBlocks.emplace(1, WoodenBlockConfig{}); }, "木板(机关#6)"},
        {"keys", [](AntLevelConfig& c) { c.keys.emplace(1, KeyClusterConfig{}); }, "钥匙簇(机关#4)"},
        {"cave", [](AntLevelConfig& c) { c.caves.emplace(1, CaveConfig{}); }, "洞穴(机关#10)"},
        {"question mark", [](AntLevelConfig& c) { c.boxes->back()->IsQuestionMark = true; }, "盒身机关(问号/连接)"},
        {"connect column alone", [](AntLevelConfig& c) { FirstBox(c).ConnectCol = 0; }, "盒身机关(问号/连接)"},
        {"connect index alone", [](AntLevelConfig& c) { FirstBox(c).ConnectIdx = 3; }, "盒身机关(问号/连接)"},
        {"an unread bit", [](AntLevelConfig& c) { FirstBox(c).specialStatus = 1; }, "盒身机关位(三消/锁盒/自动盒)"},
        {"an unread bit beside frozen", [](AntLevelConfig& c) { FirstBox(c).specialStatus = 2 | 8; },
         "盒身机关位(三消/锁盒/自动盒)"},
        {"frozen count without the bit", [](AntLevelConfig& c) { FirstBox(c).frozenCount = 1; },
         "盒身机关位(三消/锁盒/自动盒)"},
        {"swap target without the bit", [](AntLevelConfig& c) { FirstBox(c).swapTargetX = 1; },
         "盒身机关位(三消/锁盒/自动盒)"},
        {"switch state without the bit", [](AntLevelConfig& c) { FirstBox(c).initSwitch = true; },
         "盒身机关位(三消/锁盒/自动盒)"},
        // Placeholders come before every other list, and lists before boxes.
        {"cave and lock",
         [](AntLevelConfig& c) {
             // The cave is added first, yet the lock is reported: the order is the guard's own,
             // not that of the edits.
             c.caves.emplace(1, CaveConfig{});
             c.locks.emplace(1, LockConfig{});
         },
         "锁(机关#4)"},
        {"pipe and ice",
         [](AntLevelConfig& c) {
             c.iceBlocks.emplace(1, IceBlockConfig{});
             c.pipes.emplace(1, PipeConfig{});
         },
         "管道(机关#9)"},
        {"question box and keys",
         [](AntLevelConfig& c) {
             FirstBox(c).IsQuestionMark = true;
             c.keys.emplace(1, KeyClusterConfig{});
         },
         "钥匙簇(机关#4)"},
        {"absent box entry skipped", [](AntLevelConfig& c) { c.boxes->insert(c.boxes->begin(), std::nullopt); },
         std::nullopt},
    };
    for (const GuardCase& c : cases) {
        // Each case starts from a freshly loaded level, so no edit carries over into the next.
        AntLevelConfig level = simfixture::AlwaysWon();
        c.Edit(level);
        EXPECT_EQ(SimulationGuard::MechanicReason(level), c.Reason) << c.Name;
    }
}

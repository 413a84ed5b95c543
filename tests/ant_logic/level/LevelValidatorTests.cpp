/*
 * Checks the level validator by changing valid sample levels and comparing its verdict with a
 * fixed expectation. The main test walks a table of cases: the sample is loaded afresh, validated,
 * changed by the case's lambda and validated again, and the reason must match the table's text
 * exactly. Since a result holds one reason, the rows that break two rules at once also pin down
 * the order of the checks. A second table holds edits that must still pass. The remaining tests
 * cover sums beyond 32 bits, the slot table behind the placeholder rules, and whole samples and
 * shipped levels, which must also assemble with QueueAssembly::Build.
 */
#include "ant_logic/level/LevelValidator.h"

#include "ant_logic/level/QueueAssembly.h"
#include "tests/ant_logic/level/LevelFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// --- small editing helpers for one-edit copies -----------------------------------------------------

AntBoxConfig& BoxAt(AntLevelConfig& cfg, std::size_t i) { return *(*cfg.boxes)[i]; }

// Unwraps two optionals, the list and its first record, without testing either. The chosen sample
// must therefore carry a non-empty list whose first record is not null, which is why edits to
// bigBlocks, caves, clamps and pipes start from 1003 and those to iceBlocks, woodenBlocks, keys,
// locks and hammers from 1002.
template <class T>
T& First(RecordList<T>& list)
{
    return *list->front();
}

// Names PixelRef as the element type so that nested braces such as {{3, 2}, {3, 3}} read as row
// and column pairs, and the resulting vector can be assigned straight to an optional cells field.
std::vector<PixelRef> Cells(std::initializer_list<PixelRef> cells) { return std::vector<PixelRef>(cells); }

// Builds a replacement block for the cases that need two of them. The hp counts towards its
// colour's balance, so a case that swaps out the sample's block of hp 4 has to pass values that
// again add up to 4.
BigBlockConfig BigBlock(int id, int hp, int color, std::vector<PixelRef> cells)
{
    BigBlockConfig block;
    block.id = id;
    block.hp = hp;
    block.color = color;
    block.cells = std::move(cells);
    return block;
}

// Builds a cave with exactly one supply item, enough to pass the rule against null or empty items.
// The amount joins the colour balance: the sample holds 2 ants of colour 5 in caves, so two
// replacement caves take 1 each.
CaveConfig Cave(int id, std::vector<PixelRef> cells, int color, int amount)
{
    CaveConfig cave;
    cave.id = id;
    cave.cells = std::move(cells);
    cave.items.emplace(1, CaveItemConfig{color, amount});
    return cave;
}

// Leaves antCount at its default. Added as it is, the box brings a colour without upsetting any
// sum, which lets the presence rule be tested apart from conservation; the overflow test sets the
// count afterwards.
AntBoxConfig ZeroBox(int col, int color)
{
    AntBoxConfig box;
    box.col = col;
    box.color = color;
    return box;
}

// One row of a table. The base names the sample to load, and the edit changes a fresh copy of it
// in place. The reason is the full expected message; the table of permitted edits puts null there,
// and its loop does not read the field.
struct Case {
    const char* name;
    const char* base;
    std::function<void(AntLevelConfig&)> edit;
    const char* reason;
};

const std::string SumLabel = "盒+锁+锤+夹子";

// One edit of a valid sample per validation step and per mechanic check, in the checks' order, with the
// exact message each must give.
const std::vector<Case>& Cases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A row aimed at a late check must leave the earlier ones satisfied. For instance,
    // colour 5 in sample 1003 balances as 19 pixels + 4 hp + 2 cave ants = 25 box ants, and a row
    // that replaces the blocks or caves has to keep those sums, or the conservation message would
    // appear instead.
    static const std::vector<Case> cases = {
        // size, columns, required lists, palette
        {"no rows", "1001", [](auto& c) { c.pixelRows = 0; }, "像素网格尺寸非法 rows=0 cols=6"},
        {"no rows and no columns", "1001", [](auto& c) { c.pixelRows = 0; c.boxColumns = 0; }, "像素网格尺寸非法 rows=0 cols=6"},
        {"negative cols", "1001", [](auto& c) { c.pixelCols = -3; }, "像素网格尺寸非法 rows=6 cols=-3"},
        {"no boxColumns", "1001", [](auto& c) { c.boxColumns = 0; }, "boxColumns 非法 = 0"},
        {"no pixels", "1001", [](auto& c) { c.pixels.reset(); }, "pixels/boxes 为 null"},
        {"no boxes", "1001", [](auto& c) { c.boxes.reset(); }, "pixels/boxes 为 null"},
        {"no palette", "1001", [](auto& c) { c.palette.reset(); }, "palette 缺失(关卡 JSON 必须含 palette 字段,见 ADR 0002)"},
        {"null palette entry", "1001", [](auto& c) { c.palette->push_back(std::nullopt); }, "palette 项为 null"},
        {"palette id 16", "1001", [](auto& c) { c.palette->push_back(PaletteEntry{16, 0, 0, 0}); },
         "关卡 palette 含未注册的 colorId=16(全局色表仅支持 id 1..15)。请检查 GlobalColorRegistry 或修正关卡 JSON"},
        {"palette id 0", "1001", [](auto& c) { c.palette->front()->id = 0; },
         "关卡 palette 含未注册的 colorId=0(全局色表仅支持 id 1..15)。请检查 GlobalColorRegistry 或修正关卡 JSON"},

        // colour sources: pixels, then big blocks, then caves
        {"null pixel", "1001", [](auto& c) { c.pixels->push_back(std::nullopt); }, "pixel 项为 null"},
        {"pixel below the grid", "1001", [](auto& c) { c.pixels->front()->r = 6; }, "pixel 坐标越界 (r=6,c=0) range=[6×6]"},
        {"pixel left of the grid", "1001", [](auto& c) { c.pixels->back()->c = -1; }, "pixel 坐标越界 (r=5,c=-1) range=[6×6]"},
        {"pixel checked before boxes", "1001", [](auto& c) { c.pixels->front()->r = 7; BoxAt(c, 0).col = 9; },
         "pixel 坐标越界 (r=7,c=0) range=[6×6]"},
        {"pixel checked before big blocks", "1003", [](auto& c) { c.pixels->front()->c = 7; First(c.bigBlocks).hp = 0; },
         "pixel 坐标越界 (r=0,c=7) range=[7×7]"},
        {"null big block", "1003", [](auto& c) { c.bigBlocks->push_back(std::nullopt); }, "bigBlock 项为 null"},
        {"big block hp 0", "1003", [](auto& c) { First(c.bigBlocks).hp = 0; }, "bigBlock id=1 hp 非法 = 0"},
        {"big block colour 0", "1003", [](auto& c) { First(c.bigBlocks).color = 0; }, "bigBlock id=1 color=0 非法(大块必须有颜色)"},
        {"big block checked before caves", "1003", [](auto& c) { First(c.bigBlocks).hp = -2; c.caves->push_back(std::nullopt); },
         "bigBlock id=1 hp 非法 = -2"},
        {"null cave", "1003", [](auto& c) { c.caves->push_back(std::nullopt); }, "cave 项为 null"},
        {"cave without items", "1003", [](auto& c) { First(c.caves).items.reset(); },
         "cave id=1 items 为 null/空(洞必须至少 1 个补给项)"},
        {"cave with empty items", "1003", [](auto& c) { First(c.caves).items->clear(); },
         "cave id=1 items 为 null/空(洞必须至少 1 个补给项)"},
        {"null cave item", "1003", [](auto& c) { First(c.caves).items->push_back(std::nullopt); }, "cave id=1 item 为 null"},
        {"cave item amount 0", "1003", [](auto& c) { First(c.caves).items->front()->amount = 0; }, "cave id=1 item amount 非法 = 0"},
        {"cave item colour 0", "1003", [](auto& c) { First(c.caves).items->front()->color = 0; },
         "cave id=1 item color=0 非法(洞内藏必须有颜色)"},

        // boxes
        {"null box", "1001", [](auto& c) { c.boxes->insert(c.boxes->begin() + 1, std::nullopt); }, "box 项为 null"},
        {"box column past the last", "1001", [](auto& c) { BoxAt(c, 3).col = 2; }, "box.col=2 越界 [0,2)"},
        {"box column past the only one", "9001", [](auto& c) { BoxAt(c, 5).col = 1; }, "box.col=1 越界 [0,1)"},
        {"negative box column", "1001", [](auto& c) { BoxAt(c, 0).col = -1; }, "box.col=-1 越界 [0,2)"},
        {"negative ants", "1001", [](auto& c) { BoxAt(c, 1).antCount = -1; }, "box antCount 非法 = -1"},
        {"box colour 0", "1001", [](auto& c) { BoxAt(c, 2).color = 0; }, "box color=0 非法（盒子必须有颜色）"},
        {"negative status", "1001", [](auto& c) { BoxAt(c, 0).specialStatus = -64; }, "box specialStatus 非法 = -64（位串非负）"},
        {"negative frozen count", "1001", [](auto& c) { BoxAt(c, 0).frozenCount = -1; }, "box frozenCount 非法 = -1"},

        // conservation and presence
        {"one ant too many", "1001", [](auto& c) { BoxAt(c, 0).antCount = 11; },
         "颜色 3 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=20+0+0 盒子 antCount 总和=21"},
        {"all three sources", "1003", [](auto& c) { First(c.bigBlocks).hp = 5; },
         "颜色 5 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=19+5+2 盒子 antCount 总和=25"},
        {"box colours before source colours", "1002", [](auto& c) { c.pixels->push_back(PixelEntry{2, 2, 7, false}); BoxAt(c, 0).antCount = 9; },
         "颜色 3 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=20+0+0 盒子 antCount 总和=19"},
        {"a colour only the picture has", "1002", [](auto& c) { c.pixels->push_back(PixelEntry{2, 2, 7, true}); },
         "颜色 7 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=1+0+0 盒子 antCount 总和=0"},
        {"an empty box of a colour nothing has", "1001", [](auto& c) { c.boxes->push_back(ZeroBox(1, 7)); },
         "盒子出现颜色 7，但像素/大块/洞内藏中无此色"},

        // ice
        {"null ice block", "1002", [](auto& c) { c.iceBlocks->push_back(std::nullopt); }, "iceBlocks 项为 null"},
        {"ice hp 0", "1002", [](auto& c) { First(c.iceBlocks).hp = 0; First(c.iceBlocks).coveredPixels.reset(); },
         "iceBlock id=1 hp 非法 = 0"},
        {"ice without cells", "1002", [](auto& c) { First(c.iceBlocks).coveredPixels.reset(); }, "iceBlock id=1 coveredPixels 为 null"},
        {"ice cell outside", "1002", [](auto& c) { First(c.iceBlocks).coveredPixels->push_back(PixelRef{6, 0}); },
         "iceBlock id=1 coveredPixel 越界 (r=6,c=0) range=[6×6]"},
        // wood
        {"null wooden block", "1002", [](auto& c) { c.woodenBlocks->push_back(std::nullopt); }, "woodenBlocks 项为 null"},
        {"wood hp 0", "1002", [](auto& c) { First(c.woodenBlocks).hp = 0; }, "woodenBlock id=2 hp 非法 = 0"},
        {"wood without cells", "1002", [](auto& c) { First(c.woodenBlocks).coveredPixels.reset(); },
         "woodenBlock id=2 coveredPixels 为 null"},
        {"wood cell outside", "1002", [](auto& c) { First(c.woodenBlocks).coveredPixels->front().c = -1; },
         "woodenBlock id=2 coveredPixel 越界 (r=1,c=-1) range=[6×6]"},
        // key clusters
        {"null key cluster", "1002", [](auto& c) { c.keys->push_back(std::nullopt); }, "keys 项为 null"},
        {"key cluster without cells", "1002", [](auto& c) { First(c.keys).cells.reset(); }, "keyCluster id=1 cells 为 null"},
        {"key cell outside", "1002", [](auto& c) { First(c.keys).cells->at(1).r = 9; },
         "keyCluster id=1 cell 越界 (r=9,c=3) range=[6×6]"},
        // big blocks
        {"big block without cells", "1003", [](auto& c) { First(c.bigBlocks).cells.reset(); },
         "bigBlock id=1 cells 为 null/空(大块必须至少 1 格)"},
        {"big block with no cells", "1003", [](auto& c) { First(c.bigBlocks).cells->clear(); },
         "bigBlock id=1 cells 为 null/空(大块必须至少 1 格)"},
        {"two big blocks with one id", "1003",
         [](auto& c) {
             // Replaces the sample's list with two blocks of hp 2. Their sum is still 4, so
             // conservation passes, and their cells do not touch, so the shared id is the one
             // thing left to report.
             c.bigBlocks.emplace();
             c.bigBlocks->push_back(BigBlock(1, 2, 5, Cells({{3, 2}, {3, 3}})));
             c.bigBlocks->push_back(BigBlock(1, 2, 5, Cells({{4, 2}, {4, 3}})));
         },
         "bigBlock id=1 重复(转换器按 bigID 聚合,同 id 两条 = 聚合错误),配置非法"},
        {"big block cell outside", "1003", [](auto& c) { First(c.bigBlocks).cells->back() = PixelRef{9, 3}; },
         "bigBlock id=1 cell 越界 (r=9,c=3) range=[7×7]"},
        {"big block cell twice", "1003", [](auto& c) { First(c.bigBlocks).cells->back() = PixelRef{3, 2}; },
         "bigBlock 格重叠 (r=3,c=2)(id=1 与另一大块互踩或块内重复),配置非法"},
        {"two big blocks on one cell", "1003",
         [](auto& c) {
             // Here the ids differ and cell (3, 3) is shared. The message names id 2, the later
             // block, because the cell was already taken when that block was read.
             c.bigBlocks.emplace();
             c.bigBlocks->push_back(BigBlock(1, 2, 5, Cells({{3, 2}, {3, 3}})));
             c.bigBlocks->push_back(BigBlock(2, 2, 5, Cells({{3, 3}, {4, 3}})));
         },
         "bigBlock 格重叠 (r=3,c=3)(id=2 与另一大块互踩或块内重复),配置非法"},
        {"big block not a rectangle", "1003", [](auto& c) { First(c.bigBlocks).cells->back() = PixelRef{4, 4}; },
         "bigBlock id=1 非实心矩形:cells 4 格 != 包围盒 3×2=6(全库 225 实体全实心,异形即数据异常),配置非法"},
        {"big block over picture cells", "1003",
         [](auto& c) { First(c.bigBlocks).cells = Cells({{2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 2}, {4, 3}}); },
         "bigBlock 格 (r=2,c=2) 同时出现在 pixels[](ADR 0065 C2:大块格须从普通像素排除,双列会让色平衡既算格数又算 bigHp),配置非法"},
        // caves
        {"cave without cells", "1003", [](auto& c) { First(c.caves).cells.reset(); }, "cave id=1 cells 为 null/空(洞体必须至少 1 格)"},
        {"two caves with one id", "1003",
         [](auto& c) {
             // Two caves with 1 ant each keep the cave sum of colour 5 at 2, and they stand on
             // different cells. Nothing but the repeated id can fail.
             c.caves.emplace();
             c.caves->push_back(Cave(1, Cells({{3, 5}}), 5, 1));
             c.caves->push_back(Cave(1, Cells({{4, 5}}), 5, 1));
         },
         "cave id=1 重复(转换器按 caveID 聚合,同 id 两条 = 聚合错误),配置非法"},
        {"cave cell outside", "1003", [](auto& c) { First(c.caves).cells->front().c = 7; }, "cave id=1 cell 越界 (r=3,c=7) range=[7×7]"},
        {"cave cell twice", "1003", [](auto& c) { First(c.caves).cells->back() = PixelRef{3, 5}; },
         "cave 格重叠 (r=3,c=5)(id=1 与另一洞互踩或洞内重复),配置非法"},
        {"cave over a picture cell", "1003", [](auto& c) { First(c.caves).cells->push_back(PixelRef{2, 5}); },
         "cave 格 (r=2,c=5) 同时出现在 pixels[](洞砖是非像素障碍格,双列会让守恒既算像素又算洞内藏),配置非法"},
        {"cave over a big block", "1003", [](auto& c) { First(c.caves).cells->push_back(PixelRef{4, 3}); },
         "cave 格 (r=4,c=3) 与 bigBlock id=1 互踩,配置非法"},
        {"cave under a key cluster", "1003",
         [](auto& c) {
             // Puts a key cluster on (3, 5), which belongs to the sample's cave. Id and colour get
             // different numbers, 7 and 5, so the expected text also shows that the message prints
             // the id.
             KeyClusterConfig key;
             key.color = 5;
             key.id = 7;
             key.cells = Cells({{3, 5}});
             c.keys.emplace(1, key);
         },
         "cave 格 (r=3,c=5) 与 keyCluster id=7 互踩,配置非法"},
        // placeholders
        {"lock column past the last", "1002", [](auto& c) { First(c.locks).col = 2; }, "lock.col=2 越界 [0,2)"},
        {"two hammers on one index", "1002", [](auto& c) { c.hammers->push_back(HammerConfig{0, 1}); },
         "hammer 重叠:col=0 position=1(同列同 position 只能有一个占位项),配置非法"},
        {"null lock", "1002", [](auto& c) { c.locks->push_back(std::nullopt); }, "locks 项为 null"},
        {"negative lock position", "1002", [](auto& c) { First(c.locks).position = -1; }, "lock.position=-1 非法(必须 >= 0)"},
        {"negative key count", "1002", [](auto& c) { First(c.locks).keyCount = -1; }, "lock keyCount 非法 = -1"},
        {"lock past the column end", "1002", [](auto& c) { First(c.locks).position = 3; },
         "lock.position=3 越界(列 1 槽位总数 3 = 盒+锁+锤+夹子),装配无此槽(QueueAssembly.Build 会抛),配置非法"},
        {"null hammer", "1002", [](auto& c) { c.hammers->push_back(std::nullopt); }, "hammers 项为 null"},
        {"negative hammer position", "1002", [](auto& c) { First(c.hammers).position = -2; }, "hammer.position=-2 非法(必须 >= 0)"},
        {"hammer at the head", "1002", [](auto& c) { First(c.hammers).position = 0; },
         "hammer.position=0 非法(锤不能在列首——升列首即触发,开局空放;全库 1302 锤 position 恒 ≥1,前方必有守卫盒;锁不受此限,锁挡列首是合法玩法)"},
        {"hammer past the column end", "1002", [](auto& c) { First(c.hammers).position = 3; },
         "hammer.position=3 越界(列 0 槽位总数 3 = 盒+锁+锤+夹子),装配无此槽(QueueAssembly.Build 会抛),配置非法"},
        {"second clamp", "1003", [](auto& c) { c.clamps->push_back(ClampConfig{1, 1}); },
         "clamps 数量 2 非法(全库每关恰 1 个夹子;链封锁为单槽设计,多夹配多链不存在)"},
        {"null clamp", "1003", [](auto& c) { c.clamps->front().reset(); }, "clamps 项为 null"},
        {"clamp at the head", "1003", [](auto& c) { First(c.clamps).position = 0; },
         "clamp.position=0 非法(必须 ≥ 1,夹子不能在列首——升列首即触发,开局空放;同锤)"},
        {"clamp column past the last", "1003", [](auto& c) { First(c.clamps).col = 3; }, "clamp.col=3 越界 [0,3)"},
        {"lock and hammer on one index", "1002", [](auto& c) { First(c.locks).col = 0; First(c.locks).position = 1; },
         "hammer 槽位重叠:col=0 position=1(与锁同槽),配置非法"},
        {"clamp on a lock", "1003", [](auto& c) { c.locks.emplace(1, LockConfig{0, 2, 5, 0}); },
         "clamp 槽位重叠:col=0 position=2(与锁同槽),配置非法"},
        // pipes
        {"null pipe", "1003", [](auto& c) { c.pipes->push_back(std::nullopt); }, "pipes 项为 null"},
        {"pipe column past the last", "1003", [](auto& c) { First(c.pipes).col = 3; }, "pipe.col=3 越界 [0,3)"},
        {"two pipes in a column", "1003", [](auto& c) { c.pipes->push_back(PipeConfig{2, 1, 1}); },
         "管道重叠:col=2 同列超过 1 管(同列最多 1 管,col 即身份),配置非法"},
        {"pipe at the head", "1003", [](auto& c) { First(c.pipes).startPosition = 0; },
         "pipe col=2 startPosition=0 非法(必须 ≥ 1,管道永不在列首)"},
        {"pipe over nothing", "1003", [](auto& c) { First(c.pipes).boxCount = 0; }, "pipe col=2 boxCount=0 非法(必须 ≥ 1)"},
        {"pipe past the column end", "1003", [](auto& c) { First(c.pipes).boxCount = 3; },
         "pipe col=2 区间[2,5) 越过列总槽数 4(盒+锁+锤+夹子),配置非法"},
        {"pipe end beyond 32 bits", "1003", [](auto& c) { First(c.pipes).startPosition = 2147483647; },
         "pipe col=2 区间[2147483647,2147483649) 越过列总槽数 4(盒+锁+锤+夹子),配置非法"},
        {"pipe guarded by a clamp", "1003", [](auto& c) { First(c.pipes) = PipeConfig{0, 3, 1}; },
         "pipe col=0 守卫位 2 是锁/锤/夹子占位(守卫盒必须是普通盒),配置非法"},
        {"pipe over a clamp", "1003", [](auto& c) { First(c.pipes) = PipeConfig{0, 1, 2}; },
         "pipe col=0 区间内位置 2 是锁/锤/夹子占位(覆盖区必须是连续纯盒),配置非法"},
        // ice against wood, hammers against wood
        {"wood over ice", "1002", [](auto& c) { First(c.woodenBlocks).coveredPixels->push_back(PixelRef{1, 1}); },
         "冰/木同格重叠 (r=1,c=1)(woodenBlock id=2 与某冰块互踩,覆盖索引 last-write-wins 会静默丢块),配置非法"},
        {"second hammer", "1002", [](auto& c) { c.hammers->push_back(HammerConfig{1, 2}); },
         "锤数 2 != sum(woodenHp) 1(全库恒等:每板恰好 hp 次锤击),配置非法"},
        {"hammer without wood", "1002", [](auto& c) { c.woodenBlocks.reset(); },
         "有锤无木:hammers=1 个但 woodenBlocks 空(全库两机关严格同关成对),配置非法"},
        {"wood without hammer", "1002", [](auto& c) { c.hammers->clear(); },
         "有木无锤:woodenBlocks 共 Σhp=1 但 hammers 空(板永不可碎,关不可胜),配置非法"},

        // connected pairs
        {"connect index -1", "1003", [](auto& c) { BoxAt(c, 0).ConnectIdx = -1; },
         "跨列连接盒 col=0 列内pos=0 的 ConnectIdx=-1 越界(目标列 col=1 共 4 槽[盒+锁+锤+夹子]),配置非法"},
        {"connect to a missing column", "1003", [](auto& c) { BoxAt(c, 0).ConnectCol = 5; },
         "跨列连接盒 col=0 列内pos=0 的 ConnectIdx=0 越界(目标列 col=5 共 0 槽[盒+锁+锤+夹子]),配置非法"},
        {"connect column without index", "1001", [](auto& c) { BoxAt(c, 3).ConnectCol = 0; },
         "跨列连接盒 col=1 列内pos=1 的 ConnectIdx=-1 越界(目标列 col=0 共 2 槽[盒+锁+锤+夹子]),配置非法"},
        {"connect to a clamp", "1003", [](auto& c) { BoxAt(c, 0).ConnectCol = 0; BoxAt(c, 0).ConnectIdx = 2; },
         "同列连接盒 col=0 列内pos=0 指向的 目标列=0 槽位=2 是夹子(夹子槽不可作搭档),配置非法"},
        {"connect to a lock", "1002", [](auto& c) { BoxAt(c, 0).ConnectCol = 1; BoxAt(c, 0).ConnectIdx = 0; },
         "跨列连接盒 col=0 列内pos=0 指向的 目标列=1 槽位=0 是锁(锁槽不可作搭档),配置非法"},
        {"connect to itself", "1003", [](auto& c) { BoxAt(c, 0).ConnectCol = 0; BoxAt(c, 0).ConnectIdx = 0; },
         "同列连接盒 col=0 列内pos=0 自指(ConnectCol/Idx 指向自己),配置非法"},
        {"connect partner points elsewhere", "1003", [](auto& c) { BoxAt(c, 0).ConnectIdx = 1; },
         "跨列连接盒 col=0 列内pos=0 指向搭档(目标列=1 槽位=1),但搭档未互指(搭档 ConnectCol=-1 ConnectIdx=-1),配置非法"},
        {"connect pair apart in one column", "9001",
         [](auto& c) {
             // Boxes 0 and 2 of the single column point at each other, so the checks on range,
             // self-reference and mutual links hold. What remains is the distance: positions 0 and
             // 2 differ by 2, where partners in one column must differ by 1.
             BoxAt(c, 0).ConnectCol = 0;
             BoxAt(c, 0).ConnectIdx = 2;
             BoxAt(c, 2).ConnectCol = 0;
             BoxAt(c, 2).ConnectIdx = 0;
         },
         "同列连接对 col=0 列内pos=0↔2 不相邻(同列搭档必须相邻,差 1),配置非法"},
        {"connect checked before swap", "1003", [](auto& c) { BoxAt(c, 3).ConnectIdx = 1; BoxAt(c, 4).swapTargetY = 9; },
         "跨列连接盒 col=0 列内pos=0 指向搭档(目标列=1 槽位=0),但搭档未互指(搭档 ConnectCol=0 ConnectIdx=1),配置非法"},

        // swap pairs
        {"negative swap target", "1003", [](auto& c) { BoxAt(c, 4).swapTargetX = -1; },
         "交换盒 col=1 列内pos=1 的 swapTarget=(-1,3) 为负,配置非法"},
        {"swap target past the column end", "1003", [](auto& c) { BoxAt(c, 4).swapTargetY = 4; },
         "交换盒 col=1 列内pos=1 的 swapTarget=(1,4) 越界(目标列 col=1 共 4 槽[盒+锁+锤+夹子]),配置非法"},
        {"swap with a clamp", "1003", [](auto& c) { BoxAt(c, 4).swapTargetX = 0; BoxAt(c, 4).swapTargetY = 2; },
         "交换盒 col=1 列内pos=1 指向 目标列=0 槽位=2 是夹子(夹子槽不可作搭档),配置非法"},
        {"swap with itself", "1003", [](auto& c) { BoxAt(c, 4).swapTargetY = 1; },
         "交换盒 col=1 列内pos=1 自指(swapTarget 指向自己),配置非法"},
        {"swap across columns", "1003",
         [](auto& c) {
             // Box 4 stands at column 1, slot 1, and box 7 at column 2, slot 0. Both are made swap
             // boxes that point at each other, so the refusal can come from nothing but the rule
             // that a pair shares a column.
             BoxAt(c, 4).swapTargetX = 2;
             BoxAt(c, 4).swapTargetY = 0;
             // The value 64 is 1 << 6, the bit 6 that the message of the next case requires of a
             // partner. Without it this row would have a second reason to fail.
             BoxAt(c, 7).specialStatus = 64; // the partner even points back
             BoxAt(c, 7).swapTargetX = 1;
             BoxAt(c, 7).swapTargetY = 1;
         },
         "交换盒 col=1 列内pos=1 跨列指向(col=2,交换对必须同列),配置非法"},
        {"swap with a plain box", "1003", [](auto& c) { BoxAt(c, 4).swapTargetY = 2; },
         "交换盒 col=1 列内pos=1 指向的搭档非交换盒(对方无 bit6),配置非法"},
        {"swap partner points elsewhere", "1003", [](auto& c) { BoxAt(c, 6).swapTargetY = 2; },
         "交换盒 col=1 列内pos=1 指向搭档(目标列=1 槽位=3),但搭档未互指(搭档 swapTarget=(1,2)),配置非法"},
    };
    return cases;
}

// Runs the whole table in one test. The checks after the edit use EXPECT, so a wrong message in
// one row does not hide the results of the rows after it.
TEST(LevelValidator, EachStepReportsItsFirstProblem)
{
    for (const Case& c : Cases()) {
        // The edit changes the record in place, so each row needs its own copy; reusing one would
        // let an earlier row's damage decide a later row's message.
        AntLevelConfig cfg = LevelFixtures::Sample(c.base);
        // Shows that the failure below is caused by the edit. If a sample is itself invalid,
        // ASSERT ends the test here, since the rows built on it would prove nothing.
        ASSERT_TRUE(LevelValidator::Validate(cfg).Ok) << c.base << " must be valid before the edit";
        c.edit(cfg);
        const LevelValidationResult result = LevelValidator::Validate(cfg);
        EXPECT_FALSE(result.Ok) << c.name;
        EXPECT_EQ(result.Reason.value_or("<none>"), c.reason) << c.name;
    }
}

// A null record must come back as an ordinary failed result with a reason, not as an exception or
// a crash.
TEST(LevelValidator, AbsentRecordFails)
{
    const LevelValidationResult result = LevelValidator::Validate(nullptr);
    EXPECT_FALSE(result.Ok);
    // Compares the optional itself with the text, so a missing reason counts as a mismatch too.
    EXPECT_EQ(result.Reason, "关卡配置为 null");
    EXPECT_EQ(LevelValidator::Fail("x").Reason, "x");
}

// The counterpart of the failing table: values that look close to a rejected one but must pass. It
// guards against a check being made stricter than the rules, which the failing table could not
// notice.
TEST(LevelValidator, EditsTheChecksAllow)
{
    // Many rows show that a field counts only together with another. A swapTargetX of -5 is
    // ignored while the box lacks bit 6, and a ConnectIdx of 7 is ignored while no ConnectCol is
    // set. The status 1 | 4 | 8 is 13, which leaves bit 6 clear, so that box needs no swap
    // partner.
    const Case cases[] = {
        {"empty palette", "1001", [](auto& c) { c.palette->clear(); }, nullptr},
        {"palette RGB is not read", "1001", [](auto& c) { c.palette->front()->r = 9999; }, nullptr},
        {"status bit 0 reads as nothing", "1001", [](auto& c) { BoxAt(c, 0).specialStatus = 1 | 4 | 8; }, nullptr},
        {"swap target without the bit", "1001", [](auto& c) { BoxAt(c, 0).swapTargetX = -5; }, nullptr},
        {"connect index without column", "1001", [](auto& c) { BoxAt(c, 0).ConnectIdx = 7; }, nullptr},
        {"cross-column connect at any index", "1003",
         [](auto& c) {
             // Joins box 0 at column 0, slot 0, with box 6 at column 1, slot 3. Slots 0 and 3 are
             // far apart, which is allowed because the rule that partners be adjacent applies
             // within one column.
             BoxAt(c, 0).ConnectIdx = 3; // col 1 index 3
             BoxAt(c, 6).ConnectCol = 0;
             BoxAt(c, 6).ConnectIdx = 0;
             // Box 3 was box 0's partner in the sample. Its link has to be cleared, or it would
             // still point at a box that no longer points back and the mutual check would refuse
             // the level.
             BoxAt(c, 3).ConnectCol = -1;
         },
         nullptr},
        {"colour 0 pixel adds nothing", "1002", [](auto& c) { c.pixels->push_back(PixelEntry{2, 2, 0, false}); },
         nullptr},
        {"empty key cells and cover cells", "1002",
         [](auto& c) {
             // An empty list passes for key clusters and ice, while an absent one is refused in
             // the failing table. Big blocks and caves differ: they need at least one cell.
             First(c.keys).cells->clear();
             First(c.iceBlocks).coveredPixels->clear();
         },
         nullptr},
        {"empty placeholder lists", "1001",
         [](auto& c) {
             // Empty lists must behave like absent ones. No hammers against no wood also keeps the
             // hammer count equal to the wood hp sum, 0 = 0.
             c.locks.emplace();
             c.hammers.emplace();
             c.clamps.emplace();
             c.pipes.emplace();
         },
         nullptr},
        {"lock at the head", "1001", [](auto& c) { c.locks.emplace(1, LockConfig{0, 0, 3, 0}); }, nullptr},
        {"pipe with placeholders elsewhere in its column", "1003",
         [](auto& c) {
             // Moving the clamp gives column 2 five slots: four boxes and the clamp at slot 1. The
             // pipe then covers [3, 5), ending exactly at the column's total, and its guard at
             // slot 2 is a plain box. The clamp is neither guard nor covered, so its presence in
             // the column does no harm.
             First(c.clamps).col = 2;
             First(c.clamps).position = 1;
             First(c.pipes).startPosition = 3;
             First(c.pipes).boxCount = 2;
         },
         nullptr},
    };
    // Unlike the failing table's loop, this one does not validate before the edit, because a bad
    // sample would show up as a failure after it anyway.
    for (const Case& c : cases) {
        AntLevelConfig cfg = LevelFixtures::Sample(c.base);
        c.edit(cfg);
        const LevelValidationResult result = LevelValidator::Validate(cfg);
        EXPECT_TRUE(result.Ok) << c.name << ": " << result.Reason.value_or("");
        EXPECT_FALSE(result.Reason.has_value()) << c.name;
        // Assembly is tried for accepted levels alone. It ties the two parts together: whatever
        // the validator lets through, QueueAssembly::Build must be able to lay out without
        // throwing.
        if (result.Ok) {
            EXPECT_NO_THROW(QueueAssembly::Build(cfg)) << c.name;
        }
    }
}

// Both halves rely on exact totals in the message, so a sum that wrapped would show as a wrong
// number even where the verdict happened to be right.
TEST(LevelValidator, ConservationSumsDoNotOverflow)
{
    // Two boxes of 2^31 - 1 ants against one picture cell: the sum must not wrap back to a match.
    AntLevelConfig cfg = LevelFixtures::Sample("1001");
    // Boxes 0 and 2 hold colour 3's ants. Together they make 2 × 2147483647 = 4294967294, whereas
    // signed 32-bit arithmetic would wrap to -2.
    BoxAt(cfg, 0).antCount = 2147483647;
    BoxAt(cfg, 2).antCount = 2147483647;
    EXPECT_EQ(LevelValidator::Validate(cfg).Reason,
              "颜色 3 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=20+0+0 盒子 antCount 总和=4294967294");

    // Big blocks whose hp sum passes 2^32 still balance exactly.
    AntLevelConfig big = LevelFixtures::Sample("1003");
    // Raises the block's hp from 4 by 2147483643, and the box added below carries exactly that
    // many ants. Both sides then come to 2147483668: 19 + 2147483647 + 2 for the sources, 25 +
    // 2147483643 for the boxes.
    First(big.bigBlocks).hp = 2147483647;
    // The new box goes to the end of the list and of column 2, so the slots of the existing boxes,
    // which links and the pipe refer to by number, do not move.
    big.boxes->push_back(ZeroBox(2, 5));
    big.boxes->back()->antCount = 2147483647 - 4;
    EXPECT_TRUE(LevelValidator::Validate(big).Ok) << LevelValidator::Validate(big).Reason.value_or("");
    // A second huge box breaks the balance: 2147483668 + 2147483647 = 4294967315. That is 19 more
    // than 2^32, so an unsigned 32-bit sum would print 19.
    big.boxes->push_back(ZeroBox(2, 5));
    big.boxes->back()->antCount = 2147483647;
    EXPECT_EQ(LevelValidator::Validate(big).Reason,
              "颜色 5 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=19+2147483647+2 盒子 antCount 总和=4294967315");
}

// Pins down the table that turns list order into column slots. Placeholders claim their stated
// positions, and the boxes of a column fill the free slots in list order. An owner value of 0 or
// more is a box index; -1 marks a lock, -2 a hammer and -3 a clamp.
TEST(LevelValidator, SlotOwnerTableOfTheMechanicsSample)
{
    const AntLevelConfig cfg = LevelFixtures::Sample("1003");
    LevelValidator::SlotOwnerMap owner;
    std::vector<int> idxToSlot;
    std::map<int, int> totals;
    LevelValidator::BuildSlotOwnerTable(cfg, owner, idxToSlot, totals);
    EXPECT_EQ(totals, (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(owner.at({0, 2}), -3) << "the clamp";
    // Box 2 is the third box of column 0 but lands on slot 3, because the clamp holds slot 2.
    EXPECT_EQ(owner.at({0, 3}), 2);
    EXPECT_EQ(owner.at({1, 0}), 3);
    // One entry per box, giving its slot within its own column: three boxes in column 0, then four
    // each in columns 1 and 2. The jump from 1 to 3 is the clamp's slot.
    EXPECT_EQ(idxToSlot, (std::vector<int>{0, 1, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
    // The function that returns totals alone must agree with the full table, since range checks
    // based on different totals would contradict each other.
    EXPECT_EQ(LevelValidator::PlaceholderSlotTotals(cfg), totals);

    const AntLevelConfig a = LevelFixtures::Sample("1002");
    // Passes in the containers still filled from the first sample. The expected vector below has 4
    // entries where the earlier one had 11, so leftovers would fail the comparison.
    LevelValidator::BuildSlotOwnerTable(a, owner, idxToSlot, totals);
    EXPECT_EQ(owner.at({0, 1}), -2) << "the hammer";
    EXPECT_EQ(owner.at({1, 0}), -1) << "the lock";
    // Column 0 is box, hammer, box, giving slots 0 and 2. Column 1 starts with the lock, so its
    // boxes take slots 1 and 2.
    EXPECT_EQ(idxToSlot, (std::vector<int>{0, 2, 1, 2}));
}

// Tests the unedited samples directly, so a broken sample is reported under its own name and not
// just as a failed row of an edit table.
TEST(LevelValidator, SamplesAreValidAndAssemble)
{
    for (const char* name : {"1002", "1003", "9001"}) {
        const AntLevelConfig cfg = LevelFixtures::Sample(name);
        const LevelValidationResult result = LevelValidator::Validate(cfg);
        EXPECT_TRUE(result.Ok) << name << ": " << result.Reason.value_or("");
        EXPECT_NO_THROW(QueueAssembly::Build(cfg)) << name;
    }
}

// Covers whatever level files the folder holds at run time, so a newly added level is tested
// without a change here.
TEST(LevelValidator, EveryShippedLevelIsValid)
{
    const std::filesystem::path folder = std::filesystem::path(ANT_RESOURCES_DIR) / "Configs" / "Ant";
    int checked = 0;
    // The iterator does not enter subfolders and promises no order, so nothing below may depend on
    // which file comes first. A missing folder makes it throw, which fails the test.
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".json") {
            continue;
        }
        // Shipped appends ".json" itself, so it must be given the name without the extension.
        const std::string name = file.path().stem().string();
        const AntLevelConfig cfg = LevelFixtures::Shipped(name);
        const LevelValidationResult result = LevelValidator::Validate(cfg);
        EXPECT_TRUE(result.Ok) << file.path() << ": " << result.Reason.value_or("");
        EXPECT_NO_THROW(QueueAssembly::Build(cfg)) << file.path();
        ++checked;
    }
    // Without a lower bound, a folder with no level files would let the loop run zero times and
    // the test pass having checked nothing.
    EXPECT_GE(checked, 2) << "1.json and 1001.json at least";
}

} // namespace

/*
 * Exercises the level design commands from argument list to exit code, standard output, standard
 * error and written files. A test usually makes its input in the per-test folder or takes a
 * fixture, passes the command function to Invoke, and parses the resulting level again to check
 * its fields. Exit codes split the outcomes: 0 for success, 1 for a refused operation or a level
 * that fails validation, 2 for bad usage or a file that cannot be read or written. With --out the
 * status line goes to standard output; without it the level takes that stream and the status moves
 * to standard error, so the expected texts change streams with the arguments. Most messages are
 * compared in full, so changing a command's wording means changing it here too.
 */
#include "apps/antdesign/CmdEdit.h"
#include "apps/antdesign/CmdGenerate.h"
#include "apps/antdesign/CmdImport.h"
#include "apps/antdesign/CmdLevelInfo.h"
#include "apps/antdesign/CmdSimulate.h"
#include "apps/antdesign/LevelFiles.h"
#include "tests/apps/antdesign/CommandHarness.h"

#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/LevelValidator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace antdesign_test;

std::string Fixture(const std::string& name) { return std::string(ANT_TEST_FIXTURES_DIR) + "/antdesign/" + name; }

// The name comes without its extension. These levels live with the ant_logic level tests, so
// changing one of them can break the counts and box indexes expected below.
std::string LevelFixture(const std::string& name)
{
    return std::string(ANT_SOURCE_DIR) + "/tests/ant_logic/level/" + name + ".json";
}

// Adds a picture writer to the command harness, so that a test can build a PNG with an exact size
// and alpha instead of keeping a fixture for each bad case.
class AntDesignCommands : public CommandTest {
protected:
    // An RGBA picture written by libpng, rows given top first.
    std::string WritePng(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba) const
    {
        png_image image;
        // libpng's simplified API wants the whole struct zeroed and the version set before the
        // first call; otherwise the write is refused or reads garbage from the opaque pointer.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        // The zeros stand for no conversion to 8 bits and a row stride worked out from the width,
        // so rgba must hold exactly width * height * 4 bytes with no padding. The call returns 0
        // on failure and leaves the reason in image.message.
        EXPECT_NE(png_image_write_to_file(&image, Path(name).c_str(), 0, rgba.data(), 0, nullptr), 0) << image.message;
        return Path(name);
    }
};

// The picture of leaf-ant.png, top row first: G green (40,160,60), K black (20,20,20), B brown (110,60,30).
const std::vector<std::string> LeafAnt = {
    "............", "....GGGG....", "...GGGGGG...", "..GGGGGGGG..", "..GGGGGGGG..", "...GGGGGG...",
    "....GGGG....", ".....GG.....", "..K..BB..K..", "...KBBBBK...", "..KBBBBBBK..", "...B.BB.B...",
};

// Reads one picture by three routes (plain, enlarged, piped) and expects the same level from each.
// The first result is checked cell by cell, and the others are then compared with it.
TEST_F(AntDesignCommands, ImportsThePictureWithItsTopRowLastAndColoursNumberedFromTheTop)
{
    const Outcome result =
        Invoke(RunImport, {Fixture("leaf-ant.png"), "--level-id", "501", "--out", Path("leaf.json")});
    EXPECT_EQ(result.Code, 0) << result.Err;
    // The status is on standard output because --out sent the level to a file.
    EXPECT_EQ(result.Out, "OK picture 12×12 cells, 3 colours\n");
    const AntLevelConfig level = ParseLevel(ReadText(Path("leaf.json")));
    EXPECT_TRUE(LevelValidator::Validate(level).Ok);
    EXPECT_EQ(level.levelId, 501);

    // The converter meets green first (the picture's top), then black, then brown.
    EXPECT_EQ(*level.palette,
              (std::vector<std::optional<PaletteEntry>>{PaletteEntry{1, 40, 160, 60}, PaletteEntry{2, 20, 20, 20},
                                                        PaletteEntry{3, 110, 60, 30}}));
    std::vector<std::string> drawn(12, std::string(12, '.'));
    for (const auto& pixel : *level.pixels) {
        drawn[static_cast<std::size_t>(11 - pixel->r)][static_cast<std::size_t>(pixel->c)] = " GKB"[pixel->color];
    }
    EXPECT_EQ(drawn, LeafAnt);
    // The carry cost of this plain picture is its cell count: 38 green, 6 black and 16 brown, the
    // same as counting the letters in LeafAnt.
    EXPECT_EQ(CarryCost::ByColor(level), (std::map<int, std::int64_t>{{1, 38}, {2, 6}, {3, 16}}));

    // The same picture drawn at three pixels per cell gives the same level.
    const Outcome scaled = Invoke(RunImport, {Fixture("leaf-ant-x3.png"), "--block", "3", "--level-id", "501"});
    EXPECT_EQ(scaled.Code, 0) << scaled.Err;
    // No --out this time, so the level fills standard output and the status line has to go to
    // standard error, where it cannot spoil the JSON.
    EXPECT_EQ(scaled.Err, "OK picture 12×12 cells, 3 colours\n");
    EXPECT_EQ(ParseLevel(scaled.Out), level);

    // Piped in, the picture makes the same level; the help says how the ids are counted.
    const Outcome piped = Invoke(RunImport, {"-", "--level-id", "501"}, ReadText(Fixture("leaf-ant.png")));
    EXPECT_EQ(piped.Code, 0) << piped.Err;
    EXPECT_EQ(ParseLevel(piped.Out), level);
    EXPECT_NE(Invoke(RunImport, {"--help"}).Out.find("first appear from the picture's top row down"),
              std::string::npos);
}

TEST_F(AntDesignCommands, TheImportedPictureCanBePlayedToTheEnd)
{
    const Outcome imported = Invoke(RunImport, {Fixture("leaf-ant.png"), "--out", Path("leaf.json")});
    ASSERT_EQ(imported.Code, 0) << imported.Err;
    // Three boxes never fill the five slots, and every colour has a cell on the outline, so every run is won.
    const Outcome batch = Invoke(RunBatchCommand, {Path("leaf.json"), "--runs", "8", "--json"});
    ASSERT_EQ(batch.Code, 0) << batch.Err;
    const auto results = nlohmann::json::parse(batch.Out);
    // One entry for each of the three policies. The count is asserted first because the loop below
    // would pass without checking anything if the result were empty.
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [policy, result] : results.items()) {
        EXPECT_EQ(result["FailureRate"], 0.0) << policy;
        EXPECT_EQ(result["WinWithinNRate"], 1.0) << policy;
    }
}

TEST_F(AntDesignCommands, RefusesPicturesItCannotTurnIntoALevel)
{
    // Four opaque white pixels of four bytes each; byte 3 is the alpha of the first one.
    std::vector<std::uint8_t> soft(2 * 2 * 4, 255);
    soft[3] = 128; // the top-left pixel, which is the level's row 1
    std::vector<std::uint8_t> sixteen;
    // Sixteen opaque pixels that differ only in red, one colour more than the 15 the palette
    // takes.
    for (int i = 0; i < 16; ++i) {
        sixteen.insert(sixteen.end(), {static_cast<std::uint8_t>(i), 0, 0, 255});
    }
    // One pixel row of 1001 cells at block 1, just over the limit of 1000 per side.
    const std::vector<std::uint8_t> wide(1001 * 4, 255);
    // 2000 by 2 pixels, which at block 2 shrink to exactly 1000 by 1 cells and so just fit.
    const std::vector<std::uint8_t> wideBlocks(2000 * 2 * 4, 255);
    // All bytes zero means alpha 0 everywhere. The 3 by 3 size also serves the --block 2 case,
    // where 3 leaves a remainder of 1 on both sides and that error is reported instead of the
    // transparency one.
    const std::vector<std::uint8_t> clear(3 * 3 * 4, 0);
    struct Case {
        std::vector<std::string> args;
        std::string error;
        int code; // 1: the picture was read and refused; 2: it could not be read or the usage is bad
    };
    const std::string softPng = WritePng("soft.png", 2, 2, soft);
    const std::string sixteenPng = WritePng("sixteen.png", 16, 1, sixteen);
    const std::string widePng = WritePng("wide.png", 1001, 1, wide);
    const std::string clearPng = WritePng("clear.png", 3, 3, clear);
    const std::string text = WriteText("text.png", "not a picture");
    // The soft pixel is reported as r=1, c=0 because rows count from the bottom: in a picture two
    // rows high the top one is row 1.
    const Case cases[] = {
        {{softPng},
         softPng +
             ": [Ant PNG→Level] 像素 (r=1,c=0) alpha=128,占位像素必须不透明(alpha=255),请检查美术是否开了抗锯齿/渐变",
         1},
        {{sixteenPng},
         sixteenPng + ": [Ant PNG→Level] 图中有 16 种不透明颜色,多于色表的 15 种;请把图减到 15 种颜色以内",
         1},
        {{clearPng}, clearPng + ": [Ant PNG→Level] PNG 无有效像素(全透明),无法生成关卡", 1},
        {{clearPng, "--block", "2"},
         clearPng + ": [Ant Downsample] 图尺寸 3×3 不能被 blockSize=2 整除(width 余 1,height 余 1)。"
                    "请改 blockSize 或让美术把图改成 2 的整数倍",
         1},
        {{widePng},
         widePng + ": picture of 1001×1 pixels makes 1001×1 cells (block 1), more than 1000 cells per side",
         2},
        {{text}, text + ": not a readable PNG picture (Not a PNG file)", 2},
        {{Path("missing.png")}, Path("missing.png") + ": no such file", 2},
        {{m_Dir.string()}, m_Dir.string() + ": not a regular file", 2},
        {{clearPng, "--block", "0"}, "--block must be an integer from 1 to 1000, not '0'", 2},
        {{"-"}, "standard input: not a readable PNG picture (Not a PNG file)", 2},
    };
    for (const Case& c : cases) {
        // Every case gets the same standard input, but only the "-" case names it as its picture;
        // the others must report on their own path or option.
        const Outcome result = Invoke(RunImport, c.args, "not a picture either");
        EXPECT_EQ(result.Code, c.code) << c.error;
        EXPECT_EQ(result.Err, "antdesign: " + c.error + "\n");
        // A refusal leaves standard output empty, so a command next in a pipe never receives half
        // a level.
        EXPECT_EQ(result.Out, "");
    }
    // A wide picture fits when its blocks make few enough cells.
    const Outcome blocks = Invoke(RunImport, {WritePng("blocks.png", 2000, 2, wideBlocks), "--block", "2"});
    EXPECT_EQ(blocks.Code, 0) << blocks.Err;
    // This status gives rows before columns, so the 1000 cells of width come second, while the
    // error for the wide picture above gives width first.
    EXPECT_EQ(blocks.Err, "OK picture 1×1000 cells, 1 colours\n");
}

TEST_F(AntDesignCommands, LoadsOnlyLevelFilesOfBoundedSize)
{
    // The limit is checked on the declared size: the pixel list is empty, yet 1001 rows are
    // refused.
    const std::string big =
        WriteText("big.json", R"({"pixelRows":1001,"pixelCols":2,"pixels":[],"palette":[],"boxColumns":1,"boxes":[]})");
    const std::string columns = WriteText("columns.json", R"({"pixelRows":2,"pixelCols":2,"boxColumns":1001})");
    const std::string broken = WriteText("broken.json", R"({"pixelRows":2,)");
    const std::string wrongType = WriteText("type.json", R"({"pixelRows":"two"})");
    std::string error;
    std::ostringstream sink;
    // Both streams go to one throwaway buffer, since these checks look only at the returned value
    // and the error text.
    CommandIo io{sink, sink};
    EXPECT_FALSE(LevelFiles::Load(big, io, error));
    EXPECT_EQ(error, big + ": picture 1001×2 is larger than 1000 cells per side");
    EXPECT_FALSE(LevelFiles::Load(columns, io, error));
    EXPECT_EQ(error, columns + ": 1001 box columns, more than 1000");
    // Three ways to fail in parsing: an object cut short, a string where a number belongs, and a
    // file with no text.
    for (const std::string& path : {broken, wrongType, WriteText("empty.json", "")}) {
        EXPECT_FALSE(LevelFiles::Load(path, io, error));
        EXPECT_TRUE(error.starts_with(path + ": ")) << error;
        // Parser messages may span lines, but the tools promise one line for each error, so the
        // loader must not pass a line break on.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Every command that reads a level says so in one line and exits with 2.
    const std::pair<CommandFn, std::vector<std::string>> commands[] = {
        {RunExpand, {big}},
        {RunEdit, {big, "remove", "0"}},
        {RunGenerate, {"ring", big}},
        {RunGenerate, {"random", big}},
    };
    // The edit case asks to remove box 0 from a level without boxes, and still gets the size
    // error: loading fails before the operation is looked at.
    for (const auto& [command, args] : commands) {
        const Outcome result = Invoke(command, args);
        EXPECT_EQ(result.Code, 2) << args[0];
        EXPECT_EQ(result.Err, "antdesign: " + big + ": picture 1001×2 is larger than 1000 cells per side\n");
        EXPECT_EQ(result.Out, "");
    }
}

TEST_F(AntDesignCommands, ExpandsAndSaysWhatItDroppedAndWhetherTheLevelStillValidates)
{
    const Outcome plain = Invoke(RunExpand, {LevelFixture("1002"), "--out", Path("a.json")});
    EXPECT_EQ(plain.Code, 0) << plain.Err;
    // Expanding adds one cell on each side, so the 6 rows of level 1002 become 8.
    EXPECT_EQ(plain.Out, "OK picture 8×8\n");
    const AntLevelConfig expanded = ParseLevel(ReadText(Path("a.json")));
    EXPECT_EQ(expanded.pixelRows, 8);
    EXPECT_TRUE(LevelValidator::Validate(expanded).Ok);

    // 1003's cave stock is part of its colour 5; without the cave the level no longer balances.
    const Outcome dropped = Invoke(RunExpand, {LevelFixture("1003")});
    // Code 1 is the verdict on the result, not a failure to expand: the level is still written to
    // standard output and is parsed below.
    EXPECT_EQ(dropped.Code, 1);
    // Notes come first and the verdict last. The picture now holds 19 + 4 + 0 = 23 of colour 5
    // while the boxes still carry 25 ants; the difference of 2 went with the cave.
    EXPECT_EQ(dropped.Err,
              "note: dropped 1 clamp(s)\nnote: dropped 1 cave(s)\n"
              "FAIL 颜色 5 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=19+4+0 盒子 antCount 总和=25\n");
    EXPECT_EQ(ParseLevel(dropped.Out).pixelRows, 9);
}

TEST_F(AntDesignCommands, GeneratesBoxesThatBalanceThePicture)
{
    const std::string level = std::string(ANT_RESOURCES_DIR) + "/Configs/Ant/1001.json";
    const Outcome ring =
        Invoke(RunGenerate, {"ring", level, "--layers", "1", "--columns", "2", "--out", Path("ring.json")});
    EXPECT_EQ(ring.Code, 0) << ring.Err;
    EXPECT_EQ(ring.Out, "OK 4 boxes in 2 columns\n");
    const AntLevelConfig rung = ParseLevel(ReadText(Path("ring.json")));
    // Box by box as column, colour and ant count. The sums must match the rings: 20 for colour 3,
    // and 2 + 10 + 4 = 16 for colour 15, which is 12 + 4 cells.
    std::vector<std::tuple<int, int, int>> boxes;
    for (const auto& box : *rung.boxes) {
        boxes.emplace_back(box->col, box->color, box->antCount);
    }
    // Ring 0 is colour 3 (20 cells), rings 1 and 2 colour 15 (12 and 4 cells).
    EXPECT_EQ(boxes, (std::vector<std::tuple<int, int, int>>{{0, 3, 20}, {0, 15, 2}, {1, 15, 10}, {1, 15, 4}}));

    const Outcome first = Invoke(RunGenerate, {"random", LevelFixture("1002"), "--seed", "9", "--max-boxes", "6"});
    const Outcome again = Invoke(RunGenerate, {"random", LevelFixture("1002"), "--seed", "9", "--max-boxes", "6"});
    EXPECT_EQ(first.Code, 0) << first.Err;
    // The same seed must give the same text to the byte, so a designer can reproduce a random
    // level from its command line.
    EXPECT_EQ(first.Out, again.Out);
    const AntLevelConfig random = ParseLevel(first.Out);
    EXPECT_EQ(random.boxes->size(), 6u);
    EXPECT_EQ(random.boxColumns, 2);
    EXPECT_TRUE(LevelValidator::Validate(random).Ok) << LevelValidator::Validate(random).Reason.value_or("");
}

TEST_F(AntDesignCommands, GenerateRefusesBadParameters)
{
    const std::string level = LevelFixture("1002");
    AntLevelConfig heavy = ParseLevel(ReadText(level));
    // A valid level made absurdly heavy: the 2000000000 in this big block raises the estimate to
    // 66666671 boxes, far above the cap of 10000, so the command must refuse it rather than try to
    // build them.
    heavy.bigBlocks.emplace(1, BigBlockConfig{9, 2000000000, 8, std::vector<PixelRef>{{2, 2}}, std::nullopt});
    const std::string heavyPath = WriteText("heavy.json", AntLevelJson::Write(heavy));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        // The tool names the option, before it reads the file.
        {{"random", level, "--columns", "0"}, "antdesign: --columns must be an integer from 1 to 1000, not '0'\n"},
        {{"random", Path("missing.json"), "--columns", "0"},
         "antdesign: --columns must be an integer from 1 to 1000, not '0'\n"},
        {{"random", level, "--max-boxes", "0"}, "antdesign: --max-boxes must be an integer from 1 to 10000, not '0'\n"},
        {{"ring", level, "--layers", "0"}, "antdesign: --layers must be an integer from 1 to 2147483647, not '0'\n"},
        {{"ring", level, "--tiers", "5,0"},
         "antdesign: --tiers must be integers of 1 or more separated by commas, not '5,0'\n"},
        {{"ring", level, "--tiers", "5,x"},
         "antdesign: --tiers must be integers of 1 or more separated by commas, not '5,x'\n"},
        {{"ring", level, "--max-boxes", "20000"},
         "antdesign: --max-boxes must be an integer from 1 to 10000, not '20000'\n"},
        {{"ring", heavyPath}, "antdesign: " + heavyPath + ": its colours need about 66666671 boxes, more than 10000\n"},
    };
    // All of these end with 2, even the heavy level, which parses well but cannot be generated
    // from.
    for (const auto& [args, error] : cases) {
        const Outcome result = Invoke(RunGenerate, args);
        EXPECT_EQ(result.Code, 2) << error;
        EXPECT_EQ(result.Err, error);
    }
    const Outcome seedForRing = Invoke(RunGenerate, {"ring", level, "--seed", "3"});
    EXPECT_EQ(seedForRing.Code, 2);
    // --seed belongs to the random generator only, so ring treats it as unknown. Only the start of
    // the message is compared.
    EXPECT_TRUE(seedForRing.Err.starts_with("antdesign: unknown option --seed\n")) << seedForRing.Err;
    EXPECT_EQ(Invoke(RunGenerate, {"spiral", level}).Code, 2);
}

TEST_F(AntDesignCommands, EditsApplyTheOperationAndReportNotesAndVerdicts)
{
    const std::string level = LevelFixture("1003");
    // Moving the head of column 0 (a box of a cross-column pair) into column 2 keeps the pair.
    const Outcome move = Invoke(RunEdit, {level, "move", "0", "2", "0", "--out", Path("moved.json")});
    EXPECT_EQ(move.Code, 0) << move.Err;
    EXPECT_EQ(move.Out, "OK move 0 2 0\n");
    const AntLevelConfig moved = ParseLevel(ReadText(Path("moved.json")));
    // Boxes are numbered through the whole list, column after column. Column 2 used to start at
    // index 7; taking box 0 out shifts it to 6, and that is where the moved box now stands as the
    // column's head.
    EXPECT_EQ((*moved.boxes)[6]->col, 2);
    EXPECT_EQ((*moved.boxes)[6]->ConnectCol, 1);
    // The partner was box 3 and is now at index 2 for the same reason. Its link must follow the
    // move to column 2, slot 0, or the pair would point at a stale place.
    EXPECT_EQ((*moved.boxes)[2]->ConnectCol, 2);
    EXPECT_EQ((*moved.boxes)[2]->ConnectIdx, 0);
    // The new head pushes the column's other boxes down by one, and the pipe's start has to keep
    // up with them.
    EXPECT_EQ((*moved.pipes)[0]->startPosition, 3);

    // Removing a box of the pair dissolves it, with the note; the ants no longer balance.
    const Outcome remove = Invoke(RunEdit, {level, "remove", "0"});
    EXPECT_EQ(remove.Code, 1);
    // The removed box carried 8 ants of colour 12: 24 cells are left against 16 ants. The edit
    // itself succeeded, so the level is written and only the verdict makes the code 1.
    EXPECT_EQ(remove.Err,
              "note: 搭档盒被删,连接对已自动解除(需要的话重「连」新搭档)\n"
              "FAIL 颜色 12 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=24+0+0 盒子 antCount 总和=16\n");
    // Index 2 is again the former box 3; a ConnectCol of -1 means it has no partner.
    EXPECT_EQ((*ParseLevel(remove.Out).boxes)[2]->ConnectCol, -1);

    // Refusals write nothing.
    const Outcome refused = Invoke(RunEdit, {level, "pipe-add", "2", "--out", Path("never.json")});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err, "antdesign: edit refused: 列 2 "
                           "已有一段管道(每列至多一段——运行时按单一覆盖区建模);要改就调现有段参数,或先 ✕ 删旧段\n");
    EXPECT_FALSE(fs::exists(Path("never.json")));

    // The report is the whole of standard error without its final line break. Code 1 covers both a
    // refused edit and an applied one whose level fails validation; "edit refused" or "FAIL" in
    // the report tells them apart.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string report;
    };
    // Each case starts from the unchanged fixture, so box indexes do not depend on the cases
    // before. In the nudge case the box goes from slot 1 to slot 2 of column 1, while its partner
    // in slot 3 still names slot 1. Boxes 7 and 9 are slots 0 and 2 of column 2, two apart, so
    // they cannot be connected. The added box brings one ant, making 25 against 24 cells.
    const Case cases[] = {
        // Swap targets are not re-pointed: nudging a swap box away breaks its pair, and the verdict says so.
        {{"nudge", "4", "1"},
         1,
         "FAIL 交换盒 col=1 列内pos=2 指向搭档(目标列=1 槽位=3),但搭档未互指(搭档 swapTarget=(1,1)),配置非法"},
        {{"question", "5"}, 0, "OK question 5"},
        {{"question", "50"}, 1, "antdesign: edit refused: no box at index 50"},
        {{"disconnect", "3"}, 0, "note: its partner, box 0, was disconnected too\nOK disconnect 3"},
        {{"disconnect", "4"}, 1, "antdesign: edit refused: box 4 is not connected"},
        {{"connect", "7", "8"}, 0, "OK connect 7 8"},
        {{"connect", "7", "9"},
         1,
         "antdesign: edit refused: 同列连接对必须相邻(列内槽位差 1):起点 槽0 ↔ 目标 槽2 相差 "
         "2——先拖动盒卡让两盒相邻(或改连跨列盒)再连"},
        {{"pipe-set", "2", "1", "3"}, 0, "OK pipe-set 2 1 3"},
        {{"pipe-remove", "2"}, 0, "OK pipe-remove 2"},
        {{"pipe-remove", "0"}, 1, "antdesign: edit refused: column 0 has no pipe"},
        {{"add", "0", "0", "12"},
         1,
         "FAIL 颜色 12 守恒违反(ADR 0079 演进):普通像素+ΣbigHp+Σ洞内藏=24+0+0 盒子 antCount 总和=25"},
        {{"remove-column", "2"},
         1,
         "antdesign: edit refused: 列 2 含管道——机关并入邻列的落位无法定义;先在该列 ✕ 删光机关再删列"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{level};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome result = Invoke(RunEdit, args);
        EXPECT_EQ(result.Code, c.code) << c.args[0];
        EXPECT_EQ(result.Err, c.report + "\n") << c.args[0];
    }
}

TEST_F(AntDesignCommands, EditArrangeAcceptsOnlyMovedBoxes)
{
    const std::string level = LevelFixture("1002");
    AntLevelConfig swapped = ParseLevel(ReadText(level));
    // Only the order changes, so every box keeps its contents and arrange accepts the list.
    std::swap((*swapped.boxes)[0], (*swapped.boxes)[1]);
    const std::string swappedPath = WriteText("swapped.json", AntLevelJson::Write(swapped));
    const Outcome ok = Invoke(RunEdit, {level, "arrange", swappedPath});
    EXPECT_EQ(ok.Code, 0) << ok.Err;
    EXPECT_EQ(ParseLevel(ok.Out).boxes, swapped.boxes);

    (*swapped.boxes)[0]->antCount = 7;
    // The same order again, but one box now has another ant count. Arrange may move boxes and must
    // not let a change of contents through.
    const std::string changedPath = WriteText("changed.json", AntLevelJson::Write(swapped));
    const Outcome refused = Invoke(RunEdit, {level, "arrange", changedPath});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_TRUE(refused.Err.starts_with("antdesign: edit refused: 盒身内容变化")) << refused.Err;
}

TEST_F(AntDesignCommands, BadUsageAndHelp)
{
    const std::string level = LevelFixture("1002");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{level, "spin", "1"}, "antdesign: unknown edit operation 'spin'\n"},
        {{level, "move", "1"}, "antdesign: edit move takes 3 argument(s), not 1\n"},
        {{level, "remove", "x"}, "antdesign: edit remove: 'x' is not an integer\n"},
        {{level, "remove", "1", "--to", "x"}, "antdesign: unknown option --to\n"},
        {{level, "remove", "1", "--out"}, "antdesign: option --out needs a value\n"},
        {{level}, "antdesign: edit needs a level FILE and an OPERATION\n"},
    };
    // These are all usage errors, found in the arguments and not in the level, hence code 2. Only
    // the start is compared, which leaves room for further help text.
    for (const auto& [args, error] : cases) {
        const Outcome result = Invoke(RunEdit, args);
        EXPECT_EQ(result.Code, 2) << error;
        EXPECT_TRUE(result.Err.starts_with(error)) << result.Err;
    }
    // A negative number is an operand, not an option.
    EXPECT_EQ(Invoke(RunEdit, {level, "nudge", "1", "-1"}).Code, 0);

    for (const CommandFn command : {RunImport, RunExpand, RunEdit}) {
        const Outcome help = Invoke(command, {"--help"});
        EXPECT_EQ(help.Code, 0);
        EXPECT_TRUE(help.Out.starts_with("usage: antdesign ")) << help.Out;
        // Help that was asked for is a result, so it goes to standard output with code 0 and
        // nothing on standard error.
        EXPECT_EQ(help.Err, "");
    }
    // Help must work with and without a generator name. The vector type is spelled out because a
    // range-for cannot deduce an element type from bare inner braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"ring", "--help"}}) {
        const Outcome help = Invoke(RunGenerate, args);
        EXPECT_EQ(help.Code, 0);
        EXPECT_TRUE(help.Out.starts_with("usage: antdesign gen")) << help.Out;
    }
}

TEST_F(AntDesignCommands, WritesThroughATemporaryFileAndLeavesNoneBehind)
{
    const std::string out = WriteText("level.json", "old");
    EXPECT_EQ(Invoke(RunExpand, {LevelFixture("1002"), "--out", out}).Code, 0);
    EXPECT_EQ(ParseLevel(ReadText(out)).pixelRows, 8);
    // The folder holds nothing but this test's output, so one entry means the temporary file was
    // moved into place or removed.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_Dir)) {
        ++files;
    }
    EXPECT_EQ(files, 1u);

    // Missing folders are not created; the write fails with 2 and names the path.
    const Outcome failed = Invoke(RunExpand, {LevelFixture("1002"), "--out", Path("no/such/folder/level.json")});
    EXPECT_EQ(failed.Code, 2);
    EXPECT_EQ(failed.Err, "antdesign: " + Path("no/such/folder/level.json") + ": cannot be written\n");
}

TEST_F(AntDesignCommands, StandardInputLetsCommandsPipeIntoEachOther)
{
    const std::string level = ReadText(LevelFixture("1002"));
    // expand | gen ring - | validate -
    const Outcome expanded = Invoke(RunExpand, {"-"}, level);
    ASSERT_EQ(expanded.Code, 0) << expanded.Err;
    const Outcome generated = Invoke(RunGenerate, {"ring", "-", "--columns", "2"}, expanded.Out);
    ASSERT_EQ(generated.Code, 0) << generated.Err;
    // The two extra rows come from expand, and the generator must hand the picture on unchanged.
    EXPECT_EQ(ParseLevel(generated.Out).pixelRows, ParseLevel(level).pixelRows + 2);
    const Outcome validated = Invoke(RunValidate, {"-"}, generated.Out);
    EXPECT_EQ(validated.Code, 0) << validated.Err;
    EXPECT_TRUE(validated.Out.starts_with("standard input: OK\n")) << validated.Out;

    // Both the level and the arrangement ask for standard input. A second read would find it
    // already drained, so the command refuses instead of reporting an empty level.
    const Outcome twice = Invoke(RunEdit, {"-", "arrange", "-"}, level);
    EXPECT_EQ(twice.Code, 2);
    EXPECT_EQ(twice.Err, "antdesign: standard input: can be read only once\n");
    const Outcome broken = Invoke(RunExpand, {"-"}, "{\"pixelRows\":");
    EXPECT_EQ(broken.Code, 2);
    EXPECT_TRUE(broken.Err.starts_with("antdesign: standard input: level JSON does not parse")) << broken.Err;
}

TEST_F(AntDesignCommands, UnknownKeysAreNamedAndTheToolsKeepTheTopOnes)
{
    AntLevelConfig level = ParseLevel(ReadText(LevelFixture("1002")));
    std::string text = AntLevelJson::Write(level);
    // Position 1 is just behind the opening brace. The inserted text ends with a comma, so it
    // relies on the written level having at least one key of its own.
    text.insert(1, R"("author":"Mo","BoxColumns":4,)");
    const std::string path = WriteText("authored.json", text);

    const Outcome validated = Invoke(RunValidate, {path});
    // Keys are reported in the order they stand in the file. The second differs from a real key
    // only in case: it is not accepted as that key, but it earns a suggestion.
    EXPECT_EQ(validated.Err, "antdesign: warning: " + path +
                                 ": unknown key \"author\"\n"
                                 "antdesign: warning: " +
                                 path + ": unknown key \"BoxColumns\" (did you mean \"boxColumns\"?)\n");
    // The first word picks the command function below; the rest are its arguments.
    const std::vector<std::string> commands[] = {
        {"expand", path},
        {"gen", "ring", path},
        {"edit", path, "question", "0"},
    };
    for (const auto& args : commands) {
        const CommandFn command = args[0] == "expand" ? RunExpand : args[0] == "gen" ? RunGenerate : RunEdit;
        const Outcome written = Invoke(command, std::vector<std::string>(args.begin() + 1, args.end()));
        // Code 1 would only be a verdict on the new level and is fine here. Code 2 would mean that
        // no level was written to parse.
        ASSERT_NE(written.Code, 2) << args[0] << ": " << written.Err;
        const AntLevelConfig kept = ParseLevel(written.Out);
        // Values are kept as raw JSON text, so a string still has its quotes and the number 4 is
        // the text 4. The order of the keys is kept as well.
        EXPECT_EQ(kept.UnknownKeys,
                  (std::vector<std::pair<std::string, std::string>>{{"author", "\"Mo\""}, {"BoxColumns", "4"}}))
            << args[0];
    }
}

TEST_F(AntDesignCommands, OutWritesOnlyRegularFilesFollowsLinksAndClearsWhatAnInterruptedWriteLeft)
{
    const std::string level = LevelFixture("1002");
    // A FIFO or a folder is refused, and stays what it was.
    const std::string fifo = Path("pipe");
    // Opening a FIFO for writing blocks until someone reads it, so the tool has to check the kind
    // of target before it opens it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& target : {fifo, m_Dir.string()}) {
        const Outcome refused = Invoke(RunExpand, {level, "--out", target});
        EXPECT_EQ(refused.Code, 2) << target;
        EXPECT_EQ(refused.Err,
                  "antdesign: " + target + ": not a regular file; --out writes only to one, or to a new file\n");
    }
    // Moving a temporary file over the path would have turned it into a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A link is followed: the file it names gets the level, and the link stays a link.
    const std::string real = WriteText("real.json", "old");
    const std::string link = Path("link.json");
    fs::create_symlink(real, link);
    // Renaming onto the link's own path would replace the link, so the tool must work out the real
    // target first and write beside that.
    ASSERT_EQ(Invoke(RunExpand, {level, "--out", link}).Code, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ParseLevel(ReadText(real)).pixelRows, 8);
    // The file this link names does not exist yet; it has to be created there, with the link left
    // alone.
    const std::string dangling = Path("dangling.json");
    fs::create_symlink(Path("new.json"), dangling);
    ASSERT_EQ(Invoke(RunExpand, {level, "--out", dangling}).Code, 0);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ParseLevel(ReadText(Path("new.json"))).pixelRows, 8);

    // What a write killed half-way left beside its target is gone after the next write of it.
    const std::string leftover = WriteText("real.json.antdesign-tmp", "half a lev");
    ASSERT_EQ(Invoke(RunExpand, {level, "--out", real}).Code, 0);
    EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(AntDesignCommands, ExpandRefusesAPictureThatWouldOutgrowTheLimit)
{
    const std::string full = WriteText("full.json", R"({"pixelRows":1000,"pixelCols":3,"pixels":[],"boxColumns":1})");
    const Outcome refused = Invoke(RunExpand, {full, "--out", Path("grown.json")});
    // The input is within the limit and loads; it is the grown picture, 1000 + 2 by 3 + 2, that is
    // refused, so the code is 1 and not 2.
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err, "antdesign: expand refused: the picture 1002×5 is larger than 1000 cells per side\n");
    EXPECT_FALSE(fs::exists(Path("grown.json")));
    // 998 + 2 is exactly 1000, the largest size allowed, so this one must be written.
    const std::string almost =
        WriteText("almost.json", R"({"pixelRows":998,"pixelCols":998,"pixels":[],"boxColumns":1})");
    const Outcome grown = Invoke(RunExpand, {almost, "--out", Path("grown.json")});
    EXPECT_NE(grown.Code, 2) << grown.Err;
    std::string error;
    std::ostringstream sink;
    CommandIo io{sink, sink};
    // Reading the result back through the loader proves that expand cannot produce a file the
    // other commands would then refuse for its size.
    const auto reread = LevelFiles::Load(Path("grown.json"), io, error);
    ASSERT_TRUE(reread.has_value()) << error;
    EXPECT_EQ(reread->pixelRows, 1000);
}

} // namespace

// antdesign edit's mechanic operations: each puts its mechanic on a level that still validates (the
// boxes carrying what the picture needs, pairs still naming their boxes), and is refused, writing
// nothing, where the result would not validate or the mechanic cannot stand there.
#include "tests/apps/antdesign/CommandHarness.h"

#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/level/LevelValidator.h"
#include "apps/antdesign/CmdEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace antdesign_test;
namespace fs = std::filesystem;

// A 6×6 picture: a green (6) ring round a red (12) ring round an empty 2×2 centre (rows and columns 2
// and 3); two columns of boxes, green then red in each, box 0 and 1 in column 0, 2 and 3 in column 1.
AntLevelConfig Rings()
{
    AntLevelConfig level;
    level.levelId = 9;
    level.pixelRows = 6;
    level.pixelCols = 6;
    level.pixels.emplace();
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            // The distance to the nearest edge: (0,3) gives 0 and is green, (1,4) gives 1 and is
            // red, (2,3) gives 2 and gets no pixel. That makes 20 green and 12 red pixels, 32 of
            // the 36 cells.
            const int ring = std::min(std::min(r, 5 - r), std::min(c, 5 - c));
            if (ring < 2) {
                level.pixels->push_back(PixelEntry{r, c, ring == 0 ? 6 : 12, false});
            }
        }
    }
    level.palette.emplace();
    level.palette->push_back(PaletteEntry{6, 5, 230, 0});
    level.palette->push_back(PaletteEntry{12, 254, 7, 0});
    level.boxColumns = 2;
    level.boxes.emplace();
    // Two columns of 10 green and 6 red ants make 20 and 12, one for each pixel of the colour. The
    // tests name boxes by their index in this list, so the order of pushing matters: column 1's
    // red box is index 3.
    for (int col = 0; col < 2; ++col) {
        AntBoxConfig green;
        green.col = col;
        green.antCount = 10;
        green.color = 6;
        AntBoxConfig red = green;
        red.antCount = 6;
        red.color = 12;
        level.boxes->push_back(green);
        level.boxes->push_back(red);
    }
    // Checked at the start, so that a refusal later on comes from the edit or from what a test
    // changed, not from the base level.
    EXPECT_TRUE(LevelValidator::Validate(level).Ok);
    return level;
}

int AntsOf(const AntLevelConfig& level, int color)
{
    int ants = 0;
    // Entries of the list can be empty and are passed over. The list itself must be there, since
    // it is dereferenced unchecked; for Rings() the green sum is 20.
    for (const auto& box : *level.boxes) {
        ants += box && box->color == color ? box->antCount : 0;
    }
    return ants;
}

// Carries a level through the command by way of files: it is written to in.json, edited into
// out.json and parsed back. What the tests inspect is therefore what a later reader of the file
// would get, not a value in memory.
class EditMechanics : public CommandTest {
protected:
    std::string Write(const std::string& name, const AntLevelConfig& level)
    {
        return WriteText(name, AntLevelJson::Write(level));
    }
    // Runs the edit on the level and returns the outcome and, when written, the level it wrote.
    Outcome Edit(const AntLevelConfig& level, std::vector<std::string> operation, AntLevelConfig* result = nullptr)
    {
        const std::string in = Write("in.json", level);
        const std::string out = Path("out.json");
        // Rows of one test share the file name. An output left by an earlier row would be taken
        // for this one's and would hide that a refused edit wrote nothing.
        fs::remove(out);
        std::vector<std::string> args{in};
        args.insert(args.end(), operation.begin(), operation.end());
        args.insert(args.end(), {"--out", out});
        Outcome outcome = Invoke(RunEdit, args);
        // On a refusal the result keeps its old value. The level passed in may also be the result,
        // because in.json has been written before the assignment.
        if (result != nullptr && fs::exists(out)) {
            *result = ParseLevel(ReadText(out));
        }
        // Kept beside the outcome, which holds just the exit code and text, for the refusal test
        // to read after the call.
        written = fs::exists(out);
        return outcome;
    }
    bool written = false;
};

TEST_F(EditMechanics, EachOperationPutsItsMechanicOnALevelThatStillValidates)
{
    // The start is a function, so that each row gets a fresh level and a failure while building it
    // is reported under the row's name.
    struct Row {
        const char* name;
        std::function<AntLevelConfig()> start;
        std::vector<std::string> operation;
        std::function<void(const AntLevelConfig&)> check;
    };
    // A key of colour 12 on the empty centre cell (2,2) and a list of locks with nothing in it:
    // the lock operation needs a key cluster of its colour that still lacks a lock.
    const auto withKey = [] {
        AntLevelConfig level = Rings();
        level.keys.emplace();
        level.keys->push_back(KeyClusterConfig{12, 1, std::vector<PixelRef>{{2, 2}}, std::nullopt});
        level.locks.emplace();
        return level;
    };
    const std::vector<Row> rows = {
        {"ice over the bottom row",
         Rings,
         {"ice", "0", "0", "0", "5", "40"},
         [](const AntLevelConfig& l) {
             // ASSERT, because the next lines index into the list, which is undefined if it is
             // empty. It leaves this lambda alone; the loop goes on. The area runs from row 0,
             // column 0 to row 0, column 5 with both ends included, hence six pixels.
             ASSERT_EQ(l.iceBlocks->size(), 1u);
             EXPECT_EQ((*l.iceBlocks)[0]->hp, 40);
             EXPECT_EQ((*l.iceBlocks)[0]->coveredPixels->size(), 6u);
         }},
        {"wood with its hammers",
         Rings,
         {"wood", "5", "0", "5", "5", "3"},
         [](const AntLevelConfig& l) {
             // The last argument is the block's hp, and three hammers come with an hp of 3. None
             // of them may stand at slot 0.
             EXPECT_EQ((*l.woodenBlocks)[0]->hp, 3);
             ASSERT_EQ(l.hammers->size(), 3u);
             for (const auto& hammer : *l.hammers) {
                 EXPECT_GE(hammer->position, 1);
             }
         }},
        {"hidden cells",
         Rings,
         {"hidden", "1", "1", "1", "4"},
         [](const AntLevelConfig& l) {
             // Rings() hides nothing, so the four counted are the cells of row 1, columns 1 to 4.
             int hidden = 0;
             for (const auto& p : *l.pixels) {
                 hidden += p->IsHidden ? 1 : 0;
             }
             EXPECT_EQ(hidden, 4);
         }},
        {"a big block over the red ring's corner takes its cells and its ants",
         Rings,
         {"big", "1", "1", "2", "2", "4", "7"},
         [](const AntLevelConfig& l) {
             // Cells (1,1), (1,2) and (2,1) are red and (2,2) is empty. The boxes lose three red
             // ants, 12 - 3 = 9, and gain the 7 of colour 4 given in the operation.
             ASSERT_EQ(l.bigBlocks->size(), 1u);
             EXPECT_EQ((*l.bigBlocks)[0]->hiddenPixels->size(), 3u) << "three red cells, one empty";
             EXPECT_EQ(AntsOf(l, 12), 9);
             EXPECT_EQ(AntsOf(l, 4), 7);
             EXPECT_EQ(l.boxes->back()->color, 4) << "a box for the new colour at the tail of column 0";
             EXPECT_EQ(l.boxes->back()->col, 0);
         }},
        {"a key shut in by the picture, with its lock",
         Rings,
         {"key", "2", "2", "3", "3", "6"},
         [](const AntLevelConfig& l) {
             // The empty centre is closed in by both rings. Column 0 has its boxes at slots 0 and
             // 1, so the lock at the tail gets slot 2.
             ASSERT_EQ(l.keys->size(), 1u);
             ASSERT_EQ(l.locks->size(), 1u);
             EXPECT_EQ((*l.locks)[0]->color, 6);
             EXPECT_EQ((*l.locks)[0]->col, 0);
             EXPECT_EQ((*l.locks)[0]->position, 2) << "the tail of column 0";
         }},
        {"a lock for a key's spare",
         withKey,
         {"lock", "1", "0", "12", "1"},
         [](const AntLevelConfig& l) {
             // Slot 0 puts the lock at the head of column 1, ahead of both boxes.
             EXPECT_EQ((*l.locks)[0]->position, 0);
             EXPECT_EQ((*l.locks)[0]->col, 1);
         }},
        {"a cave in the empty centre brings its stock to the boxes",
         Rings,
         {"cave", "2", "2", "3", "3", "6", "4", "9", "2"},
         [](const AntLevelConfig& l) {
             // After the area come pairs of colour and count: 4 ants of colour 6 raise the boxes
             // from 20 to 24, and 2 of colour 9 are a colour the boxes did not have.
             ASSERT_EQ(l.caves->size(), 1u);
             EXPECT_EQ((*l.caves)[0]->items->size(), 2u);
             EXPECT_EQ(AntsOf(l, 6), 24);
             EXPECT_EQ(AntsOf(l, 9), 2);
         }},
        {"the clamp",
         Rings,
         {"clamp", "1", "1"},
         [](const AntLevelConfig& l) { EXPECT_EQ((*l.clamps)[0]->position, 1); }},
        {"a frozen box",
         Rings,
         {"frozen", "1", "3"},
         [](const AntLevelConfig& l) {
             // The first argument is the box's index in the list, not a slot: index 1 is column
             // 0's red box.
             EXPECT_TRUE((*l.boxes)[1]->IsFrozen());
             EXPECT_EQ((*l.boxes)[1]->frozenCount, 3);
         }},
        {"a switch box starting closed",
         Rings,
         {"switch", "2", "0"},
         [](const AntLevelConfig& l) {
             EXPECT_TRUE((*l.boxes)[2]->IsSwitchBox());
             EXPECT_FALSE((*l.boxes)[2]->initSwitch);
         }},
        {"a cursed box",
         Rings,
         {"cursed", "3"},
         [](const AntLevelConfig& l) { EXPECT_TRUE((*l.boxes)[3]->IsCursedBox()); }},
        {"a swap pair",
         Rings,
         {"swap", "0", "1"},
         [](const AntLevelConfig& l) {
             // Each box holds the slot of its partner. Box 0 is at slot 0 and box 1 at slot 1, so
             // the two targets cross.
             EXPECT_EQ((*l.boxes)[0]->swapTargetY, 1);
             EXPECT_EQ((*l.boxes)[1]->swapTargetY, 0);
         }},
        {"the palette onto the colour table",
         [] {
             // Pixels, boxes and palette must be renumbered together, as all three refer to a
             // colour by its number. The palette's red, green and blue stay as they were, which is
             // what the command can match against the colour table.
             AntLevelConfig level = Rings();
             // As an import numbers them: the first colour met is 1, the second 2.
             for (auto& p : *level.pixels) {
                 p->color = p->color == 6 ? 1 : 2;
             }
             for (auto& b : *level.boxes) {
                 b->color = b->color == 6 ? 1 : 2;
             }
             (*level.palette)[0]->id = 1;
             (*level.palette)[1]->id = 2;
             return level;
         },
         {"table-colours"},
         [](const AntLevelConfig& l) {
             // 1 becomes 6 and 2 becomes 12 again; the sums of 20 and 12 ants show that the boxes
             // were renumbered along with the palette.
             EXPECT_EQ((*l.palette)[0]->id, 6);
             EXPECT_EQ((*l.palette)[1]->id, 12);
             EXPECT_EQ(AntsOf(l, 6), 20);
             EXPECT_EQ(AntsOf(l, 12), 12);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AntLevelConfig result;
        const Outcome outcome = Edit(row.start(), row.operation, &result);
        // Ends the whole test rather than this row: without a written level the result is empty,
        // and the row's check would dereference lists that are not there.
        ASSERT_EQ(outcome.Code, 0) << outcome.Err;
        EXPECT_NE(outcome.Out.find("OK " + row.operation[0]), std::string::npos) << outcome.Out;
        EXPECT_TRUE(LevelValidator::Validate(result).Ok);
        row.check(result);
    }
}

TEST_F(EditMechanics, ANewPlaceholderKeepsThePairsBehindItPointingAtTheirBoxes)
{
    AntLevelConfig level = Rings();
    // Boxes 0 and 1 (column 0, slots 0 and 1) a swap pair; box 3 (column 1, slot 1) connected to box 1.
    Outcome swap = Edit(level, {"swap", "0", "1"}, &level);
    ASSERT_EQ(swap.Code, 0) << swap.Err;
    (*level.boxes)[1]->ConnectCol = 1;
    (*level.boxes)[1]->ConnectIdx = 1;
    (*level.boxes)[3]->ConnectCol = 0;
    (*level.boxes)[3]->ConnectIdx = 1;
    // The connection was set by hand, so the level is checked before the edit; a failure further
    // on then belongs to the clamp.
    ASSERT_TRUE(LevelValidator::Validate(level).Ok);
    // The clamp at slot 1 of column 0 pushes box 1 to slot 2.
    AntLevelConfig clamped;
    const Outcome clamp = Edit(level, {"clamp", "0", "1"}, &clamped);
    ASSERT_EQ(clamp.Code, 0) << clamp.Err;
    // Box 0 stays at slot 0 but its partner moved from 1 to 2, so its target must follow; left at
    // 1 it would name the clamp's slot. Box 1's target is still 0, and box 3 in the other column
    // must follow the move as well.
    EXPECT_EQ((*clamped.boxes)[0]->swapTargetY, 2);
    EXPECT_EQ((*clamped.boxes)[1]->swapTargetY, 0);
    EXPECT_EQ((*clamped.boxes)[3]->ConnectIdx, 2);
}

TEST_F(EditMechanics, RefusedWhereTheMechanicCannotStandOrTheLevelWouldNotValidate)
{
    const auto withPipe = [] {
        AntLevelConfig level = Rings();
        level.pipes.emplace();
        level.pipes->push_back(PipeConfig{0, 1, 1});
        return level;
    };
    // The clamp is in column 1 and the operation asks for column 0, so the refusal shows that the
    // limit holds for the level, not for a column.
    const auto withClamp = [] {
        AntLevelConfig level = Rings();
        level.clamps.emplace();
        level.clamps->push_back(ClampConfig{1, 1});
        return level;
    };
    struct Row {
        std::function<AntLevelConfig()> start;
        std::vector<std::string> operation;
        std::string says;
    };
    // The centre cell (2,2) has no pixel, which rules out ice, wood and hiding there, while (1,1)
    // has one, which rules out a cave. Row 9 is beyond the six rows. With two boxes in column 0 a
    // clamp may go to slot 1 or to slot 2 behind them, but not to the head.
    const std::vector<Row> rows = {
        {Rings, {"ice", "2", "2", "2", "2", "40"}, "是空格"},
        {Rings, {"ice", "0", "0", "0", "0", "0"}, "hp 0 must be 1 or more"},
        {Rings, {"ice", "0", "0", "9", "0", "5"}, "区域越界"},
        {Rings, {"wood", "2", "2", "2", "2", "1"}, "是空格"},
        {Rings, {"hidden", "2", "2", "3", "3"}, "no pixel that is not hidden already"},
        {Rings, {"big", "0", "0", "1", "1", "16", "5"}, "colour 16 is not in the colour table"},
        {Rings, {"key", "0", "0", "0", "0", "6"}, "open to the outside"},
        {Rings, {"lock", "0", "0", "12", "1"}, "色 12 没有钥匙簇"},
        {Rings, {"lock-move", "0", "1", "0"}, "锁不存在"},
        {Rings, {"hammer-move", "0", "1", "1"}, "锤不存在"},
        {Rings, {"cave", "1", "1", "2", "2", "6", "4"}, "(1,1) is not empty"},
        {Rings, {"cave", "2", "2", "3", "3", "6", "0"}, "must be 1 or more"},
        {Rings, {"clamp", "0", "0"}, "slot 0 of column 0 is outside 1..2"},
        {withClamp, {"clamp", "0", "1"}, "its one clamp already"},
        // The clamp would stand inside the pipe's range: the level would not validate.
        {withPipe, {"clamp", "0", "1"}, "the level would not validate: pipe col=0"},
        {Rings, {"frozen", "0", "-1"}, "0 or more"},
        {Rings, {"switch", "0", "2"}, "not 2"},
        {Rings, {"cursed", "9"}, "no box at index 9"},
        {Rings, {"swap", "0", "2"}, "different columns"},
        {Rings, {"unswap", "0"}, "no swap box"},
        {[] {
             // Changing the red part from 5 to 1 is enough: the entry no longer equals a colour of
             // the table and is refused, not moved to the nearest one.
             AntLevelConfig level = Rings();
             (*level.palette)[0]->r = 1;
             return level;
         },
         {"table-colours"},
         "palette entry 6 (1,230,0) is no colour of the colour table"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation[0] + " -> " + row.says);
        const Outcome outcome = Edit(row.start(), row.operation);
        // A well-formed operation that cannot be carried out exits with 1, apart from the 2 for
        // bad usage checked at the end.
        EXPECT_EQ(outcome.Code, 1) << outcome.Err;
        EXPECT_NE(outcome.Err.find("antdesign: edit refused: "), std::string::npos) << outcome.Err;
        EXPECT_NE(outcome.Err.find(row.says), std::string::npos) << outcome.Err;
        EXPECT_FALSE(written) << "a refused edit writes nothing";
    }
    // Wrong counts of arguments are bad usage.
    EXPECT_EQ(Edit(Rings(), {"cave", "2", "2", "3", "3", "6"}).Code, 2);
    // Four numbers give the area, but the hp is missing.
    EXPECT_EQ(Edit(Rings(), {"ice", "0", "0", "0", "5"}).Code, 2);
}

} // namespace

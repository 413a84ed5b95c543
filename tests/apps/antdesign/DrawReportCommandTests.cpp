// antdesign draw (level pictures from shape descriptions in the colour table's colours) and antdesign
// report (a folder of levels with the bots' rates and the ladder's curve checks).
#include "tests/apps/antdesign/CommandHarness.h"

#include "apps/antdesign/CmdDraw.h"
#include "apps/antdesign/CmdReport.h"
#include "apps/antdesign/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace antdesign_test;
namespace fs = std::filesystem;

// Adds one helper to the shared command fixture: a description is drawn by the command into a PNG
// in the test's own folder, read back, and turned into rows of letters, so an expected picture can
// stand in a test as text. The report test uses just the folder and writes its levels below it.
class DrawAndReport : public CommandTest {
protected:
    // The drawn picture as text, top row first: '.' for a transparent cell, else the letter of its
    // colour (R red, G green, B blue, Y yellow, W white, K charcoal), '?' for any other.
    std::vector<std::string> Drawn(const std::string& description, Outcome& outcome)
    {
        const std::string in = WriteText("picture.json", description);
        const std::string png = Path("picture.png");
        // A test calls this once per table row with the same file name. Without the removal a
        // picture left by an earlier row could pass for the one being drawn, or make a refused
        // drawing look as if it had written a file.
        fs::remove(png);
        outcome = Invoke(RunDraw, {in, "--out", png});
        // No expectation here, because the refusal test wants this path; the caller judges the
        // exit code through outcome.
        if (outcome.Code != 0) {
            return {};
        }
        std::ostringstream out;
        std::ostringstream err;
        // The reader gets streams of its own, so nothing it prints mixes with the command's output
        // already held in outcome.
        CommandIo io{out, err, nullptr};
        std::string error;
        const auto picture = PngFile::ReadBottomUp(
            png, [](std::int64_t, std::int64_t) { return std::optional<std::string>(); }, io, error);
        // EXPECT with a return by hand: gtest's ASSERT macros return without a value, which a
        // function returning a vector cannot do.
        EXPECT_TRUE(picture.has_value()) << error;
        if (!picture) {
            return {};
        }
        // Colours are matched exactly on red, green and blue; a shade one step off comes out as
        // '?'. Alpha is judged apart, below.
        const std::map<std::tuple<int, int, int>, char> letters = {
            {{254, 7, 0}, 'R'},   {{5, 230, 0}, 'G'},     {{9, 93, 252}, 'B'},
            {{255, 255, 0}, 'Y'}, {{255, 255, 255}, 'W'}, {{57, 57, 57}, 'K'},
        };
        std::vector<std::string> rows;
        // The pixels lie bottom row first, so counting y down gives the top row first. In a
        // picture 4 wide and 3 high the first row read starts at index 2 * 4 + 0 = 8.
        for (int y = picture->Height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < picture->Width; ++x) {
                const Color32 c = picture->Pixels[static_cast<std::size_t>(y * picture->Width + x)];
                const auto it = letters.find({c.r, c.g, c.b});
                // Alpha 0 gives '.' whatever the colour underneath. A half-transparent pixel gives
                // '?' even in a known colour, so blended edges would fail the comparison.
                row += c.a == 0 ? '.' : (c.a == 255 && it != letters.end() ? it->second : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(DrawAndReport, DrawsEachShapeOnTheCellsWhoseCentreItHolds)
{
    struct Row {
        const char* name;
        std::string description;
        std::vector<std::string> cells;
    };
    // Descriptions count y downwards from the top. The ellipse leaves out its corner cell: centre
    // (0.5, 0.5) lies 2 and 2 away, 8 against a squared radius of 6.25, while (1.5, 0.5) gives 5
    // and is in. The polygon's slanted edge reaches x = 1.43 at y = 1.5, so that row holds one
    // centre; ending at 4.2 keeps centres off the edge itself. The margin of 1 makes a 2 by 1
    // picture 4 by 3 and moves cell (1, 0) to column 2 of the middle row.
    const std::vector<Row> rows = {
        {"rect, inclusive cells",
         R"({"width": 4, "height": 3, "shapes": [{"shape": "rect", "from": [1, 0], "to": [2, 1], "color": "Red"}]})",
         {".RR.", ".RR.", "...."}},
        {"ellipse, and a hole cut with none",
         R"({"width": 5, "height": 5, "shapes": [{"shape": "ellipse", "at": [2.5, 2.5], "radius": 2.5, "color": "Blue"},
            {"shape": "rect", "from": [2, 2], "to": [2, 2], "color": "none"}]})",
         {".BBB.", "BBBBB", "BB.BB", "BBBBB", ".BBB."}},
        {"polygon",
         R"({"width": 4, "height": 4, "shapes": [{"shape": "polygon", "points": [[0, 0], [4, 4.2], [0, 4.2]], "color": "Green"}]})",
         {"....", "G...", "GG..", "GGG."}},
        {"line of a width",
         R"({"width": 5, "height": 3, "shapes": [{"shape": "line", "from": [0, 1.5], "to": [5, 1.5], "width": 1, "color": "Yellow"}]})",
         {".....", "YYYYY", "....."}},
        {"cells by letter, mirrored",
         R"({"width": 5, "height": 2, "shapes": [{"shape": "cells", "at": [0, 0], "rows": ["R.", ".K"],
            "colors": {"R": "Red", "K": "Charcoal"}, "mirror": true}]})",
         {"R...R", ".K.K."}},
        {"margin, frame and background",
         R"({"width": 2, "height": 1, "margin": 1, "frame": "Green", "background": "White",
            "shapes": [{"shape": "rect", "from": [1, 0], "to": [1, 0], "color": "Red"}]})",
         {"GGGG", "GWRG", "GGGG"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Outcome outcome;
        EXPECT_EQ(Drawn(row.description, outcome), row.cells) << outcome.Err;
        EXPECT_EQ(outcome.Code, 0);
    }
}

TEST_F(DrawAndReport, DrawRefusesDescriptionsItCannotRead)
{
    struct Row {
        std::string description;
        std::string says;
    };
    // Widths 0 and 2000 fall on either side of the allowed range. The message is looked for as a
    // part of the error text, so the wording around it may change.
    const std::vector<Row> rows = {
        {"not json", "not a picture description"},
        {R"({"height": 3, "shapes": []})", "the description has no \"width\""},
        {R"({"width": 0, "height": 3, "shapes": []})", "whole numbers from 1 to 1000"},
        {R"({"width": 2000, "height": 3, "shapes": []})", "whole numbers from 1 to 1000"},
        {R"({"width": 3, "height": 3, "margin": 500, "shapes": []})", "from 0 to 100"},
        {R"({"width": 3, "height": 3, "shapes": [{"shape": "rect", "from": [0, 0], "to": [1, 1], "color": "Gold"}]})",
         "\"Gold\" is no colour of the colour table"},
        {R"({"width": 3, "height": 3, "shapes": [{"shape": "star", "color": "Red"}]})", "\"shape\" must be rect"},
        {R"({"width": 3, "height": 3, "shapes": [{"shape": "ellipse", "at": [1, 1], "radius": 0, "color": "Red"}]})",
         "radii must be above 0"},
        {R"({"width": 3, "height": 3, "shapes": [{"shape": "cells", "at": [0, 0], "rows": ["X"], "colors": {}}]})",
         "no colour for 'X'"},
        {R"({"width": 3, "height": 3, "shapes": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]})", "nested deeper"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        Outcome outcome;
        // The rows are dropped; the call matters for the outcome it fills in and for clearing
        // picture.png first, on which the last check depends.
        Drawn(row.description, outcome);
        EXPECT_EQ(outcome.Code, 2);
        EXPECT_NE(outcome.Err.find(row.says), std::string::npos) << outcome.Err;
        EXPECT_FALSE(fs::exists(Path("picture.png")));
    }
}

TEST_F(DrawAndReport, TheReportListsTheLevelsAndChecksTheCurve)
{
    // Levels 1 to 3 of the game (none can fail) and the fallback, which is no part of the ladder.
    const fs::path dir = m_Dir / "levels";
    fs::create_directories(dir);
    for (const char* id : {"1", "2", "3", "1001"}) {
        fs::copy_file(fs::path(ANT_RESOURCES_DIR) / "Configs" / "Ant" / (std::string(id) + ".json"),
                      dir / (std::string(id) + ".json"));
    }
    const Outcome report = Invoke(RunReport, {dir.string(), "--runs", "20"});
    // A block of ten without a clearly harder level fails that check.
    EXPECT_EQ(report.Code, 1) << report.Err;
    // The table's columns are padded, so the spaces before the line ends belong to the expected
    // text. Each line is searched for by itself; their order is not checked.
    for (const std::string& line : {
             std::string("1     5x5     1       5     2       0.00     1.00     1.00     \n"),
             std::string("3     4x5     2       4     2       0.00     1.00     1.00     \n"),
             std::string("1001  6x6"),
             std::string("PASS every level validates\n"),
             std::string("PASS the greedy bot wins every level within 50 runs\n"),
             std::string("FAIL each block holds one level clearly harder than the others: 1-10:none\n"),
         }) {
        EXPECT_NE(report.Out.find(line), std::string::npos) << line << "\n" << report.Out;
    }

    // A broken level is named, and fails the first check.
    WriteText("levels/4.json", R"({"levelId":4,"pixelRows":0})");
    // Text stands before, between and after the markers, so the checks can tell that the middle
    // alone is replaced.
    const std::string readme = WriteText("README.md", "# Levels\n<!-- antdesign report -->\nold table\n"
                                                      "<!-- /antdesign report -->\nthe rest\n");
    const Outcome written = Invoke(RunReport, {dir.string(), "--runs", "20", "--readme", readme});
    // A failing check gives exit code 1 but does not keep the readme from being written.
    EXPECT_EQ(written.Code, 1);
    const std::string text = ReadText(readme);
    EXPECT_EQ(text.find("old table"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("# Levels\n<!-- antdesign report -->\n| level | size |")) << text;
    EXPECT_NE(text.find("| 4 | invalid: "), std::string::npos) << text;
    // The readme has its own form for a check: a list item, with the offending level in brackets.
    EXPECT_NE(text.find("- FAIL: every level validates (4)\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("<!-- /antdesign report -->\nthe rest\n")) << text;
    // Without its markers the file is left alone.
    const std::string other = WriteText("OTHER.md", "nothing to replace\n");
    // Level 4 is still broken, and a failed check alone would give 1; the 2 therefore comes from
    // the file without markers.
    EXPECT_EQ(Invoke(RunReport, {dir.string(), "--runs", "20", "--readme", other}).Code, 2);
    EXPECT_EQ(ReadText(other), "nothing to replace\n");
}

} // namespace

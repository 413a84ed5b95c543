/*
 * Measures every numbered level file of a folder with two bots and judges the difficulty curve of
 * the ladder, the levels below 1000. Files are taken in number order, each becoming one table row;
 * a mask of mechanics already seen travels from row to row, so the order decides which level
 * counts as introducing a mechanic. The curve checks then run on a copy of the ladder rows, and
 * the marks for hard levels are copied back to the full table. Printing has to wait for that step,
 * because both table formats show the marks. The outcome of the checks, not of single rows, sets
 * the exit code.
 */
#include "apps/antdesign/CmdReport.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"
#include "apps/antdesign/ProgressBar.h"

#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/MechanicIntroScan.h"
#include "ant_logic/simulation/LevelSimulator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Usage =
    "usage: antdesign report DIR [--runs N] [--threads N] [--markdown] [--readme FILE]\n"
    "Reports on every level file N.json of DIR (the ladder: the levels below 1000, in their order; then\n"
    "the others): its size, colours, boxes, columns, mechanics (those whose intro pop-up opens there first\n"
    "marked *), the random bot's failure and win rates (--runs runs, 300 by default, of 20 taps) and the\n"
    "greedy bot's win rate (50 runs with as many taps as the level has boxes). Then it checks the\n"
    "ladder's curve, each check PASS or FAIL:\n"
    "  every level validates; the greedy bot wins every level; the random bot's failure rate, averaged\n"
    "  over each block of ten levels (1-10, 11-20, ...), is no lower than the block before; each block\n"
    "  holds one level clearly harder than the others (its rate at least 0.05 above the block's next);\n"
    "  from level 8 on, every block holds a level with a rate above 0.\n"
    "--markdown prints the table as Markdown; --readme FILE writes it into FILE between the lines\n"
    "\"<!-- antdesign report -->\" and \"<!-- /antdesign report -->\". Exit 1 when a check fails.\n";

constexpr OptionSpec Options[] = {{"runs"}, {"threads"}, {"markdown", false}, {"readme"}};

constexpr int MaxRuns = 100000;
// Used both for the greedy batch in MeasureLevel and in the wording of its check, so the two stay
// in step. The usage text repeats the number by hand.
constexpr int GreedyRuns = 50;
// How far the hardest level's failure rate must lie above the next one in its block, as a share of
// runs and not as a percentage.
constexpr float HardMargin = 0.05f;
// Levels below this number may have a failure rate of 0 without failing a check.
constexpr int FirstFailingLevel = 8;
// The slash in the end marker keeps either marker from being found inside the other, which the
// plain text search in WriteIntoReadme relies on.
constexpr std::string_view BeginMarker = "<!-- antdesign report -->";
constexpr std::string_view EndMarker = "<!-- /antdesign report -->";

// Gives the wording for the mechanics column. The switch has no default case, so a compiler that
// warns about unhandled enumerators can point out a kind added later; until it is named here it
// shows as "?".
std::string_view MechanicName(MechanicIntroKind kind)
{
    switch (kind) {
    case MechanicIntroKind::QuestionBox: return "question box";
    case MechanicIntroKind::ConnectBox: return "connected boxes";
    case MechanicIntroKind::LockAndKey: return "keys and locks";
    case MechanicIntroKind::Ice: return "ice";
    case MechanicIntroKind::HiddenPixel: return "hidden cells";
    case MechanicIntroKind::WoodAndHammer: return "wood and hammers";
    case MechanicIntroKind::BigBlock: return "big blocks";
    case MechanicIntroKind::Pipe: return "pipes";
    case MechanicIntroKind::Cave: return "caves";
    case MechanicIntroKind::FrozenBox: return "frozen boxes";
    case MechanicIntroKind::SwitchBox: return "switch boxes";
    case MechanicIntroKind::SwapBox: return "swap boxes";
    case MechanicIntroKind::Clamp: return "clamps";
    case MechanicIntroKind::CursedBox: return "cursed boxes";
    }
    return "?";
}

// One line of the table. When invalid is set the measures below it stay at zero and mean nothing,
// so readers of a row must test invalid first.
struct Row {
    int id = 0;
    std::string file;
    // Presence marks the row as invalid, not the text: the reason may be an empty string.
    std::optional<std::string> invalid;
    int rows = 0;
    int cols = 0;
    int colours = 0;
    int boxes = 0;
    int columns = 0;
    std::string mechanics;
    float failure = 0;
    float randomWin = 0;
    float greedyWin = 0;
    // Set by CurveChecks on the ladder copy and carried over by CheckLadder; it stays false for
    // levels from 1000 on.
    bool hard = false;
};

// Rounds for display only. The checks compare the full values, so two rates that both print as
// 0.30 may still differ.
std::string Rate(float value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << value;
    return text.str();
}

// The level files of the folder by number: the ladder first (below 1000), then the others.
std::vector<std::pair<int, fs::path>> LevelFilesOf(const fs::path& dir)
{
    std::vector<std::pair<int, fs::path>> files;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing. A file counts only when its whole stem is a number from 0 up, so names such as
    // notes.json are passed over.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::optional<int> id = ParseInt(entry.path().stem().string(), 0, INT_MAX);
        if (entry.path().extension() == ".json" && id && entry.is_regular_file(ec)) {
            files.emplace_back(*id, entry.path());
        }
    }
    // Pairs compare by number first, so level 2 comes before level 10 and everything below 1000
    // before the rest.
    std::sort(files.begin(), files.end());
    return files;
}

// One verdict on the curve. It starts as a pass and is only ever turned to a fail. Each item added
// to detail begins with a space; PrintText's caller prints that as it is, while Markdown cuts off
// the first character.
struct Check {
    explicit Check(std::string text) : what(std::move(text)) {}
    std::string what;
    bool pass = true;
    std::string detail;
};

// Runs the five checks in a fixed order and marks the hard level of each block, which is why the
// rows are not const. Rows that failed to load or validate count against the first check alone and
// are left out of the block statistics.
std::vector<Check> CurveChecks(std::vector<Row>& ladder)
{
    std::vector<Check> checks;
    Check valid{"every level validates"};
    Check won{"the greedy bot wins every level within " + std::to_string(GreedyRuns) + " runs"};
    for (const Row& row : ladder) {
        if (row.invalid) {
            valid.pass = false;
            valid.detail += " " + std::to_string(row.id);
        } else if (row.greedyWin <= 0) {
            won.pass = false;
            won.detail += " " + std::to_string(row.id);
        }
    }
    checks.push_back(valid);
    checks.push_back(won);

    std::map<int, std::vector<Row*>> blocks;
    for (Row& row : ladder) {
        if (!row.invalid) {
            // Taking 1 off first puts levels 1 to 10 into block 0 and 11 to 20 into block 1. A
            // level 0 also lands in block 0, since -1 / 10 is 0 in integer division.
            blocks[(row.id - 1) / 10].push_back(&row);
        }
    }
    Check rising{"the random bot's failure rate averaged per block of ten does not fall"};
    Check hard{"each block holds one level clearly harder than the others"};
    Check failing{"from level " + std::to_string(FirstFailingLevel) + " on every block holds a level that can fail"};
    // Empty until the first block is done. Blocks without a valid level are not in the map, so a
    // block is compared with the nearest earlier one that has levels.
    std::optional<float> previous;
    for (const auto& [block, rows] : blocks) {
        const std::string name = std::to_string(block * 10 + 1) + "-" + std::to_string(block * 10 + 10);
        float sum = 0;
        for (const Row* row : rows) {
            sum += row->failure;
        }
        const float mean = sum / static_cast<float>(rows.size());
        rising.detail += " " + name + ":" + Rate(mean);
        // The small allowance keeps float rounding from turning equal means into a fall. Each
        // block is held against the one just before it, not against the highest so far: means of
        // 0.10, 0.20, 0.15 and 0.18 fail once, at 0.15.
        if (previous && mean + 1e-6f < *previous) {
            rising.pass = false;
        }
        previous = mean;

        // Only the list of pointers is copied, so the block keeps its order while a mark set
        // through the sorted list reaches the ladder row itself.
        std::vector<Row*> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Row* a, const Row* b) { return a->failure > b->failure; });
        // A block with a single level passes without comparison. Rates of 0.40, 0.30 and 0.10 pass
        // because 0.40 is at least 0.35; with 0.32 and 0.30 on top the block has no clear hard
        // level and the check fails.
        const bool clear = sorted.size() < 2 || sorted[0]->failure >= sorted[1]->failure + HardMargin;
        if (clear) {
            sorted[0]->hard = true;
        }
        hard.detail += " " + name + ":" + (clear ? std::to_string(sorted[0]->id) : std::string("none"));
        hard.pass = hard.pass && clear;

        // Only levels from FirstFailingLevel on count here. A first block holding just levels 1 to
        // 7 is not judged, and in a full one a failure on level 5 does not help if levels 8 to 10
        // have a rate of 0.
        const bool reaches =
            std::any_of(rows.begin(), rows.end(), [](const Row* r) { return r->id >= FirstFailingLevel; });
        const bool fails = std::any_of(rows.begin(), rows.end(),
                                       [](const Row* r) { return r->id >= FirstFailingLevel && r->failure > 0; });
        if (reaches && !fails) {
            failing.pass = false;
            failing.detail += " " + name;
        }
    }
    checks.push_back(rising);
    checks.push_back(hard);
    checks.push_back(failing);
    return checks;
}

void PrintText(std::ostream& out, const std::vector<Row>& rows)
{
    out << std::left << std::setw(6) << "level" << std::setw(8) << "size" << std::setw(8) << "colours" << std::setw(6)
        << "boxes" << std::setw(8) << "columns" << std::setw(9) << "fail" << std::setw(9) << "win(20)" << std::setw(9)
        << "greedy"
        << "mechanics\n";
    // The left alignment set in the header stays in force on the stream, but each width applies to
    // the next item only and so is given again for every cell.
    for (const Row& row : rows) {
        out << std::setw(6) << row.id;
        if (row.invalid) {
            out << "FAIL " << *row.invalid << "\n";
            continue;
        }
        // Size, and below it the rate with its mark, are joined into one string first; written
        // piece by piece, only the first piece would be padded.
        out << std::setw(8) << (std::to_string(row.rows) + "x" + std::to_string(row.cols)) << std::setw(8)
            << row.colours << std::setw(6) << row.boxes << std::setw(8) << row.columns << std::setw(9)
            << (Rate(row.failure) + (row.hard ? " H" : "")) << std::setw(9) << Rate(row.randomWin) << std::setw(9)
            << Rate(row.greedyWin) << row.mechanics << "\n";
    }
}

std::string Markdown(const std::vector<Row>& rows, const std::vector<Check>& checks)
{
    std::ostringstream out;
    out << "| level | size | colours | boxes | columns | random fails | random wins in 20 taps | greedy wins | "
           "mechanics (* new) |\n";
    out << "| ---: | :---: | ---: | ---: | ---: | ---: | ---: | ---: | --- |\n";
    for (const Row& row : rows) {
        if (row.invalid) {
            // The row must keep nine cells on a single line to stay inside the table: number,
            // reason and seven empty ones.
            out << "| " << row.id << " | invalid: " << LevelFiles::OneLine(*row.invalid) << " | | | | | | | |\n";
            continue;
        }
        out << "| " << row.id << " | " << row.rows << "×" << row.cols << " | " << row.colours << " | " << row.boxes
            << " | " << row.columns << " | " << (row.hard ? "**" + Rate(row.failure) + "**" : Rate(row.failure))
            << " | " << Rate(row.randomWin) << " | " << Rate(row.greedyWin) << " | " << row.mechanics << " |\n";
    }
    out << "\n";
    for (const Check& check : checks) {
        // Cuts off the space that every detail text starts with, so the brackets close tightly
        // around it.
        out << "- " << (check.pass ? "PASS" : "FAIL") << ": " << check.what
            << (check.detail.empty() ? "" : " (" + check.detail.substr(1) + ")") << "\n";
    }
    return out.str();
}

// The row of one level file: why it is invalid, or its measures and mechanics. seen holds the
// mechanics the ladder has shown so far (only ladder levels mark them, and mark them new).
Row MeasureLevel(int id, const fs::path& path, int runs, int threads, std::int32_t& seen)
{
    Row row;
    row.id = id;
    row.file = path.string();
    std::string error;
    // Takes whatever loading writes, so messages do not break into the progress bar. The stream is
    // not read; the reason arrives through error and ends up in the row.
    std::ostringstream quiet;
    CommandIo silent{quiet, quiet, nullptr};
    const std::optional<AntLevelConfig> level = LevelFiles::Load(path.string(), silent, error);
    if (!level) {
        row.invalid = error;
        return row;
    }
    // The lines further down use level->boxes without a test, so they must run only for a level
    // the validator has accepted.
    if (const LevelValidationResult verdict = LevelValidator::Validate(*level); !verdict.Ok) {
        row.invalid = verdict.Reason.value_or("");
        return row;
    }
    row.rows = level->pixelRows;
    row.cols = level->pixelCols;
    std::set<int> colours;
    for (const auto& box : *level->boxes) {
        if (box) {
            colours.insert(box->color);
        }
    }
    row.colours = static_cast<int>(colours.size());
    // Counts the boxes present, not the slots of the list. The number is also the greedy bot's tap
    // budget below.
    row.boxes = static_cast<int>(
        std::count_if(level->boxes->begin(), level->boxes->end(), [](const auto& box) { return box.has_value(); }));
    row.columns = level->boxColumns;
    for (const MechanicIntroKind kind : MechanicIntroScan::Scan(*level)) {
        // Has to be asked before the kind is marked as seen. If ice appears in levels 12 and 15,
        // level 12 shows "ice*" and level 15 plain "ice". Levels from 1000 on neither get the star
        // nor use it up.
        const bool first = id < 1000 && !MechanicIntroScan::HasSeen(seen, kind);
        if (id < 1000) {
            seen = MechanicIntroScan::MarkSeen(seen, kind);
        }
        row.mechanics += (row.mechanics.empty() ? "" : ", ") + std::string(MechanicName(kind)) + (first ? "*" : "");
    }
    // The master seed is the same for every level and every call, so differences between rows do
    // not come from different seeds.
    const auto random = LevelSimulator::RunBatch(*level, LevelSimulator::DefaultMasterSeed, runs,
                                                 LevelSimulator::DefaultN, {SimPolicy::Random}, {}, threads);
    // The fourth argument is the tap budget: as many taps as there are boxes here, instead of the
    // fixed number the random bot gets.
    const auto greedy = LevelSimulator::RunBatch(*level, LevelSimulator::DefaultMasterSeed, GreedyRuns, row.boxes,
                                                 {SimPolicy::Greedy}, {}, threads);
    row.failure = random.at(SimPolicy::Random).FailureRate;
    row.randomWin = random.at(SimPolicy::Random).WinWithinNRate;
    row.greedyWin = greedy.at(SimPolicy::Greedy).WinWithinNRate;
    return row;
}

// The curve checks over the ladder's rows; the hard marks they find go back onto the full table.
std::vector<Check> CheckLadder(std::vector<Row>& rows)
{
    std::vector<Row> ladder;
    for (const Row& row : rows) {
        if (row.id < 1000) {
            ladder.push_back(row);
        }
    }
    std::vector<Check> checks = CurveChecks(ladder);
    for (Row& row : rows) {
        // Matches rows by level number; rows outside the ladder find no partner and keep their
        // mark unset.
        const auto it = std::find_if(ladder.begin(), ladder.end(), [&](const Row& r) { return r.id == row.id; });
        if (it != ladder.end()) {
            row.hard = it->hard;
        }
    }
    return checks;
}

// Writes the Markdown table into the file between the report's marker lines; false (with a message)
// when the file cannot be read or written or lacks the markers.
bool WriteIntoReadme(const std::string& readme, const std::string& markdown, CommandIo& io)
{
    std::string error;
    const std::optional<std::string> text = InputFile::ReadAll(readme, LevelFiles::MaxFileBytes, "", io, error);
    if (!text) {
        io.Err << "antdesign: " << error << "\n";
        return false;
    }
    const std::size_t begin = text->find(BeginMarker);
    const std::size_t end = text->find(EndMarker);
    // Refuses to write unless both markers are there in the right order, which leaves the file as
    // it was.
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        io.Err << "antdesign: " << readme << ": no \"" << BeginMarker << "\" ... \"" << EndMarker
               << "\" lines to write the report between\n";
        return false;
    }
    const std::size_t from = begin + BeginMarker.size();
    // Both markers are kept, so the next run can replace the table again. The Markdown text ends
    // with a line break, which puts the end marker on its own line.
    const std::string updated = text->substr(0, from) + "\n" + markdown + text->substr(end);
    if (!LevelFiles::WriteFile(readme, updated, error)) {
        io.Err << "antdesign: " << error << "\n";
        return false;
    }
    return true;
}

} // namespace

int RunReport(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, Options, Usage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto dir = OnePositional(*parsed, "report", "level folder DIR", Usage, io);
    if (!dir) {
        return ExitCode::BadInput;
    }
    int runs = LevelSimulator::DefaultRunCount;
    // The option accepts only 1 and up, so 0 stands for a thread count that was not given and goes
    // to RunBatch as it is.
    int threads = 0;
    if (!ReadIntOption(*parsed, "runs", 1, MaxRuns, runs, io) ||
        !ReadIntOption(*parsed, "threads", 1, 1024, threads, io)) {
        return ExitCode::BadInput;
    }
    std::error_code ec;
    // Checked here because LevelFilesOf swallows errors: a mistyped path would give no rows, and
    // checks over no rows pass.
    if (!fs::is_directory(*dir, ec)) {
        io.Err << "antdesign: " << *dir << ": not a folder\n";
        return ExitCode::BadInput;
    }

    std::vector<Row> rows;
    // Starts empty and is updated by MeasureLevel, so the levels have to be measured in the order
    // of the sorted list.
    std::int32_t seen = 0;
    ProgressBar bar(io.Err);
    const auto files = LevelFilesOf(*dir);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [id, path] = files[i];
        if (bar.Enabled()) {
            bar.Show("level " + std::to_string(id), static_cast<std::int32_t>(i),
                     static_cast<std::int32_t>(files.size()));
        }
        rows.push_back(MeasureLevel(id, path, runs, threads, seen));
    }
    bar.Finish();

    // Must come before any output, since this call sets the hard marks that both table formats
    // show.
    const std::vector<Check> checks = CheckLadder(rows);
    const bool pass = std::all_of(checks.begin(), checks.end(), [](const Check& c) { return c.pass; });
    const std::string markdown = Markdown(rows, checks);
    // Done before printing, so a file that cannot be updated ends the command without a table.
    // When it succeeds the report is still printed as usual.
    if (const auto readme = parsed->Value("readme"); readme && !WriteIntoReadme(*readme, markdown, io)) {
        return ExitCode::BadInput;
    }
    if (parsed->Has("markdown")) {
        io.Out << markdown;
    } else {
        PrintText(io.Out, rows);
        io.Out << "\n";
        for (const Check& check : checks) {
            io.Out << (check.pass ? "PASS " : "FAIL ") << check.what << (check.detail.empty() ? "" : ":")
                   << check.detail << "\n";
        }
    }
    return pass ? ExitCode::Ok : ExitCode::Failed;
}

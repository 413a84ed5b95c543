/*
 * Implements the two commands that change a level: expand, which adds a ring around the picture,
 * and edit, which applies one named operation. Both load the level into memory, change it there
 * and write it only once nothing has refused. RunEdit finds the operation in two tables, its own
 * and the one for mechanics, checks the operands against the entry and calls its Apply. Input that
 * cannot be used ends in BadInput, while a change that is refused ends in Failed.
 */
#include "apps/antdesign/CmdEdit.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/EditOperations.h"
#include "apps/antdesign/LevelFiles.h"

#include "ant_logic/level/BoxArrangementMath.h"
#include "ant_logic/level/BoxMechanicEditMath.h"
#include "ant_logic/level/BoxStructureEditMath.h"
#include "ant_logic/level/LevelExpandMath.h"
#include "ant_logic/level/LevelValidator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

namespace {

constexpr std::string_view ExpandUsage =
    "usage: antdesign expand FILE [--out FILE]\n"
    "Encloses the level's picture in an empty ring one cell wide: the picture grows by two rows and two\n"
    "columns and everything drawn on it moves one row up and one column right. Clamps and caves are not\n"
    "carried over. A picture that would grow beyond 1000 cells per side is refused (exit 1). FILE - reads\n"
    "standard input. Without --out the level is written to standard output.\n";

constexpr OptionSpec OutOnly[] = {{"out"}};

// The level's lists may be absent; an absent list counts as 0.
std::size_t Count(const auto& list) { return list ? list->size() : 0; }

constexpr std::string_view EditUsage =
    "usage: antdesign edit FILE OPERATION [ARGS...] [--out FILE]\n"
    "Edits the level's boxes and columns, keeping lock and hammer positions, the column's pipe and the\n"
    "connected pairs consistent (pairs that cannot stay are dissolved, with a note). Operations:\n"
    "  nudge INDEX DELTA         swap box INDEX with the box DELTA ranks away in its column\n"
    "  move INDEX COL RANK       move box INDEX to rank RANK of column COL\n"
    "  add COL RANK COLOR        add a box of one ant of COLOR at rank RANK of column COL\n"
    "  remove INDEX              remove box INDEX\n"
    "  remove-column COL         remove column COL (its boxes join the column before it)\n"
    "  question INDEX            turn the question mark of box INDEX on or off\n"
    "  connect A B               connect boxes A and B (neighbours, when in one column)\n"
    "  disconnect INDEX          clear the connection of box INDEX and its partner's\n"
    "  pipe-add COL              add a pipe over slot 1 of column COL\n"
    "  pipe-set COL START COUNT  let column COL's pipe cover COUNT slots from slot START\n"
    "  pipe-remove COL           remove column COL's pipe\n"
    "  arrange FILE2             take the boxes of FILE2 when they only stand in other places\n"
    "INDEX is an index into the level's boxes list (or its hammers or locks), RANK a place among one\n"
    "column's boxes (0 = head), a SLOT a place among all of a column's items. A refused edit writes nothing\n"
    "(exit 1). FILE (or FILE2) - reads standard input. Without --out the level is written to standard\n"
    "output. The mechanics of the picture, the columns and the boxes:\n";

std::string Usage() { return std::string(EditUsage) + std::string(MechanicEditUsage); }

// Holds a text every time; the optional type lets an operation return it directly as its refusal.
std::optional<std::string> NoBox(int index) { return "no box at index " + std::to_string(index); }

// Each entry gives the name, the number of operands and the function to apply. A text returned by
// the function is a refusal and none means success, while note carries a remark about an edit that
// went through. The functions index their operands unchecked and rely on RunEdit having compared
// the count.
const std::vector<EditOperation>& Operations()
{
    using Note = std::optional<std::string>;
    // Built on the first call and kept, so the pointer RunEdit takes to an entry stays valid.
    static const std::vector<EditOperation> operations = {
        {"nudge", 2,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note& note) {
             return BoxStructureEditMath::TryNudgeBox(cfg, a[0], a[1], note);
         }},
        {"move", 3,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note& note) {
             return BoxStructureEditMath::TryMoveBox(cfg, a[0], a[1], a[2], note);
         }},
        {"add", 3,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note& note) {
             return BoxStructureEditMath::TryAddBox(cfg, a[0], a[1], a[2], note);
         }},
        {"remove", 1,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note& note) {
             return BoxStructureEditMath::TryRemoveBoxAt(cfg, a[0], note);
         }},
        {"remove-column", 1,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note& note) {
             return BoxStructureEditMath::TryRemoveBoxColumn(cfg, a[0], note);
         }},
        {"question", 1,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note&) -> Note {
             // The false result has no reason of its own, so it is turned into a refusal text
             // here.
             if (!BoxMechanicEditMath::TryToggleQuestionMark(cfg, a[0])) {
                 return NoBox(a[0]);
             }
             return std::nullopt;
         }},
        {"connect", 2,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note&) -> Note {
             BoxMechanicEditMath::ConnectPairPlan plan;
             // Planning comes first and may refuse; the plan it fills is applied only when it did
             // not.
             if (auto refusal = BoxMechanicEditMath::PlanConnectPair(cfg, a[0], a[1], plan)) {
                 return refusal;
             }
             BoxMechanicEditMath::ApplyConnectPair(cfg, a[0], a[1], plan);
             return std::nullopt;
         }},
        {"disconnect", 1,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note& note) -> Note {
             // The lines below index the boxes list directly and count on this check.
             if (!BoxMechanicEditMath::HasBox(cfg, a[0])) {
                 return NoBox(a[0]);
             }
             // A negative ConnectCol marks a box without a connection.
             if ((*cfg.boxes)[static_cast<std::size_t>(a[0])]->ConnectCol < 0) {
                 return "box " + std::to_string(a[0]) + " is not connected";
             }
             const int partner = BoxMechanicEditMath::DisconnectPair(cfg, a[0]);
             // Either way the edit succeeds; the note only tells whether a second box changed with
             // it.
             if (partner < 0) {
                 note = "its partner did not point back and was left as it was";
             } else {
                 note = "its partner, box " + std::to_string(partner) + ", was disconnected too";
             }
             return std::nullopt;
         }},
        {"pipe-add", 1,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note&) {
             return BoxMechanicEditMath::TryAddPipe(cfg, a[0]);
         }},
        {"pipe-set", 3,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note&) {
             return BoxMechanicEditMath::TrySetPipeParams(cfg, a[0], a[1], a[2]);
         }},
        {"pipe-remove", 1,
         [](AntLevelConfig& cfg, const std::vector<int>& a, Note&) -> Note {
             if (!BoxMechanicEditMath::TryRemovePipe(cfg, a[0])) {
                 return "column " + std::to_string(a[0]) + " has no pipe";
             }
             return std::nullopt;
         }},
    };
    return operations;
}

// arrange FILE2: the other file's boxes replace this level's when only their places differ.
int RunArrange(AntLevelConfig& level, const std::string& otherPath, const std::optional<std::string>& out,
               CommandIo& io)
{
    std::string error;
    const std::optional<AntLevelConfig> other = LevelFiles::Load(otherPath, io, error);
    if (!other) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }
    // A file that cannot be loaded was BadInput above, but a readable one whose boxes do not fit
    // is a refused edit and gives Failed.
    if (const auto refusal = BoxArrangementMath::ValidateReplacement(&level, other->boxes)) {
        io.Err << "antdesign: edit refused: " << LevelFiles::OneLine(*refusal) << "\n";
        return ExitCode::Failed;
    }
    // Only the boxes are taken over; the rest of the level stays that of the first file.
    level.boxes = other->boxes;
    return LevelFiles::Write(level, out, "arrange " + otherPath, io);
}

} // namespace

int RunExpand(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, OutOnly, ExpandUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto path = OnePositional(*parsed, "expand", "level FILE", ExpandUsage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    std::string error;
    const std::optional<AntLevelConfig> level = LevelFiles::Load(*path, io, error);
    if (!level) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }
    // Every command refuses a picture beyond the limit, so the tool must not write one.
    if (const auto tooLarge =
            LevelFiles::PictureTooLarge(std::int64_t{level->pixelRows} + 2, std::int64_t{level->pixelCols} + 2)) {
        // The grown size is computed in 64 bits, so adding 2 cannot overflow even for the largest
        // row or column count.
        io.Err << "antdesign: expand refused: the " << *tooLarge << "\n";
        return ExitCode::Failed;
    }
    AntLevelConfig expanded = LevelExpandMath::ExpandRing(*level);
    // Set explicitly so that the expanded level holds the same unknown keys as its source.
    expanded.UnknownKeys = level->UnknownKeys;
    const auto out = parsed->Value("out");
    // The stream depends on out, because without --out the level itself goes to standard output
    // and the notes must not mix with it.
    std::ostream& report = LevelFiles::ReportStream(out, io);
    if (const std::size_t clamps = Count(level->clamps); clamps > 0) {
        report << "note: dropped " << clamps << " clamp(s)\n";
    }
    if (const std::size_t caves = Count(level->caves); caves > 0) {
        report << "note: dropped " << caves << " cave(s)\n";
    }
    // Reports the size after growth, rows first: a picture of 10 rows and 12 columns is reported
    // as 12×14.
    return LevelFiles::Write(
        expanded, out, "picture " + std::to_string(expanded.pixelRows) + "×" + std::to_string(expanded.pixelCols), io);
}

int RunEdit(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    // Kept in a local, because the calls below take the usage as a view of it.
    const std::string usage = Usage();
    const auto parsed = ParseCommandArgs(args, OutOnly, usage, io, exit);
    if (!parsed) {
        return exit;
    }
    const std::vector<std::string>& words = parsed->Positionals();
    // Must come before words[0] and words[1] are read and before the operands are cut off at the
    // third word.
    if (words.size() < 2) {
        io.Err << "antdesign: edit needs a level FILE and an OPERATION\n" << usage;
        return ExitCode::BadInput;
    }
    const std::string& path = words[0];
    const std::string& name = words[1];
    const std::vector<std::string> operands(words.begin() + 2, words.end());
    const auto out = parsed->Value("out");

    // Stays null when no table has the name. The search does not stop at a match, so a name
    // present twice would resolve to the later entry.
    const EditOperation* op = nullptr;
    for (const auto* table : {&Operations(), &MechanicEditOperations()}) {
        for (const EditOperation& candidate : *table) {
            if (candidate.Name == name) {
                op = &candidate;
            }
        }
    }
    // arrange is in neither table because its operand is a file and not a number. Past this check
    // a null op means arrange.
    if (op == nullptr && name != "arrange") {
        io.Err << "antdesign: unknown edit operation '" << name << "'\n" << usage;
        return ExitCode::BadInput;
    }
    const std::size_t arity = op == nullptr ? 1 : op->Arity;
    const std::size_t repeat = op == nullptr ? 0 : op->Repeat;
    // With a repeat, the operands beyond arity must come in full groups: arity 2 and repeat 3
    // accept 2, 5 or 8 operands, but not 4. The size test comes first because the subtraction is
    // unsigned and would wrap.
    const bool fits =
        repeat == 0 ? operands.size() == arity : operands.size() >= arity && (operands.size() - arity) % repeat == 0;
    if (!fits) {
        io.Err << "antdesign: edit " << name << " takes " << arity << " argument(s)"
               << (repeat == 0 ? std::string() : " and more in groups of " + std::to_string(repeat)) << ", not "
               << operands.size() << "\n"
               << usage;
        return ExitCode::BadInput;
    }
    std::vector<int> numbers;
    // Done before the level is loaded, so a mistyped number is reported without reading the file.
    // "nudge 4 -1" gives {4, -1}, since only "--" starts an option. Any int passes here; whether
    // it names a real box or column is for the operation to decide.
    if (op != nullptr) {
        for (const std::string& operand : operands) {
            const auto value = ParseInt(operand, INT_MIN, INT_MAX);
            if (!value) {
                io.Err << "antdesign: edit " << name << ": '" << operand << "' is not an integer\n";
                return ExitCode::BadInput;
            }
            numbers.push_back(*value);
        }
    }

    std::string error;
    std::optional<AntLevelConfig> level = LevelFiles::Load(path, io, error);
    if (!level) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }
    if (op == nullptr) {
        // operands[0] exists, as the count check above required exactly one for arrange.
        return RunArrange(*level, operands[0], out, io);
    }

    std::optional<std::string> note;
    // Apply changes the level in place. A refusal returns before the write, so a partly changed
    // level never leaves memory.
    if (const auto refusal = op->Apply(*level, numbers, note)) {
        io.Err << "antdesign: edit refused: " << LevelFiles::OneLine(*refusal) << "\n";
        return ExitCode::Failed;
    }
    // For entries that ask for it, the edited level as a whole must pass the validator, even
    // though the operation itself raised no objection.
    if (op->MustValidate) {
        if (const LevelValidationResult verdict = LevelValidator::Validate(*level); !verdict.Ok) {
            io.Err << "antdesign: edit refused: the level would not validate: "
                   << LevelFiles::OneLine(verdict.Reason.value_or("")) << "\n";
            return ExitCode::Failed;
        }
    }
    // Printed only now, so that a refused edit does not also announce a remark.
    if (note) {
        LevelFiles::ReportStream(out, io) << "note: " << LevelFiles::OneLine(*note) << "\n";
    }
    // Rebuilds the operation as typed, such as "move 3 1 0", to describe the edit to Write.
    std::string what = name;
    for (const std::string& operand : operands) {
        what += " " + operand;
    }
    return LevelFiles::Write(*level, out, what, io);
}

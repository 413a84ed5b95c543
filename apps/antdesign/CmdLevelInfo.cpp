/*
 * Backs two subcommands: one checks level files and describes what is in them, the other lists the
 * run seeds that a batch would use. Both parse their arguments first and, when the parser yields
 * nothing, return the exit code it set. The check takes the named files one after another; a file
 * that cannot be loaded is noted and the loop goes on, and two flags gathered on the way settle
 * the exit code at the end. Results go to io.Out and complaints to io.Err, so JSON output is not
 * mixed with messages.
 */
#include "apps/antdesign/CmdLevelInfo.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"

#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/MechanicIntroScan.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/SimulationGuard.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <map>

namespace {

constexpr std::string_view ValidateUsage =
    "usage: antdesign validate FILE... [--json]\n"
    "Checks each level as the game does before it plays one. Per file: OK, or FAIL and the first problem;\n"
    "then the reason the simulator guard gives for it (none for a plain box level the tuner accepts), the\n"
    "ants of its boxes per colour and its mechanic intro mask (one bit per mechanic it introduces).\n"
    "--json prints one object {\"Levels\": [...]} with the fields Ok, Reason, MechanicReason, AntsByColor\n"
    "and IntroMask per file. FILE - reads standard input. Exit 1 when a level fails, 2 when a file cannot\n"
    "be read.\n";

// The false marks an option that takes no value; where it is left out, as in SeedsOptions, the
// option takes one.
constexpr OptionSpec ValidateOptions[] = {{"json", false}};

constexpr std::string_view SeedsUsage =
    "usage: antdesign seeds --master M --count N\n"
    "Prints the seeds a batch with master seed M derives for its first N runs, one a line (N from 1 to\n"
    "1000000). The first N of a longer list are the same.\n";

constexpr OptionSpec SeedsOptions[] = {{"master"}, {"count"}};

// The upper bound of --count. SeedsUsage states the same number as plain text, so the two must
// change together.
constexpr int MaxSeedCount = 1000000;

// Adds up antCount per colour, skipping empty slots and returning an empty map when the level has
// no box list. The sums are 64 bits wide so that many large boxes do not overflow an int. Boxes of
// colour 1 with 20 and 10 ants and one of colour 3 with 5 give {1: 30, 3: 5}, in ascending colour
// order.
std::map<int, std::int64_t> AntsByColor(const AntLevelConfig& level)
{
    std::map<int, std::int64_t> ants;
    if (level.boxes) {
        for (const auto& box : *level.boxes) {
            if (box) {
                ants[box->color] += box->antCount;
            }
        }
    }
    return ants;
}

// Folds the scanned mechanics into one mask. It starts from 0 for each level, so the result
// depends on that level alone and not on the files checked before it.
std::int32_t IntroMask(const AntLevelConfig& level)
{
    std::int32_t mask = 0;
    for (const MechanicIntroKind kind : MechanicIntroScan::Scan(level)) {
        mask = MechanicIntroScan::MarkSeen(mask, kind);
    }
    return mask;
}

} // namespace

int RunValidate(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, ValidateOptions, ValidateUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    if (parsed->Positionals().empty()) {
        io.Err << "antdesign: validate needs at least one level FILE\n" << ValidateUsage;
        return ExitCode::BadInput;
    }
    const bool json = parsed->Has("json");
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    bool anyFailed = false;
    bool anyUnreadable = false;
    for (const std::string& path : parsed->Positionals()) {
        std::string error;
        const std::optional<AntLevelConfig> level = LevelFiles::Load(path, io, error);
        if (!level) {
            io.Err << "antdesign: " << error << "\n";
            anyUnreadable = true;
            if (json) {
                // An unreadable file gets an entry with only File and Error, so a reader of the
                // JSON must not expect Ok there.
                levels.push_back({{"File", InputFile::DisplayName(path)}, {"Error", error}});
            }
            continue;
        }
        const LevelValidationResult verdict = LevelValidator::Validate(*level);
        // A level that fails is still measured below, which is why AntsByColor has to cope with a
        // missing box list. The guard's reason is only shown; it does not touch the exit code.
        anyFailed = anyFailed || !verdict.Ok;
        const std::optional<std::string> guard = SimulationGuard::MechanicReason(*level);
        const std::map<int, std::int64_t> ants = AntsByColor(*level);
        const std::int32_t mask = IntroMask(*level);
        if (json) {
            nlohmann::ordered_json entry;
            entry["File"] = InputFile::DisplayName(path);
            entry["Ok"] = verdict.Ok;
            // A default-built json value is null, so Reason and MechanicReason are present in the
            // entry even when there is nothing to say.
            entry["Reason"] = verdict.Reason ? nlohmann::ordered_json(*verdict.Reason) : nlohmann::ordered_json();
            entry["MechanicReason"] = guard ? nlohmann::ordered_json(*guard) : nlohmann::ordered_json();
            nlohmann::ordered_json byColor = nlohmann::ordered_json::object();
            // JSON keys must be strings, but the map is walked by number and ordered_json keeps
            // insertion order, so colour 2 comes before colour 10.
            for (const auto& [color, count] : ants) {
                byColor[std::to_string(color)] = count;
            }
            entry["AntsByColor"] = std::move(byColor);
            entry["IntroMask"] = mask;
            levels.push_back(std::move(entry));
            continue;
        }
        io.Out << InputFile::DisplayName(path) << ": "
               << (verdict.Ok ? std::string("OK") : "FAIL " + LevelFiles::OneLine(verdict.Reason.value_or(""))) << "\n";
        io.Out << "  guard: " << guard.value_or("none") << "\n";
        io.Out << "  ants:";
        for (const auto& [color, count] : ants) {
            io.Out << " " << color << "=" << count;
        }
        io.Out << (ants.empty() ? " none\n" : "\n");
        io.Out << "  intro mask: " << mask << "\n";
    }
    if (json) {
        io.Out << nlohmann::ordered_json{{"Levels", std::move(levels)}}.dump() << "\n";
    }
    // Unreadable input outranks a failed level: one file of each kind gives BadInput, not Failed.
    if (anyUnreadable) {
        return ExitCode::BadInput;
    }
    return anyFailed ? ExitCode::Failed : ExitCode::Ok;
}

int RunSeeds(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, SeedsOptions, SeedsUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    if (!parsed->Positionals().empty()) {
        io.Err << "antdesign: seeds takes only options, not '" << parsed->Positionals()[0] << "'\n" << SeedsUsage;
        return ExitCode::BadInput;
    }
    // Both options are required here, so the zeros below are placeholders and not defaults.
    for (const char* needed : {"master", "count"}) {
        if (!parsed->Has(needed)) {
            io.Err << "antdesign: seeds needs --" << needed << "\n" << SeedsUsage;
            return ExitCode::BadInput;
        }
    }
    int master = 0;
    int count = 0;
    // The master seed may be any int, negative ones included, while a count below 1 is refused.
    // The first bad option ends the check, so only one is reported.
    if (!ReadIntOption(*parsed, "master", INT_MIN, INT_MAX, master, io) ||
        !ReadIntOption(*parsed, "count", 1, MaxSeedCount, count, io)) {
        return ExitCode::BadInput;
    }
    for (const std::int32_t seed : LevelSimulator::DeriveSeeds(master, count)) {
        io.Out << seed << "\n";
    }
    return ExitCode::Ok;
}

/*
 * Runs levels without a display in three ways: one bot run, a batch of bot runs per policy, and a
 * scripted play with taps given by hand. Each command follows the same path: parse the arguments,
 * check every option, load the level, then simulate and print. Because the level is loaded last, a
 * bad option is reported before the file is touched. Loading reports its own failures and sets the
 * exit code that the command returns. Apart from scripted play, a run's result does not affect the
 * exit code.
 */
#include "apps/antdesign/CmdSimulate.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/ProgressBar.h"
#include "apps/antdesign/SimLevels.h"
#include "apps/antdesign/SimReports.h"

#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/ScriptedPlay.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

constexpr std::string_view RunUsage =
    "usage: antdesign run FILE [--seed S] [--clicks N] [--policy random|greedy|sequential] [--no-continue]\n"
    "                          [--force] [--json]\n"
    "Plays the level once headless: the bot taps with the policy (default random) until N taps (default 20)\n"
    "are made, the level settles, and a frozen run goes on with greedy taps unless --no-continue. The seed\n"
    "(default: the first seed of a default batch) seeds the engine and, mixed, the bot. Prints the run's\n"
    "record and its click log; --json prints them as one object. Every mechanic plays as in the game, caves\n"
    "and clamps included (--force is still accepted and changes nothing).\n";

constexpr OptionSpec RunOptions[] = {{"seed"},         {"clicks"},     {"policy"}, {"no-continue", false},
                                     {"force", false}, {"json", false}};

constexpr std::string_view BatchUsage =
    "usage: antdesign batch FILE [--master-seed M] [--runs N] [--clicks N] [--policies P,...] [--threads N]\n"
    "                            [--force] [--json]\n"
    "Plays the level N times (default 300) per policy (default random,greedy,sequential; sequential plays\n"
    "once, its bot draws nothing) on seeds derived from M (default 20260820), each run with a budget of\n"
    "--clicks taps (default 20) and greedy continuation, on --threads processors (default all). Prints per\n"
    "policy RunCount, FailureRate (runs deadlocked within the budget) with its 95 % half width,\n"
    "WinWithinNRate, PostNClearRate and the taps that killed; --json prints every field, the runs\n"
    "included, as one object keyed by policy. Every mechanic plays as in the game, caves and clamps\n"
    "included (--force is still accepted and changes nothing).\n";

constexpr OptionSpec BatchOptions[] = {{"master-seed"}, {"runs"},         {"clicks"},     {"policies"},
                                       {"threads"},     {"force", false}, {"json", false}};

constexpr std::string_view PlayUsage =
    "usage: antdesign play FILE --taps \"tick:col,...\" [--seed S] [--as-scene]\n"
    "Plays the level headless in ticks of 0.05 s and taps column col after tick tick (0: before the first\n"
    "tick), as the game's view would: a tap the engine refuses is reported with its reason and changes\n"
    "nothing. Prints every view command, one a line with the fields its kind fills (boxes named cC.I by the\n"
    "column and index they started at), then the outcome. Play stops once the level is over or, after the\n"
    "last tap, once nothing has moved for a second. --as-scene also refuses, with its reason, what the\n"
    "scene refuses: a tap in the level's first 0.5 s, and one on a column whose head lock is still opening\n"
    "on screen (its keys still flying to it, or it still shrinking away).\n"
    "FILE - reads standard input. Exit 1 when a tap was refused.\n";

constexpr OptionSpec PlayOptions[] = {{"taps"}, {"seed"}, {"as-scene", false}};

constexpr int MaxClicks = 100000;
constexpr int MaxRuns = 1000000;
constexpr int MaxThreads = 1024;
// Tied to the simulator's own tick limit, so a tap later than that is refused while parsing.
constexpr int MaxTapTick = LevelSimulator::MaxSimTicks;

// The first seed derived from the default master seed. The run command without --seed thereby
// starts from the same seed as the first run of a default batch.
std::int32_t DefaultSeed() { return LevelSimulator::DeriveSeeds(LevelSimulator::DefaultMasterSeed, 1)[0]; }

// Replaces the given list with the policies named in --policies, or leaves it as it is when the
// option is absent. "greedy,random,greedy" gives greedy, then random. After a false return the
// list may be half filled and must not be used.
bool ReadPolicies(const CliArgs& args, std::vector<SimPolicy>& policies, CommandIo& io)
{
    const auto text = args.Value("policies");
    if (!text) {
        return true;
    }
    std::string_view rest = *text;
    policies.clear();
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a further comma the position is npos, and substr then takes all that is left. An
        // empty item between or after commas is handed to ParsePolicy like any other.
        const auto policy = SimReports::ParsePolicy(rest.substr(0, comma));
        if (!policy) {
            io.Err << "antdesign: --policies takes random, greedy and sequential separated by commas, not '" << *text
                   << "'\n";
            return false;
        }
        // Drops repeats while keeping the order of first mention, so the output loops do not print
        // the same policy twice.
        if (std::find(policies.begin(), policies.end(), *policy) == policies.end()) {
            policies.push_back(*policy);
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(comma + 1);
    }
}

// Reads "tick:col" pairs into a list sorted by tick; "40:2,0:1" gives column 1 at tick 0, then
// column 2 at tick 40. An empty text is a valid script without taps, while a single malformed item
// voids the whole list. A trailing comma counts as malformed, since the empty item after it has no
// colon.
std::optional<std::vector<ScriptedPlay::Tap>> ParseTaps(std::string_view text)
{
    std::vector<ScriptedPlay::Tap> taps;
    if (text.empty()) {
        return taps;
    }
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        const auto tick = ParseInt(item.substr(0, colon), 0, MaxTapTick);
        // Only negative columns are refused here. The level is not loaded yet, so its number of
        // columns is not known at this point.
        const auto col = ParseInt(item.substr(colon + 1), 0, INT_MAX);
        if (!tick || !col) {
            return std::nullopt;
        }
        taps.push_back(ScriptedPlay::Tap{*tick, *col});
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    // The sort is stable, so taps on the same tick keep the order they were typed in: "5:2,5:0"
    // taps column 2 before column 0.
    std::stable_sort(taps.begin(), taps.end(),
                     [](const ScriptedPlay::Tap& a, const ScriptedPlay::Tap& b) { return a.Tick < b.Tick; });
    return taps;
}

} // namespace

int RunRun(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, RunOptions, RunUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto path = OnePositional(*parsed, "run", "level FILE", RunUsage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    // The default stands unless --seed is given; the same pattern holds for the other numeric
    // options.
    int seed = DefaultSeed();
    int clicks = LevelSimulator::DefaultN;
    if (!ReadIntOption(*parsed, "seed", INT_MIN, INT_MAX, seed, io) ||
        !ReadIntOption(*parsed, "clicks", 0, MaxClicks, clicks, io)) {
        return ExitCode::BadInput;
    }
    SimPolicy policy = SimPolicy::Random;
    if (const auto text = parsed->Value("policy")) {
        const auto named = SimReports::ParsePolicy(*text);
        if (!named) {
            io.Err << "antdesign: --policy must be random, greedy or sequential, not '" << *text << "'\n";
            return ExitCode::BadInput;
        }
        policy = *named;
    }
    const std::optional<AntLevelConfig> level = SimLevels::LoadPlayable(*path, io, exit);
    if (!level) {
        return exit;
    }

    // The flag is negative and the parameter positive: without --no-continue the run is allowed to
    // go on.
    const SimRunRecord run = LevelSimulator::RunOne(*level, seed, clicks, policy, !parsed->Has("no-continue"));
    if (parsed->Has("json")) {
        nlohmann::ordered_json json;
        json["Seed"] = seed;
        json["Policy"] = ToString(policy);
        json["MaxClicks"] = clicks;
        // Merges the record's fields in after the three above, which therefore come first in the
        // output. A field of the same name in the record would overwrite one of them.
        json.update(SimReports::ToJson(run));
        io.Out << json.dump() << "\n";
    } else {
        io.Out << "Seed " << seed << "\nPolicy " << ToString(policy) << "\nMaxClicks " << clicks << "\n";
        SimReports::PrintRun(io.Out, run);
    }
    return ExitCode::Ok;
}

int RunBatchCommand(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, BatchOptions, BatchUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto path = OnePositional(*parsed, "batch", "level FILE", BatchUsage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    int master = LevelSimulator::DefaultMasterSeed;
    int runs = LevelSimulator::DefaultRunCount;
    int clicks = LevelSimulator::DefaultN;
    // Zero cannot be typed, as the option starts at 1, so it tells RunBatch that no thread count
    // was chosen.
    int threads = 0;
    // A copy of the default list, which ReadPolicies clears if the option is given.
    std::vector<SimPolicy> policies(LevelSimulator::DefaultPolicies.begin(), LevelSimulator::DefaultPolicies.end());
    if (!ReadIntOption(*parsed, "master-seed", INT_MIN, INT_MAX, master, io) ||
        !ReadIntOption(*parsed, "runs", 1, MaxRuns, runs, io) ||
        !ReadIntOption(*parsed, "clicks", 0, MaxClicks, clicks, io) ||
        !ReadIntOption(*parsed, "threads", 1, MaxThreads, threads, io) || !ReadPolicies(*parsed, policies, io)) {
        return ExitCode::BadInput;
    }
    const std::optional<AntLevelConfig> level = SimLevels::LoadPlayable(*path, io, exit);
    if (!level) {
        return exit;
    }

    ProgressBar bar(io.Err);
    // Stays empty when the bar is off. Otherwise the callback holds a reference to bar, which must
    // therefore outlive the batch call.
    LevelSimulator::BatchProgress progress;
    if (bar.Enabled()) {
        progress = [&bar](SimPolicy policy, std::int32_t done, std::int32_t total) {
            bar.Show(ToString(policy), done, total);
        };
    }
    const auto results = LevelSimulator::RunBatch(*level, master, runs, clicks, policies, progress, threads);
    // Ends the bar before any result is printed.
    bar.Finish();

    if (parsed->Has("json")) {
        nlohmann::ordered_json json;
        // Walks the requested list and not the results, so the output follows the order given on
        // the command line. at() throws if a policy has no result, so RunBatch must return one for
        // each policy asked for.
        for (const SimPolicy policy : policies) {
            json[ToString(policy)] = SimReports::ToJson(results.at(policy));
        }
        io.Out << json.dump() << "\n";
        return ExitCode::Ok;
    }
    io.Out << "MasterSeed " << master << "\nMaxClicks " << clicks << "\n";
    for (const SimPolicy policy : policies) {
        SimReports::PrintBatch(io.Out, policy, results.at(policy));
    }
    return ExitCode::Ok;
}

int RunPlay(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, PlayOptions, PlayUsage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto path = OnePositional(*parsed, "play", "level FILE", PlayUsage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    const auto tapText = parsed->Value("taps");
    // A missing --taps is an error, unlike a script without taps, which ParseTaps accepts.
    if (!tapText) {
        io.Err << "antdesign: play needs --taps \"tick:col,...\"\n" << PlayUsage;
        return ExitCode::BadInput;
    }
    const auto taps = ParseTaps(*tapText);
    if (!taps) {
        io.Err << "antdesign: --taps takes tick:col pairs separated by commas (tick 0 to " << MaxTapTick << "), not '"
               << *tapText << "'\n";
        return ExitCode::BadInput;
    }
    int seed = DefaultSeed();
    if (!ReadIntOption(*parsed, "seed", INT_MIN, INT_MAX, seed, io)) {
        return ExitCode::BadInput;
    }
    const std::optional<AntLevelConfig> level = SimLevels::LoadPlayable(*path, io, exit);
    if (!level) {
        return exit;
    }

    std::string error;
    // The callback prints each line as it is handed over, so part of the play may already stand on
    // io.Out when Run comes back without a result.
    const std::optional<ScriptedPlay::Result> played = ScriptedPlay::Run(
        *level, seed, *taps, parsed->Has("as-scene"), [&io](const std::string& line) { io.Out << line << "\n"; },
        error);
    if (!played) {
        io.Err << "antdesign: " << *path << ": FAIL " << error << "\n";
        return ExitCode::Failed;
    }
    // Ticks are turned into seconds by the simulator's step; at 0.05 s a tick, tick 240 is shown
    // as 12 s.
    io.Out << "Outcome " << ToString(played->Outcome) << " at tick " << played->Ticks << " ("
           << SimReports::Number(static_cast<float>(played->Ticks) * LevelSimulator::Dt) << "s), " << played->Taps
           << " taps\n";
    // Taps left over after the end are only mentioned and do not change the exit code.
    if (played->Ignored > 0) {
        io.Out << "Ignored " << played->Ignored << " taps after the level ended\n";
    }
    // A single refused tap makes the command fail, whatever the outcome of the level, so a script
    // can tell that its taps did not all take effect.
    if (played->Refused > 0) {
        io.Err << "antdesign: play: " << played->Refused << " of " << taps->size() << " taps were refused\n";
        return ExitCode::Failed;
    }
    return ExitCode::Ok;
}

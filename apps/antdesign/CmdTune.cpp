/*
 * Runs the tune command: it turns the options into a TuneRequest, gets the level's present failure
 * rate, hands both to the difficulty tuner and prints what comes back. RunTune is the entry and
 * works in strict order: usage, option ranges, level, request validation, audit, tuning, printing,
 * and last the optional file. Each stage returns its own exit code when it fails, so the costly
 * runs start only once the cheap checks have passed. One ProgressBar on the error stream serves
 * both the audit and the tuner. With --json, standard output carries nothing but the result
 * object.
 */
#include "apps/antdesign/CmdTune.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"
#include "apps/antdesign/ProgressBar.h"
#include "apps/antdesign/SimLevels.h"
#include "apps/antdesign/SimReports.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/AntLevelJson.h"
#include "ant_logic/simulation/DifficultyTuner.h"

#include <climits>
#include <limits>

namespace {

// The defaults quoted here are plain text, not derived from the code; a changed default in the
// request or in LevelSimulator has to be changed here by hand too.
constexpr std::string_view Usage =
    "usage: antdesign tune FILE --target F [--audited F | --audit-runs N] [--target-clicks N] [--tolerance F]\n"
    "                           [--max-edits N] [--budget-ms N] [--search-seed N] [--pool-depth N]\n"
    "                           [--coarse-runs N] [--candidates N] [--final-runs-cap N] [--master-seed N]\n"
    "                           [--out FILE] [--json]\n"
    "Swaps boxes near the fronts of the columns of a plain box level until the share of random runs that\n"
    "deadlock within --target-clicks taps (default 20) is within --tolerance (default 0.1) of the target\n"
    "F, in at most --max-edits swaps (default 2) and --budget-ms of wall-clock time (default 20000). The\n"
    "level's present rate is --audited F, or is measured first over --audit-runs random runs (default\n"
    "300). The other options are the request's fields: the swap sampler's seed (0), the boxes per column\n"
    "that may move (4), runs per coarse estimate (8), candidates per round (4), most final runs (100) and\n"
    "the master seed of every run (20260820). Prints the result, its edits and notes; --out writes the\n"
    "tuned level as compact JSON when the result has one; --json prints the result as one object. Exit 1\n"
    "when the result is Vetoed (the greedy verification run did not clear the level) or the level is\n"
    "refused. FILE - reads standard input.\n";

// The names must match the strings that ReadRequest and RunTune look up. The entry marked false is
// json, which is only tested for presence; the rest are read for their values.
constexpr OptionSpec Options[] = {{"target"},      {"audited"},     {"audit-runs"}, {"target-clicks"},
                                  {"tolerance"},   {"max-edits"},   {"budget-ms"},  {"search-seed"},
                                  {"pool-depth"},  {"coarse-runs"}, {"candidates"}, {"final-runs-cap"},
                                  {"master-seed"}, {"out"},         {"json", false}};

// Applies to --audit-runs alone, which is not a field of the request and so is checked in RunTune
// rather than in ReadRequest.
constexpr int MaxAuditRuns = 1000000;
// Bounds that keep a request from the command line finite; below them the tuner judges the values
// itself, with its own messages.
constexpr int MaxTargetClicks = 100000;
// Shared by the three run counts and by --max-edits and --candidates, so changing it moves all of
// these limits together.
constexpr int MaxRunCounts = 1000000;

// Reads a float option into out; prints which option is wrong and returns false when the value is not a
// number in [min, max] (above min when minExcluded).
bool ReadFloatOption(const CliArgs& args, std::string_view name, float min, float max, bool minExcluded, float& out,
                     CommandIo& io)
{
    // An option that was not given leaves out untouched, so the default already in the request
    // stands and the call counts as a success.
    const auto text = args.Value(name);
    if (!text) {
        return true;
    }
    const auto value = SimReports::ParseFloat(*text);
    // The comparisons are written as negated acceptances so that a NaN, which fails every
    // comparison, is refused too. For --target, with the range 0 to 1 inclusive, both 0 and 1
    // pass; for --tolerance minExcluded is set, so 0 is refused while 0.001 passes.
    if (!value || !(minExcluded ? *value > min : *value >= min) || !(*value <= max)) {
        io.Err << "antdesign: --" << name << " must be a number " << (minExcluded ? "above " : "from ")
               << SimReports::Number(min);
        // The largest float stands for no upper limit, so the message then names only the lower
        // bound, as for --tolerance.
        if (max < std::numeric_limits<float>::max()) {
            io.Err << (minExcluded ? " up to " : " to ") << SimReports::Number(max);
        }
        io.Err << ", not '" << *text << "'\n";
        return false;
    }
    out = *value;
    return true;
}

// The request's fields from the options, each checked here by its option's name so that the tuner's own
// checks are only a backstop.
bool ReadRequest(const CliArgs& args, TuneRequest& req, CommandIo& io)
{
    // Passed as the maximum of --tolerance; it admits any finite value above zero but refuses
    // infinity.
    constexpr float Huge = std::numeric_limits<float>::max();
    // The chain stops at the first bad option, so the user sees one message. Fields read before it
    // have already been overwritten, so the request must not be used after a false return.
    if (!(ReadFloatOption(args, "target", 0.0f, 1.0f, false, req.TargetFailureRate, io) &&
          ReadFloatOption(args, "audited", 0.0f, 1.0f, false, req.AuditedFailureRate, io) &&
          ReadFloatOption(args, "tolerance", 0.0f, Huge, true, req.Tolerance, io) &&
          ReadIntOption(args, "target-clicks", 1, MaxTargetClicks, req.TargetClicks, io) &&
          ReadIntOption(args, "max-edits", 0, MaxRunCounts, req.MaxEdits, io) &&
          ReadIntOption(args, "budget-ms", 1, INT_MAX, req.BudgetMs, io) &&
          ReadIntOption(args, "search-seed", INT_MIN, INT_MAX, req.SearchSeed, io) &&
          ReadIntOption(args, "pool-depth", 1, INT_MAX, req.PoolDepth, io) &&
          ReadIntOption(args, "coarse-runs", 1, MaxRunCounts, req.CoarseRunsPerCandidate, io) &&
          ReadIntOption(args, "candidates", 1, MaxRunCounts, req.CandidatesPerRound, io) &&
          ReadIntOption(args, "final-runs-cap", 1, MaxRunCounts, req.FinalRunsCap, io) &&
          ReadIntOption(args, "master-seed", INT_MIN, INT_MAX, req.MasterSeed, io))) {
        return false;
    }
    // This needs both values in their final state, given or default, so it comes after the whole
    // chain. With --final-runs-cap 5 and the default of 8 coarse runs the request is refused,
    // although each number is in its own range; equal counts pass.
    if (req.CoarseRunsPerCandidate > req.FinalRunsCap) {
        // The coarse runs are a prefix of the final runs' seeds.
        io.Err << "antdesign: --coarse-runs (" << req.CoarseRunsPerCandidate << ") must not exceed --final-runs-cap ("
               << req.FinalRunsCap << ")\n";
        return false;
    }
    return true;
}

// Puts the boxes into an otherwise default level, writes that with the level writer and takes the
// boxes member back out, so that the result shows boxes in the same form as a level file does.
nlohmann::ordered_json BoxesJson(const BoxMutator::BoxList& boxes)
{
    AntLevelConfig holder;
    holder.boxes = boxes;
    return nlohmann::ordered_json::parse(AntLevelJson::Write(holder))["boxes"];
}

// The audited failure rate measured over auditRuns random runs, on the bar when it shows.
float MeasureAuditedRate(const AntLevelConfig& level, const TuneRequest& req, int auditRuns, ProgressBar& bar)
{
    // Stays empty when the bar is disabled, so no progress callback is handed over. The lambda
    // holds a reference to the bar, which outlives the batch.
    LevelSimulator::BatchProgress progress;
    if (bar.Enabled()) {
        progress = [&bar](SimPolicy, std::int32_t done, std::int32_t total) { bar.Show("审计", done, total); };
    }
    // The audit uses the request's own master seed and tap limit, so the request must be filled in
    // before this call. Only the random policy is run, which is why the lookup below can count on
    // exactly that key.
    const auto results =
        LevelSimulator::RunBatch(level, req.MasterSeed, auditRuns, req.TargetClicks, {SimPolicy::Random}, progress);
    return results.at(SimPolicy::Random).FailureRate;
}

// The result as one JSON object; AuditRuns is null when the rate was given.
void PrintJson(std::ostream& out, const TuneRequest& req, std::optional<int> auditRuns, const TuneResult& result)
{
    // The ordered variant keeps the keys in the order they are assigned here. A
    // default-constructed value is written as null, so AuditRuns, Boxes and VerificationClickLog
    // are present in the object even when they have no value.
    nlohmann::ordered_json json;
    json["AuditedFailureRate"] = SimReports::JsonNumber(req.AuditedFailureRate);
    json["AuditRuns"] = auditRuns ? nlohmann::ordered_json(*auditRuns) : nlohmann::ordered_json();
    json["Outcome"] = ToString(result.Outcome);
    json["Boxes"] = result.Boxes ? BoxesJson(*result.Boxes) : nlohmann::ordered_json();
    json["FinalW"] = SimReports::JsonNumber(result.FinalW);
    json["FinalRuns"] = result.FinalRuns;
    json["FromCoarseOnly"] = result.FromCoarseOnly;
    json["Edits"] = result.Edits;
    json["Notes"] = result.Notes;
    json["RunsUsed"] = result.RunsUsed;
    json["VerificationClickLog"] =
        result.VerificationClickLog ? SimReports::ToJson(*result.VerificationClickLog) : nlohmann::ordered_json();
    out << json.dump() << "\n";
}

// The result as lines of "Field value", the edits and the verification taps below theirs.
void PrintText(std::ostream& out, const TuneRequest& req, std::optional<int> auditRuns, const TuneResult& result)
{
    // The line is left open here because the note about measured runs may follow; the newline that
    // ends it is the first character of the Outcome output.
    out << "AuditedFailureRate " << SimReports::Number(req.AuditedFailureRate);
    if (auditRuns) {
        out << " (measured over " << *auditRuns << " random runs)";
    }
    out << "\nOutcome " << ToString(result.Outcome) << "\n"
        << "FinalW " << SimReports::Number(result.FinalW) << "\n"
        << "FinalRuns " << result.FinalRuns << "\n"
        << "FromCoarseOnly " << (result.FromCoarseOnly ? "True" : "False") << "\n"
        << "RunsUsed " << result.RunsUsed << "\n"
        << "Edits " << result.Edits.size() << "\n";
    for (const std::string& edit : result.Edits) {
        out << "  " << edit << "\n";
    }
    out << "Notes " << result.Notes << "\n";
    if (result.VerificationClickLog) {
        out << "VerificationClickLog " << result.VerificationClickLog->size() << " taps\n";
        SimReports::PrintClickLog(out, *result.VerificationClickLog);
    }
}

} // namespace

int RunTune(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, Options, Usage, io, exit);
    if (!parsed) {
        return exit;
    }
    // A missing or surplus FILE ends the command as bad usage, before any option value is looked
    // at.
    const auto path = OnePositional(*parsed, "tune", "level FILE", Usage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    if (!parsed->Has("target")) {
        io.Err << "antdesign: tune needs --target F, the failure rate wanted\n" << Usage;
        return ExitCode::BadInput;
    }
    // Both options settle the same number, one by stating it and the other by measuring it. Giving
    // neither is fine and means measuring with the default number of runs.
    if (parsed->Has("audited") && parsed->Has("audit-runs")) {
        io.Err << "antdesign: give either --audited or --audit-runs, not both\n";
        return ExitCode::BadInput;
    }
    TuneRequest req;
    int auditRuns = LevelSimulator::DefaultRunCount;
    if (!ReadRequest(*parsed, req, io) || !ReadIntOption(*parsed, "audit-runs", 1, MaxAuditRuns, auditRuns, io)) {
        return ExitCode::BadInput;
    }
    const std::optional<AntLevelConfig> level = SimLevels::LoadPlayable(*path, io, exit);
    if (!level) {
        return exit;
    }

    // Refuse a bad request or a guarded level before the audit spends any runs.
    try {
        // When the rate is still to be measured, the request holds its default audited rate at
        // this point; the measured one is filled in afterwards. The two exception types separate
        // the exit codes: a bad argument gives BadInput, while a level that cannot be tuned gives
        // Failed and is named in the message.
        DifficultyTuner::Validate(&*level, &req);
    } catch (const AntLogic::ArgumentError& e) {
        io.Err << "antdesign: tune: " << e.Message() << "\n";
        return ExitCode::BadInput;
    } catch (const AntLogic::InvalidOperationError& e) {
        io.Err << "antdesign: " << InputFile::DisplayName(*path) << ": " << e.Message() << "\n";
        return ExitCode::Failed;
    }

    // Declared before the callback that refers to it is stored in the request, and alive until the
    // function returns, so the reference stays valid throughout the tuning.
    ProgressBar bar(io.Err);
    const bool audit = !parsed->Has("audited");
    if (audit) {
        req.AuditedFailureRate = MeasureAuditedRate(*level, req, auditRuns, bar);
    }
    if (bar.Enabled()) {
        req.Progress = [&bar](const TuneProgress& p) {
            bar.Show(p.Phase, p.RunsUsed, p.PlannedRuns);
            return true;
        };
    }
    const std::optional<TuneResult> result = DifficultyTuner::Tune(*level, req);
    // Ends the bar before any message or result is printed, including the cancelled message on the
    // same error stream.
    bar.Finish();
    if (!result) {
        io.Err << "antdesign: tune was cancelled\n";
        return ExitCode::Failed;
    }

    const bool json = parsed->Has("json");
    // Has a value only when the rate was measured here, which is how both printers tell a measured
    // rate from a given one.
    const std::optional<int> measuredRuns = audit ? std::optional<int>(auditRuns) : std::nullopt;
    if (json) {
        PrintJson(io.Out, req, measuredRuns, *result);
    } else {
        PrintText(io.Out, req, measuredRuns, *result);
    }

    // A tune whose verification run did not clear the level is refused, whatever it would write.
    const int verdict = result->Outcome == TuneOutcome::Vetoed ? ExitCode::Failed : ExitCode::Ok;
    const auto outPath = parsed->Value("out");
    if (!outPath) {
        return verdict;
    }
    // With --json standard output holds the one object alone; the write's report goes to standard error.
    CommandIo reportIo{json ? io.Err : io.Out, io.Err};
    if (!result->Boxes) {
        reportIo.Out << "no tuned boxes (" << ToString(result->Outcome) << "): nothing written to " << *outPath << "\n";
        return verdict;
    }
    // Everything but the boxes is carried over from the loaded level.
    AntLevelConfig tuned = *level;
    tuned.boxes = *result->Boxes;
    const int written = LevelFiles::Write(tuned, outPath, "tuned level", reportIo);
    // A write or validation failure takes precedence over the verdict. A vetoed result that has
    // boxes is still written, and the command then exits with 1 even though the file is valid; an
    // unwritable path gives 2 instead.
    return written != ExitCode::Ok ? written : verdict;
}

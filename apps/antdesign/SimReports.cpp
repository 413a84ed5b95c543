/*
 * Turns the simulator's records into text lines or JSON and reads policy names and floats from
 * text. Floats take one route to both outputs: Number makes the text and JsonNumber parses that
 * text back, so the two forms show the same digits. The batch form nests the run form, which nests
 * the click log.
 */
#include "apps/antdesign/SimReports.h"

#include "ant_logic/game/CompositeFormat.h"

#include <charconv>
#include <cstdlib>

namespace SimReports {

namespace {

const char* Bool(bool value) { return value ? "True" : "False"; }

} // namespace

std::optional<SimPolicy> ParsePolicy(std::string_view text)
{
    if (text == "random") {
        return SimPolicy::Random;
    }
    if (text == "greedy") {
        return SimPolicy::Greedy;
    }
    if (text == "sequential") {
        return SimPolicy::Sequential;
    }
    return std::nullopt;
}

// from_chars stops at the first character it cannot use, so "0.5x" parses 0.5 but fails the test
// that the end was reached. It skips no leading blanks and takes no plus sign.
std::optional<float> ParseFloat(std::string_view text)
{
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string Number(float value) { return AntLogic::FloatText(value); }

// Widening the float directly would expose its binary rounding as extra digits, so the value goes
// through its text.
nlohmann::ordered_json JsonNumber(float value) { return std::strtod(Number(value).c_str(), nullptr); }

nlohmann::ordered_json ToJson(const std::vector<SimClick>& clicks)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SimClick& click : clicks) {
        // A list of string-keyed pairs becomes a JSON object, here one per click.
        list.push_back({{"Step", click.Step}, {"Column", click.Column}, {"Time", JsonNumber(click.Time)}});
    }
    return list;
}

nlohmann::ordered_json ToJson(const SimRunRecord& run)
{
    // An ordered object keeps the order of insertion, so the order of these lines is the order of
    // the keys in the output.
    nlohmann::ordered_json json;
    json["Outcome"] = ToString(run.Outcome);
    json["FinalOutcome"] = ToString(run.FinalOutcome);
    json["WonWithinN"] = run.WonWithinN;
    json["DeathClicks"] = run.DeathClicks;
    json["TotalClicks"] = run.TotalClicks;
    json["SimTicks"] = run.SimTicks;
    json["ClickLog"] = ToJson(run.ClickLog);
    return json;
}

nlohmann::ordered_json ToJson(const SimBatchResult& batch)
{
    nlohmann::ordered_json json;
    json["RunCount"] = batch.RunCount;
    json["FailureRate"] = JsonNumber(batch.FailureRate);
    json["FailureRateCi95Half"] = JsonNumber(batch.FailureRateCi95Half());
    json["WinWithinNRate"] = JsonNumber(batch.WinWithinNRate);
    json["PostNClearRate"] = JsonNumber(batch.PostNClearRate);
    // The JSON form keeps the zero entries, so an entry's index is its tap count; PrintBatch
    // leaves them out.
    json["DeathClickHistogram"] = batch.DeathClickHistogram;
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const SimRunRecord& run : batch.Runs) {
        runs.push_back(ToJson(run));
    }
    json["Runs"] = std::move(runs);
    return json;
}

void PrintClickLog(std::ostream& out, const std::vector<SimClick>& clicks)
{
    for (const SimClick& click : clicks) {
        out << "  #" << click.Step << " col " << click.Column << " at " << Number(click.Time) << "s\n";
    }
}

void PrintRun(std::ostream& out, const SimRunRecord& run)
{
    out << "Outcome " << ToString(run.Outcome) << "\n"
        << "FinalOutcome " << ToString(run.FinalOutcome) << "\n"
        << "WonWithinN " << Bool(run.WonWithinN) << "\n"
        << "DeathClicks " << run.DeathClicks << "\n"
        << "TotalClicks " << run.TotalClicks << "\n"
        << "SimTicks " << run.SimTicks << "\n"
        << "ClickLog " << run.ClickLog.size() << " taps\n";
    PrintClickLog(out, run.ClickLog);
}

void PrintBatch(std::ostream& out, SimPolicy policy, const SimBatchResult& batch)
{
    out << ToString(policy) << "\n"
        << "  RunCount " << batch.RunCount << "\n"
        << "  FailureRate " << Number(batch.FailureRate) << "\n"
        << "  FailureRateCi95Half " << Number(batch.FailureRateCi95Half()) << "\n"
        << "  WinWithinNRate " << Number(batch.WinWithinNRate) << "\n"
        << "  PostNClearRate " << Number(batch.PostNClearRate) << "\n"
        << "  DeathClickHistogram";
    bool any = false;
    // A histogram of {0, 0, 3, 1} prints " 2:3 3:1"; an empty or all-zero one prints " none".
    for (std::size_t taps = 0; taps < batch.DeathClickHistogram.size(); ++taps) {
        if (batch.DeathClickHistogram[taps] == 0) {
            continue;
        }
        out << " " << taps << ":" << batch.DeathClickHistogram[taps];
        any = true;
    }
    out << (any ? "\n" : " none\n");
}

} // namespace SimReports

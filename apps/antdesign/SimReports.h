#pragma once

#include "ant_logic/simulation/SimBatchResult.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The text and JSON forms of the simulator's records that run, batch and tune print. JSON keys are the
// records' field names; floats print in their shortest round-trip form in both.
namespace SimReports {

// "random", "greedy" or "sequential"; none for anything else.
std::optional<SimPolicy> ParsePolicy(std::string_view text);
// A decimal number filling the whole text.
std::optional<float> ParseFloat(std::string_view text);

std::string Number(float value);
// A float as the JSON number its shortest text names (0.3f is 0.3, not 0.30000001192092896).
nlohmann::ordered_json JsonNumber(float value);

nlohmann::ordered_json ToJson(const std::vector<SimClick>& clicks);
nlohmann::ordered_json ToJson(const SimRunRecord& run);
// Every field, the run records included.
nlohmann::ordered_json ToJson(const SimBatchResult& batch);

// "Field value" lines of a record, then its click log one tap a line.
void PrintRun(std::ostream& out, const SimRunRecord& run);
// The batch's fields under the policy's name; the histogram as "taps:runs" for the taps that killed.
void PrintBatch(std::ostream& out, SimPolicy policy, const SimBatchResult& batch);
// "  #step col C at Ts", one tap a line.
void PrintClickLog(std::ostream& out, const std::vector<SimClick>& clicks);

} // namespace SimReports

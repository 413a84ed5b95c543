#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A headless run driven by scripted taps instead of a bot, told line by line: the bind commands, then
// per tick every command and every tap with what became of it. With asScene a tap the scene would not
// take (SceneTapGate) is refused with its reason, as the scene refuses it, so that the lines are the
// scene's for the same taps; otherwise the taps go to the model from the first tick.
namespace ScriptedPlay {

// Tap the column after that tick has run (0: before the first tick).
struct Tap {
    std::int32_t Tick = 0;
    std::int32_t Column = 0;
};

struct Result {
    SimOutcome Outcome = SimOutcome::Frozen;
    std::int32_t Ticks = 0;
    std::int32_t Taps = 0;
    std::size_t Refused = 0;
    // Taps left when the level ended.
    std::size_t Ignored = 0;
};

using LineSink = std::function<void(const std::string&)>;

// Plays until the level is over or, after the last tap, until nothing has moved for a while; each line
// goes to the sink without its newline. The taps must be in tick order. None, with the validation
// reason in error, for a record that does not validate.
std::optional<Result> Run(const AntLevelConfig& level, std::int32_t seed, const std::vector<Tap>& taps, bool asScene,
                          const LineSink& line, std::string& error);

} // namespace ScriptedPlay

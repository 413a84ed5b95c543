#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "apps/antdesign/Command.h"

#include <optional>
#include <string>

// Loading a level for the commands that play it headless.
namespace SimLevels {

// The guarded load, then validation: a level that cannot be read sets exitCode to BadInput, one that
// does not validate prints "FAIL <reason>" and sets it to Failed. Both print one line naming the file.
std::optional<AntLevelConfig> LoadPlayable(const std::string& path, CommandIo& io, int& exitCode);

// The first mechanic of the level that the headless runtime does not model (clamps, then caves), as
// the simulator guard names it; none when it models them all.
std::optional<std::string> UnmodelledMechanic(const AntLevelConfig& level);

// Refuses (false, with one line naming the file and the mechanic) a level with an unmodelled mechanic
// unless force is set; with force it warns and goes on.
bool AcceptUnmodelled(const AntLevelConfig& level, const std::string& path, bool force, CommandIo& io);

} // namespace SimLevels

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

} // namespace SimLevels

#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>

// Reads a level record from the resources ("Configs/Ant/" + name).
namespace LevelLoader {

// The record, or nothing with an error: a missing file, and a file that does not read as a record
// (with the reader's reason), both count as missing.
std::optional<AntLevelConfig> LoadFromResources(const std::string& name);

} // namespace LevelLoader

#pragma once

#include "apps/antdesign/Command.h"

#include <span>
#include <string>

// antdesign levelcfg: the level-text cipher (encrypt, decrypt) and its batch tool over the level folders
// (encrypt-all, decrypt-all, validate, stats, pending, clean).
int RunLevelCfg(std::span<const std::string> args, CommandIo& io);

#pragma once

#include "apps/antdesign/Command.h"

// validate FILE... [--json]: each level's verdict, the simulator guard's reason, its ants per colour and
// its intro mask.
int RunValidate(std::span<const std::string> args, CommandIo& io);

// seeds --master M --count N: the derived seeds of a batch, one a line.
int RunSeeds(std::span<const std::string> args, CommandIo& io);

#pragma once

#include "apps/antdesign/Command.h"

// report DIR: every level of a folder with its size, boxes, mechanics and the bots' rates, and the
// checks of the ladder's difficulty curve.
int RunReport(std::span<const std::string> args, CommandIo& io);

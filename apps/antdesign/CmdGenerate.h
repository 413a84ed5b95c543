#pragma once

#include "apps/antdesign/Command.h"

// gen random|ring FILE [...]: replaces a level's boxes with generated ones.
int RunGenerate(std::span<const std::string> args, CommandIo& io);

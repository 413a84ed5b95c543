#pragma once

#include "apps/antdesign/Command.h"

// import PNG [--block N] [--level-id N] [--out FILE]: makes a level from a picture.
int RunImport(std::span<const std::string> args, CommandIo& io);

#pragma once

#include "apps/antdesign/Command.h"

// tune FILE --target F [...]: the difficulty tuner's result, its edits and notes, and the tuned level.
int RunTune(std::span<const std::string> args, CommandIo& io);

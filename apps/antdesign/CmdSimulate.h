#pragma once

#include "apps/antdesign/Command.h"

// run FILE [...]: one simulated run, its record's fields and its click log.
int RunRun(std::span<const std::string> args, CommandIo& io);

// batch FILE [...]: per policy the aggregate of a batch of runs.
int RunBatchCommand(std::span<const std::string> args, CommandIo& io);

// play FILE --taps "tick:col,...": every view command of a scripted game, then its outcome.
int RunPlay(std::span<const std::string> args, CommandIo& io);

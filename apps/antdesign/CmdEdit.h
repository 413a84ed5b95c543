#pragma once

#include "apps/antdesign/Command.h"

// expand FILE: encloses the picture in an empty ring.
int RunExpand(std::span<const std::string> args, CommandIo& io);

// edit FILE <operation> [args]: one box, column, connection or pipe edit.
int RunEdit(std::span<const std::string> args, CommandIo& io);

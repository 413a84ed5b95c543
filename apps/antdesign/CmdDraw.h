#pragma once

#include "apps/antdesign/Command.h"

// draw PICTURE: a level picture drawn from its description (shapes in the colour table's colours) as
// a PNG, for import.
int RunDraw(std::span<const std::string> args, CommandIo& io);

#pragma once

#include "apps/antdesign/Command.h"

#include <span>
#include <string>

// antdesign package DIR OUT: an asset package from DIR/package.json (offset bundles with 32 leading
// bytes, stream bundles XORed with the bundle key).
int RunPackage(std::span<const std::string> args, CommandIo& io);

// antdesign bundles DIR OUT: a bundle set with its manifest, one bundle per sub-folder of DIR.
int RunBundles(std::span<const std::string> args, CommandIo& io);

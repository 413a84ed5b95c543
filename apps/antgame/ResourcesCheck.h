#pragma once
// Whether a resources folder can run the game: without it the boot would play on with no tables and
// end at home, so the executable stops before it starts instead.

#include <filesystem>
#include <optional>
#include <string>

/// The reason the folder cannot serve (missing, not a folder, or without the game's configuration
/// tables when the game boots), or nothing when it can.
std::optional<std::string> MissingResources(const std::filesystem::path& folder, bool bootsTheGame);

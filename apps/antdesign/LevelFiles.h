#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/AntLevelLimits.h"
#include "apps/antdesign/Command.h"

#include <cstdint>
#include <optional>
#include <string>

// Level files given on the command line are outside input: reading them is guarded, and every level a
// command writes is validated and the verdict reported.
namespace LevelFiles {

inline constexpr int MaxCellsPerSide = AntLevelLimits::MaxCellsPerSide;
inline constexpr int MaxBoxColumns = AntLevelLimits::MaxBoxColumns;
inline constexpr std::uintmax_t MaxFileBytes = 128u * 1024u * 1024u;

// Reads a level file ("-": standard input). Refuses what is not a readable regular file, is larger than
// MaxFileBytes, is not a level record, or has a picture larger than MaxCellsPerSide on a side or more
// than MaxBoxColumns columns. The error is one line that starts with the path. Keys the record does not
// know are named on io.Err, one warning a line.
std::optional<AntLevelConfig> Load(const std::string& path, CommandIo& io, std::string& error);

// Why a picture of rows x cols cells is too large for a level file, or none.
std::optional<std::string> PictureTooLarge(std::int64_t rows, std::int64_t cols);

// Writes the level's compact JSON to outPath or, without a path, to io.Out; then validates it and
// reports on the report stream (io.Out when writing to a file, io.Err otherwise) "OK <what>" or
// "FAIL <reason>". Returns ExitCode::Ok for a valid level, Failed for one that does not validate and
// BadInput when it could not be written. outPath must be a regular file or not exist yet; a symbolic
// link is followed to the file it names. The text goes first into "<target>.antdesign-tmp" beside the
// target and then takes the target's place, so a failed write leaves the old file whole, and a
// temporary file an interrupted write left behind is removed by the next write of that target.
int Write(const AntLevelConfig& level, const std::optional<std::string>& outPath, const std::string& what,
          CommandIo& io);

// Writes text to path as Write does: a regular file or a new one, a link followed, through a temporary
// file beside the target. False with the reason when it cannot.
bool WriteFile(const std::string& path, const std::string& text, std::string& error);

// Where a command's remarks go: io.Out when the level goes to a file, io.Err when it goes to io.Out.
std::ostream& ReportStream(const std::optional<std::string>& outPath, CommandIo& io);

// One line: newlines and carriage returns become blanks.
std::string OneLine(std::string text);

} // namespace LevelFiles

#include "apps/antdesign/CmdImport.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/LevelFiles.h"
#include "apps/antdesign/PngFile.h"

#include "ant_logic/level/Downsampler.h"
#include "ant_logic/level/PngToLevelConverter.h"

#include <climits>

namespace {

constexpr std::string_view Usage =
    "usage: antdesign import PNG [--block N] [--level-id N] [--out FILE]\n"
    "Makes a level from a picture: every fully opaque pixel becomes a cell, every transparent one an empty\n"
    "cell, every distinct colour a palette entry (ids 1, 2, ... from the picture's bottom row up, at most\n"
    "15), and one box per colour in a single column carries that colour's ants. The picture's top row is\n"
    "the level's last row. --block N (default 1) first reduces every N×N block of pixels to one cell, the\n"
    "colour of its first opaque pixel from the block's top row down. --level-id sets the level number\n"
    "(default 0). At most 1000 cells per side. Without --out the level is written to standard output.\n";

constexpr OptionSpec Options[] = {{"block"}, {"level-id"}, {"out"}};

constexpr int MaxBlock = 1000;

} // namespace

int RunImport(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, Options, Usage, io, exit);
    if (!parsed)
        return exit;
    if (parsed->Positionals().size() != 1) {
        io.Err << "antdesign: import needs exactly one PNG file\n" << Usage;
        return ExitCode::BadInput;
    }
    int block = 1;
    int levelId = 0;
    if (!ReadIntOption(*parsed, "block", 1, MaxBlock, block, io) ||
        !ReadIntOption(*parsed, "level-id", INT_MIN, INT_MAX, levelId, io))
        return ExitCode::BadInput;

    const std::string& path = parsed->Positionals()[0];
    const auto checkSize = [block](std::int64_t width, std::int64_t height) -> std::optional<std::string> {
        const std::int64_t cellsWide = width / block;
        const std::int64_t cellsHigh = height / block;
        if (cellsWide <= LevelFiles::MaxCellsPerSide && cellsHigh <= LevelFiles::MaxCellsPerSide)
            return std::nullopt;
        return "picture of " + std::to_string(width) + "×" + std::to_string(height) + " pixels makes " +
               std::to_string(cellsWide) + "×" + std::to_string(cellsHigh) + " cells (block " + std::to_string(block) +
               "), more than " + std::to_string(LevelFiles::MaxCellsPerSide) + " cells per side";
    };
    std::string error;
    const std::optional<DecodedPicture> picture = PngFile::ReadBottomUp(path, checkSize, error);
    if (!picture) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }

    const DownsampleResult cells = Downsampler::Downsample(picture->Pixels, picture->Width, picture->Height, block);
    if (!cells.Ok) {
        io.Err << "antdesign: " << path << ": " << LevelFiles::OneLine(cells.Error.value_or("")) << "\n";
        return ExitCode::BadInput;
    }
    const ConversionResult converted = PngToLevelConverter::Convert(cells.Pixels, cells.Width, cells.Height, levelId);
    if (!converted.Ok) {
        io.Err << "antdesign: " << path << ": " << LevelFiles::OneLine(converted.Error.value_or("")) << "\n";
        return ExitCode::BadInput;
    }
    const AntLevelConfig& level = *converted.Config;
    return LevelFiles::Write(level, parsed->Value("out"),
                             "picture " + std::to_string(level.pixelRows) + "×" + std::to_string(level.pixelCols) +
                                 " cells, " + std::to_string(level.palette->size()) + " colours",
                             io);
}

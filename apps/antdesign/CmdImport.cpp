/*
 * Turns a PNG picture into a level. The pixels pass through three steps, each working on the
 * result of the one before: the reader decodes the picture, the downsampler reduces blocks of
 * pixels to cells, and the converter makes the level configuration from those cells. A failure at
 * any step prints one error and stops before the write. The exit code tells the cases apart:
 * BadInput when the picture could not be read, Failed when it was read but cannot become a level.
 */
#include "apps/antdesign/CmdImport.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"
#include "apps/antdesign/PngFile.h"

#include "ant_logic/level/Downsampler.h"
#include "ant_logic/level/PngToLevelConverter.h"

#include <climits>

namespace {

constexpr std::string_view Usage =
    "usage: antdesign import PNG [--block N] [--level-id N] [--out FILE]\n"
    "Makes a level from a picture (PNG - reads standard input): every fully opaque pixel becomes a cell,\n"
    "every transparent one an empty cell, every distinct colour a palette entry (ids 1, 2, ... in the order\n"
    "the colours first appear from the picture's top row down, each row from the left; at most 15), and one\n"
    "box per colour in a single column carries that colour's ants. The picture's top row is the level's\n"
    "last row. --block N (default 1) first reduces every N×N block of pixels to one cell, the colour of its\n"
    "first opaque pixel from the block's top row down. --level-id sets the level number (default 0). At\n"
    "most 1000 cells per side. Without --out the level is written to standard output. Exit 1 when the\n"
    "picture cannot become a level (half-transparent pixels, no opaque pixel, too many colours, a size the\n"
    "block does not divide), 2 when it cannot be read.\n";

constexpr OptionSpec Options[] = {{"block"}, {"level-id"}, {"out"}};

constexpr int MaxBlock = 1000;

} // namespace

int RunImport(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, Options, Usage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto path = OnePositional(*parsed, "import", "PNG file", Usage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    // With the default block of 1 the cell grid has the size of the picture. The lower limit of 1
    // also keeps the divisions in checkSize defined.
    int block = 1;
    int levelId = 0;
    if (!ReadIntOption(*parsed, "block", 1, MaxBlock, block, io) ||
        !ReadIntOption(*parsed, "level-id", INT_MIN, INT_MAX, levelId, io)) {
        return ExitCode::BadInput;
    }

    // The reader calls back with the picture's size in pixels; an empty result accepts it and a
    // text is the reason for refusing. The lambda copies block, so it must be created after the
    // option has been read.
    const auto checkSize = [block](std::int64_t width, std::int64_t height) -> std::optional<std::string> {
        // Integer division drops a remainder, so this tests only the limit and not whether the
        // block fits. A width of 2500 gives 1250 cells with block 2, which is over 1000, but 833
        // with block 3, which passes here.
        const std::int64_t cellsWide = width / block;
        const std::int64_t cellsHigh = height / block;
        if (cellsWide <= LevelFiles::MaxCellsPerSide && cellsHigh <= LevelFiles::MaxCellsPerSide) {
            return std::nullopt;
        }
        return "picture of " + std::to_string(width) + "×" + std::to_string(height) + " pixels makes " +
               std::to_string(cellsWide) + "×" + std::to_string(cellsHigh) + " cells (block " + std::to_string(block) +
               "), more than " + std::to_string(LevelFiles::MaxCellsPerSide) + " cells per side";
    };
    std::string error;
    // picture holds a value only on success; otherwise error holds the text to print.
    const std::optional<DecodedPicture> picture = PngFile::ReadBottomUp(*path, checkSize, io, error);
    if (!picture) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }

    // A picture that was read but cannot become a level is a refusal, not bad input.
    const std::string name = InputFile::DisplayName(*path);
    // From here on the size is counted in cells: the converter gets the width and height of the
    // downsampled result, not those of the picture.
    const DownsampleResult cells = Downsampler::Downsample(picture->Pixels, picture->Width, picture->Height, block);
    if (!cells.Ok) {
        io.Err << "antdesign: " << name << ": " << LevelFiles::OneLine(cells.Error.value_or("")) << "\n";
        return ExitCode::Failed;
    }
    // The level number goes in here because the converter builds the whole configuration; nothing
    // is patched in afterwards.
    const ConversionResult converted = PngToLevelConverter::Convert(cells.Pixels, cells.Width, cells.Height, levelId);
    if (!converted.Ok) {
        io.Err << "antdesign: " << name << ": " << LevelFiles::OneLine(converted.Error.value_or("")) << "\n";
        return ExitCode::Failed;
    }
    // Config is an optional that may be dereferenced only because Ok was tested above. The
    // reference points into converted, which lives until the write is done.
    const AntLevelConfig& level = *converted.Config;
    return LevelFiles::Write(level, parsed->Value("out"),
                             "picture " + std::to_string(level.pixelRows) + "×" + std::to_string(level.pixelCols) +
                                 " cells, " + std::to_string(level.palette->size()) + " colours",
                             io);
}

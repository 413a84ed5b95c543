/*
 * Replaces the boxes of a level with generated ones, using either the random or the ring
 * generator. Control runs in one line: the generator name, the options, the level file, a bound on
 * the expected box count, the generator itself, and then the write. Nothing is written until the
 * generator has succeeded, so each earlier exit leaves the output untouched. Bad usage, an
 * unreadable level or one needing too many boxes ends in BadInput, while a refusal by the
 * generator ends in Failed.
 */
#include "apps/antdesign/CmdGenerate.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/RandomBoxGenerator.h"
#include "ant_logic/level/RingOrderBoxGenerator.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::string_view Usage =
    "usage: antdesign gen random FILE [--columns N] [--max-boxes N] [--tiers A,B,...] [--seed S] [--out FILE]\n"
    "       antdesign gen ring FILE [--columns N] [--max-boxes N] [--tiers A,B,...] [--layers N] [--out FILE]\n"
    "Replaces the level's boxes with boxes that carry exactly the ants its picture needs, and sets its box\n"
    "column count. random splits every colour's ants into tiers and splits pieces further at random up to\n"
    "--max-boxes (default 20), each box in a random column; ring deals the colours of the outer rings to the\n"
    "front of the columns, --layers rings (default 3) to a layer, merging inner layers while there are more\n"
    "than --max-boxes boxes. --columns (1 to 1000) defaults to the level's own column count (3 when it has\n"
    "none), --tiers (each 1 or more) to 5,10,15,20,25,30, --seed to 0. FILE - reads standard input.\n"
    "Without --out the level is written to standard output. Keys of the file the tool does not know are\n"
    "kept.\n";

// The two tables differ in one entry: seed belongs to random and layers to ring.
constexpr OptionSpec RandomOptions[] = {{"columns"}, {"max-boxes"}, {"tiers"}, {"seed"}, {"out"}};
constexpr OptionSpec RingOptions[] = {{"columns"}, {"max-boxes"}, {"tiers"}, {"layers"}, {"out"}};

// Generating is cheap up to a few thousand boxes; far beyond that a file would only make the generator
// run without end.
constexpr int MaxGeneratedBoxes = 10000;

// Boxes the first tier split gives at most, so that an absurd file is refused before it is split.
std::int64_t FirstSplitBound(const AntLevelConfig& level, int largestTier)
{
    // The sum is kept in 64 bits, so many colours with large counts do not overflow it before the
    // caller compares it with the limit.
    std::int64_t boxes = 0;
    // Each colour counts its whole pieces of the largest tier plus two for the remainder. With 100
    // ants and a largest tier of 30 that is 100 / 30 + 2 = 5. The tiers are read with a minimum of
    // 1, so the division is defined.
    for (const auto& [color, ants] : CarryCost::ByColor(level)) {
        boxes += ants / largestTier + 2;
    }
    return boxes;
}

} // namespace

int RunGenerate(std::span<const std::string> args, CommandIo& io)
{
    // args may be empty, so the emptiness test has to come before args[0]. Past the check below
    // args[0] exists, which is what makes subspan(1) valid.
    const bool random = !args.empty() && args[0] == "random";
    const bool ring = !args.empty() && args[0] == "ring";
    int exit = ExitCode::Ok;
    if (!random && !ring) {
        if (!args.empty() && args[0] == "--help") {
            io.Out << Usage;
            return ExitCode::Ok;
        }
        io.Err << "antdesign: gen needs a generator, random or ring\n" << Usage;
        return ExitCode::BadInput;
    }
    // The generator name is cut off first, so that the level file is the one positional left. When
    // parsing yields nothing, exit holds the code to return.
    const auto parsed = ParseCommandArgs(
        args.subspan(1), random ? std::span<const OptionSpec>(RandomOptions) : std::span<const OptionSpec>(RingOptions),
        Usage, io, exit);
    if (!parsed) {
        return exit;
    }
    const auto path = OnePositional(*parsed, std::string("gen ") + args[0], "level FILE", Usage, io);
    if (!path) {
        return ExitCode::BadInput;
    }

    // The options are checked before the file is read, each by its own name.
    int columns = 0;
    // These starting values are the defaults the usage text promises and must change together with
    // it.
    int maxBoxes = 20;
    int layers = 3;
    int seed = 0;
    std::vector<int> tiers{5, 10, 15, 20, 25, 30};
    // Both layers and seed are read whichever generator was chosen. The one missing from the
    // chosen option table keeps its default and is not passed on.
    if (!ReadIntOption(*parsed, "columns", 1, LevelFiles::MaxBoxColumns, columns, io) ||
        !ReadIntOption(*parsed, "max-boxes", 1, MaxGeneratedBoxes, maxBoxes, io) ||
        !ReadIntOption(*parsed, "layers", 1, INT_MAX, layers, io) ||
        !ReadIntOption(*parsed, "seed", INT_MIN, INT_MAX, seed, io)) {
        return ExitCode::BadInput;
    }
    // A given list replaces the default tiers as a whole; it is not merged with them.
    if (const auto text = parsed->Value("tiers")) {
        const auto list = ParseIntList(*text, 1, INT_MAX);
        if (!list) {
            io.Err << "antdesign: --tiers must be integers of 1 or more separated by commas, not '" << *text << "'\n";
            return ExitCode::BadInput;
        }
        tiers = *list;
    }

    std::string error;
    std::optional<AntLevelConfig> level = LevelFiles::Load(*path, io, error);
    if (!level) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }
    // This has to wait until the level is loaded, because the fallback is the level's own column
    // count. Until then columns may still be 0, which no generator should see.
    if (!parsed->Has("columns")) {
        columns = level->boxColumns >= 1 ? level->boxColumns : AntLevelConfig::DefaultBoxColumns;
    }
    // The default tiers allow one colour of 299,940 ants, since 299940 / 30 + 2 = 10000, and
    // refuse one of 300,000, which gives 10002. The check must precede the generators, as they
    // would otherwise start on a level of any size.
    const std::int64_t bound = FirstSplitBound(*level, *std::max_element(tiers.begin(), tiers.end()));
    if (bound > MaxGeneratedBoxes) {
        io.Err << "antdesign: " << InputFile::DisplayName(*path) << ": its colours need about " << bound
               << " boxes, more than " << MaxGeneratedBoxes << "\n";
        return ExitCode::BadInput;
    }

    std::vector<AntBoxConfig> boxes;
    try {
        if (random) {
            RandomBoxGenerator::Params p;
            p.BoxColumns = columns;
            p.MaxBoxes = maxBoxes;
            p.AntRange = tiers;
            p.Seed = seed;
            boxes = RandomBoxGenerator::Generate(*level, p);
        } else {
            RingOrderBoxGenerator::Params p;
            p.BoxColumns = columns;
            p.MaxBoxes = maxBoxes;
            p.AntRange = tiers;
            p.LayerCount = layers;
            boxes = RingOrderBoxGenerator::Generate(*level, p);
        }
    } catch (const AntLogic::ArgumentError& e) {
        // The options were checked above; what the generator still refuses comes from the level.
        io.Err << "antdesign: " << InputFile::DisplayName(*path) << ": " << e.Message() << "\n";
        return ExitCode::Failed;
    }

    // The level is changed only here, after the generator returned without throwing, and the
    // column count is the one the boxes were generated for.
    level->boxColumns = columns;
    // emplace discards the old boxes and copies the new ones in, so boxes still has its size for
    // the summary below.
    level->boxes.emplace(boxes.begin(), boxes.end());
    const auto out = parsed->Value("out");
    return LevelFiles::Write(*level, out,
                             std::to_string(boxes.size()) + " boxes in " + std::to_string(columns) + " columns", io);
}

// antdesign: the designer's command-line tools for ant levels. This file holds only the command table
// and the dispatch; each command group lives in its own Cmd<Group> file.
#include "apps/antdesign/CmdDraw.h"
#include "apps/antdesign/CmdEdit.h"
#include "apps/antdesign/CmdGenerate.h"
#include "apps/antdesign/CmdImport.h"
#include "apps/antdesign/CmdLevelCfg.h"
#include "apps/antdesign/CmdLevelInfo.h"
#include "apps/antdesign/CmdPackage.h"
#include "apps/antdesign/CmdReport.h"
#include "apps/antdesign/CmdSimulate.h"
#include "apps/antdesign/CmdTune.h"
#include "apps/antdesign/Command.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The table serves both the dispatch and the help, so a new row is at once callable and listed, in
// this order. Names are compared exactly and the first match runs, so a second row of the same
// name would be listed but not reached.
constexpr Command Commands[] = {
    {"draw", "draw a level picture from its shapes in the colour table's colours, as a PNG", RunDraw},
    {"import", "make a level from a PNG picture, one opaque pixel (or block) per cell", RunImport},
    {"expand", "enclose a level's picture in an empty ring one cell wide", RunExpand},
    {"gen", "replace a level's boxes with generated ones (random or ring order)", RunGenerate},
    {"edit", "edit a level's boxes, columns and mechanics", RunEdit},
    {"validate", "check levels: verdict, simulator guard, ants per colour, intro mask", RunValidate},
    {"seeds", "print the run seeds a batch derives from a master seed", RunSeeds},
    {"run", "play a level once headless with a bot and print the run's record", RunRun},
    {"batch", "play a level many times per bot policy and print failure and win rates", RunBatchCommand},
    {"tune", "swap boxes to move a plain box level's failure rate to a target", RunTune},
    {"report", "report on a folder of levels and check the ladder's difficulty curve", RunReport},
    {"play", "play scripted taps headless and print every view command", RunPlay},
    {"levelcfg", "encipher, decipher, check and count the level-run records (the level batch tool)", RunLevelCfg},
    {"package", "build an asset package (offset and stream bundles) from a folder and its package.json", RunPackage},
    {"bundles", "build a bundle set with its manifest of dependencies and content hashes from a folder", RunBundles},
};

void PrintCommands(std::ostream& out)
{
    out << "usage: antdesign COMMAND [ARGS...]   (antdesign COMMAND --help for one command)\n\ncommands:\n";
    constexpr std::size_t NameWidth = 10;
    for (const Command& command : Commands) {
        // "levelcfg" has 8 letters and gets 2 blanks; a name of 10 or more gets a single blank,
        // where the unsigned subtraction would otherwise wrap or leave no gap.
        const std::size_t pad = command.Name.size() < NameWidth ? NameWidth - command.Name.size() : 1;
        out << "  " << command.Name << std::string(pad, ' ') << command.Help << "\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // Help that was asked for is a result and goes to standard output with Ok; a call without
        // arguments is a usage error and goes to standard error with BadInput.
        PrintCommands(args.empty() ? std::cerr : std::cout);
        return args.empty() ? ExitCode::BadInput : ExitCode::Ok;
    }
    for (const Command& command : Commands) {
        if (command.Name != args[0]) {
            continue;
        }
        // The standard error stream itself is handed on, not a wrapper: ProgressBar compares its
        // stream's address with std::cerr before it draws.
        CommandIo io{std::cout, std::cerr, &std::cin};
        try {
            // The command sees its arguments without its own name. args holds at least that name
            // here, so subspan(1) is valid, if perhaps empty, and args outlives the span.
            return command.Run(std::span<const std::string>(args).subspan(1), io);
        } catch (const std::exception& e) {
            // A fault of the tool, not of what it was given: its own code, never the bad-usage one.
            std::cerr << "antdesign " << args[0] << ": internal error: " << e.what() << "\n";
            return ExitCode::Internal;
        }
    }
    // Reached when no row matched, since a matching row returns from inside the loop, by its
    // result or by the catch.
    std::cerr << "antdesign: unknown command '" << args[0] << "'\n";
    PrintCommands(std::cerr);
    return ExitCode::BadInput;
}

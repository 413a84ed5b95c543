#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// What every command of antdesign is: a function over its arguments (the command name already taken
// off) that writes to the two streams it is given and returns the exit code. A FILE given as "-" is
// read from In, once.
struct CommandIo {
    std::ostream& Out;
    std::ostream& Err;
    std::istream* In = nullptr;
    bool InTaken = false;
};

using CommandFn = int (*)(std::span<const std::string> args, CommandIo& io);

// One row of the command table.
struct Command {
    std::string_view Name;
    std::string_view Help; // one line
    CommandFn Run;
};

// Exit codes shared by all commands.
namespace ExitCode {
inline constexpr int Ok = 0;
inline constexpr int Failed = 1;   // the work was refused, or its result does not validate
inline constexpr int BadInput = 2; // bad usage, or a file that cannot be read as what it should be
inline constexpr int Internal = 3; // a fault of the tool itself
} // namespace ExitCode

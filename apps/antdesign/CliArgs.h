#pragma once

#include "apps/antdesign/Command.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One option a command knows: "--Name", and whether a value follows it.
struct OptionSpec {
    std::string_view Name;
    bool TakesValue = true;
};

// A command's arguments split into positionals and options. Options start with "--"; anything else
// (a negative number included) is a positional. "--help" is known to every command.
class CliArgs {
public:
    // Parses args against the known options; an unknown or repeated option, or a value missing, gives
    // none and the reason.
    static std::optional<CliArgs> Parse(std::span<const std::string> args, std::span<const OptionSpec> known,
                                        std::string& error);

    bool Help() const { return Has("help"); }
    bool Has(std::string_view name) const;
    // The value of a valued option, or none when it was not given.
    std::optional<std::string> Value(std::string_view name) const;
    const std::vector<std::string>& Positionals() const { return m_Positionals; }

private:
    std::vector<std::string> m_Positionals;
    std::vector<std::pair<std::string, std::string>> m_Options;
};

// A decimal integer filling the whole text, within [min, max].
std::optional<int> ParseInt(std::string_view text, int min, int max);

// Comma-separated decimal integers within [min, max] ("5,10,15"); none when any part is not one.
std::optional<std::vector<int>> ParseIntList(std::string_view text, int min, int max);

// The shared start of every command: parses its arguments and, for --help or bad usage, prints the usage
// (or the problem) and sets exitCode; a result is returned only when the command should go on.
std::optional<CliArgs> ParseCommandArgs(std::span<const std::string> args, std::span<const OptionSpec> known,
                                        std::string_view usage, CommandIo& io, int& exitCode);

// Reads the integer option name into out (left as it is when the option is absent); prints the problem and
// returns false when the value is not an integer in [min, max].
bool ReadIntOption(const CliArgs& args, std::string_view name, int min, int max, int& out, CommandIo& io);

// The command's one positional argument (its FILE, say); none, after printing "antdesign: <command>
// needs exactly one <what>" and the usage, when there are none or several.
std::optional<std::string> OnePositional(const CliArgs& args, std::string_view command, std::string_view what,
                                         std::string_view usage, CommandIo& io);

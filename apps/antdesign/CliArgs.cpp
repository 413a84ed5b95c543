/*
 * Splits a command line into options and positionals and offers the checks that commands share.
 * Parse does the splitting in one pass over the arguments, and ParseCommandArgs wraps it with the
 * printing and exit codes. The commands then pull out what they need through Value, ReadIntOption
 * or OnePositional, with ParseInt as the single gate for numbers.
 */
#include "apps/antdesign/CliArgs.h"

#include <algorithm>
#include <charconv>

std::optional<CliArgs> CliArgs::Parse(std::span<const std::string> args, std::span<const OptionSpec> known,
                                      std::string& error)
{
    CliArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" lands here too, as does "-5".
        if (!arg.starts_with("--")) {
            out.m_Positionals.push_back(arg);
            continue;
        }
        // Everything after the dashes is the name, so "--out=x" is looked up as "out=x" and does
        // not match "out".
        const std::string name = arg.substr(2);
        bool takesValue = false;
        if (name != "help") {
            const auto option =
                std::find_if(known.begin(), known.end(), [&](const OptionSpec& o) { return o.Name == name; });
            if (option == known.end()) {
                error = "unknown option " + arg;
                return std::nullopt;
            }
            takesValue = option->TakesValue;
        }
        // Refusing repeats here is what lets Value return the first match as the only one.
        if (out.Has(name)) {
            error = "option " + arg + " given twice";
            return std::nullopt;
        }
        std::string value;
        if (takesValue) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like: "--out --help" stores "--help" as
            // the value of out. Advancing i keeps it from being parsed again.
            value = args[++i];
        }
        out.m_Options.emplace_back(name, std::move(value));
    }
    return out;
}

bool CliArgs::Has(std::string_view name) const
{
    return std::any_of(m_Options.begin(), m_Options.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> CliArgs::Value(std::string_view name) const
{
    for (const auto& [key, value] : m_Options) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text, int min, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr test rejects trailing text such as "12x", and ec rejects text without digits and
    // numbers beyond int. A leading "+" or blank fails as well.
    if (text.empty() || ec != std::errc{} || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<int>> ParseIntList(std::string_view text, int min, int max)
{
    std::vector<int> out;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a further comma the count is npos and takes the rest. An empty part fails in
        // ParseInt, so "5," and "" both give none.
        const auto value = ParseInt(text.substr(0, comma), min, max);
        if (!value) {
            return std::nullopt;
        }
        out.push_back(*value);
        if (comma == std::string_view::npos) {
            return out;
        }
        text.remove_prefix(comma + 1);
    }
}

std::optional<CliArgs> ParseCommandArgs(std::span<const std::string> args, std::span<const OptionSpec> known,
                                        std::string_view usage, CommandIo& io, int& exitCode)
{
    std::string error;
    std::optional<CliArgs> parsed = CliArgs::Parse(args, known, error);
    if (!parsed) {
        io.Err << "antdesign: " << error << "\n" << usage;
        // exitCode is written only on the paths that return none; a successful parse leaves the
        // caller's value.
        exitCode = ExitCode::BadInput;
        return std::nullopt;
    }
    if (parsed->Help()) {
        io.Out << usage;
        exitCode = ExitCode::Ok;
        return std::nullopt;
    }
    return parsed;
}

bool ReadIntOption(const CliArgs& args, std::string_view name, int min, int max, int& out, CommandIo& io)
{
    const auto text = args.Value(name);
    if (!text) {
        return true;
    }
    const auto value = ParseInt(*text, min, max);
    if (!value) {
        io.Err << "antdesign: --" << name << " must be an integer from " << min << " to " << max << ", not '" << *text
               << "'\n";
        return false;
    }
    out = *value;
    return true;
}

std::optional<std::string> OnePositional(const CliArgs& args, std::string_view command, std::string_view what,
                                         std::string_view usage, CommandIo& io)
{
    if (args.Positionals().size() != 1) {
        io.Err << "antdesign: " << command << " needs exactly one " << what << "\n" << usage;
        return std::nullopt;
    }
    return args.Positionals()[0];
}

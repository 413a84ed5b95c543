#pragma once

#include "apps/antdesign/Command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Files named on the command line are outside input: before a command reads one, it must exist, be a
// regular file and be no larger than the command's limit. "-" names standard input.
namespace InputFile {

inline constexpr std::string_view StandardInput = "-";

// The path as messages name it: "standard input" for "-".
std::string DisplayName(const std::string& path);

// The whole file (or standard input, once per command) within maxBytes, or none with a one-line error
// that starts with DisplayName(path).
std::optional<std::string> ReadAll(const std::string& path, std::uintmax_t maxBytes, std::string_view tooLargeNote,
                                   CommandIo& io, std::string& error);

// The file's size, or none with a one-line error that starts with the path. A file over maxBytes is
// refused with "larger than N MiB" followed by tooLargeNote.
std::optional<std::uintmax_t> Check(const std::string& path, std::uintmax_t maxBytes, std::string_view tooLargeNote,
                                    std::string& error);

} // namespace InputFile

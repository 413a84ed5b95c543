#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Files named on the command line are outside input: before a command reads one, it must exist, be a
// regular file and be no larger than the command's limit.
namespace InputFile {

// The file's size, or none with a one-line error that starts with the path. A file over maxBytes is
// refused with "larger than N MiB" followed by tooLargeNote.
std::optional<std::uintmax_t> Check(const std::string& path, std::uintmax_t maxBytes, std::string_view tooLargeNote,
                                    std::string& error);

} // namespace InputFile

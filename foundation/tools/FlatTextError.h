#pragma once
// The error that the strict readers of stored texts raise to their caller.

#include <stdexcept>
#include <string>
#include <string_view>

/// A stored text that a strict reader cannot read (a malformed map or reward entry, a repeated or
/// empty key, a bad number, a colour with too few parts, a time stamp that is not a number).
class FlatTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;

    /// "<kind>: <what> in \"<text>\"", the text shortened to its first 64 bytes.
    static FlatTextError About(std::string_view kind, std::string_view what, std::string_view text);
};

#include "foundation/tools/FlatTextError.h"

FlatTextError FlatTextError::About(std::string_view kind, std::string_view what, std::string_view text)
{
    // Stored texts can be long; the message names the offending part, shortened.
    constexpr std::size_t kShown = 64;
    std::string message(kind);
    message += ": ";
    message += what;
    message += " in \"";
    message += text.substr(0, kShown);
    if (text.size() > kShown) {
        message += "...";
    }
    message += "\"";
    return FlatTextError(message);
}

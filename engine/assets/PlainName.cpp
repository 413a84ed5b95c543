/*
 * Accepts a name when each character is on an ASCII list, which keeps path separators out.
 */
#include "engine/assets/PlainName.h"

namespace engine::assets {

bool IsPlainName(std::string_view name)
{
    // The dot is on the list, so these two need their own refusal.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

} // namespace engine::assets

/*
 * Builds a cleaned copy character by character and leaves the input untouched; only the space
 * character counts as a blank, so tabs and line breaks stay.
 */
#include "ads_analytics/analytics/AnalyticsText.h"

namespace AnalyticsText {

std::string RemoveBlanksAndPoints(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '.') {
            result += c;
        }
    }
    return result;
}

std::string ReplaceAll(std::string_view text, char from, std::string_view to)
{
    std::string result;
    // Only a starting size: a `to` longer than one character can make the result grow.
    result.reserve(text.size());
    for (const char c : text) {
        if (c == from) {
            result += to;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace AnalyticsText

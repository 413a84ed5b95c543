#pragma once
// The text clean-ups the analytics loggers apply to event keys, values and levels.

#include <string>
#include <string_view>

namespace AnalyticsText {

/// The text without blanks (spaces) and points.
std::string RemoveBlanksAndPoints(std::string_view text);
/// Every `from` character replaced by `to` (which may be empty).
std::string ReplaceAll(std::string_view text, char from, std::string_view to);

} // namespace AnalyticsText

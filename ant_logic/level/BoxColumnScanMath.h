#pragma once

#include <map>
#include <optional>
#include <string_view>

// Reads the box columns of a level's compact JSON text without parsing it: plain, case-sensitive text
// search for the tokens below, each followed directly by the decimal digits of its number (no sign, no
// blanks; no digit reads as 0).
namespace BoxColumnScanMath {

inline constexpr std::string_view BoxColumnsToken = "\"boxColumns\":";
inline constexpr std::string_view BoxesSegment = "\"boxes\":[";
inline constexpr std::string_view ColToken = "\"col\":";
inline constexpr std::string_view ColorToken = "\"color\":";

// The number after "boxColumns":, or 3 (AntLevelConfig::DefaultBoxColumns) for no text, no token or a
// number that is not positive.
int ScanBoxColumns(std::optional<std::string_view> text);

// Per column, the boxes in the text's box list, and per column and colour (colour 0 left out) the boxes of
// that colour. The box list runs from the first "boxes":[ to the first "]" after it; each {...} in it is
// one box, in the column after "col": (0 when absent).
void ScanBoxColumnStats(std::optional<std::string_view> text, std::map<int, int>& totalsByCol,
                        std::map<int, std::map<int, int>>& colorsByCol);

} // namespace BoxColumnScanMath

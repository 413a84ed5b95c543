/*
 * Pulls the column count and per-column box counts out of level text by searching for key tokens
 * and reading the digits behind them. Both scans accept missing or cut-off text: one falls back to
 * the default, the other stops and keeps what it has counted so far.
 */
#include "ant_logic/level/BoxColumnScanMath.h"

#include "ant_logic/level/AntLevelConfig.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace BoxColumnScanMath {

namespace {

// The digits right after position at, as a number; saturated at INT_MAX so that a long digit run cannot
// overflow.
int ReadNumber(std::string_view text, std::size_t at)
{
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Clamping at each digit keeps the 64-bit product small: 2147483647 followed by a 9 gives
        // 21474836479, which is cut back to 2147483647.
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// The number after the token in text, or 0 when the token does not occur.
int NumberAfter(std::string_view text, std::string_view token)
{
    // The token starts with its opening quote, so a longer key such as "ConnectCol" does not match
    // "col".
    const std::size_t at = text.find(token);
    return at == std::string_view::npos ? 0 : ReadNumber(text, at + token.size());
}

} // namespace

int ScanBoxColumns(std::optional<std::string_view> text)
{
    if (!text) {
        return AntLevelConfig::DefaultBoxColumns;
    }
    const std::size_t at = text->find(BoxColumnsToken);
    if (at == std::string_view::npos) {
        return AntLevelConfig::DefaultBoxColumns;
    }
    const int columns = ReadNumber(*text, at + BoxColumnsToken.size());
    // A sign stops the digit loop at once, so -2 reads as 0 and gives the default.
    return columns > 0 ? columns : AntLevelConfig::DefaultBoxColumns;
}

void ScanBoxColumnStats(std::optional<std::string_view> text, std::map<int, int>& totalsByCol,
                        std::map<int, std::map<int, int>>& colorsByCol)
{
    totalsByCol.clear();
    colorsByCol.clear();
    if (!text) {
        return;
    }
    const std::size_t start = text->find(BoxesSegment);
    if (start == std::string_view::npos) {
        return;
    }
    const std::size_t begin = start + BoxesSegment.size();
    const std::size_t end = text->find(']', begin);
    if (end == std::string_view::npos) {
        return;
    }
    const std::string_view segment = text->substr(begin, end - begin);
    std::size_t at = 0;
    while (true) {
        const std::size_t open = segment.find('{', at);
        if (open == std::string_view::npos) {
            return;
        }
        const std::size_t close = segment.find('}', open);
        if (close == std::string_view::npos) {
            return;
        }
        const std::string_view box = segment.substr(open, close - open + 1);
        const int col = NumberAfter(box, ColToken);
        ++totalsByCol[col];
        // A box with col 1 and color 2 raises totalsByCol[1] and colorsByCol[1][2]. A column
        // holding only colour 0 gets a total but no entry in colorsByCol.
        if (const int color = NumberAfter(box, ColorToken); color != 0) {
            ++colorsByCol[col][color];
        }
        at = close + 1;
    }
}

} // namespace BoxColumnScanMath

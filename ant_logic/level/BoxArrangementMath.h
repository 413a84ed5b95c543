#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>
#include <vector>

// Checks a proposed rearrangement of all of a level's boxes: it may move boxes, never change them.
namespace BoxArrangementMath {

// What a box carries, as far as a rearrangement must keep it.
struct BoxContent {
    int color = 0;
    int antCount = 0;
    bool IsQuestionMark = false;
    int ConnectCol = -1;
    int ConnectIdx = -1;

    friend auto operator<=>(const BoxContent&, const BoxContent&) = default;
};

// Null when newBoxes may replace the record's boxes (same count, every box present with at least one ant
// in an existing column, the same contents), else the message for the designer. A null record is a
// message too.
std::optional<std::string> ValidateReplacement(const AntLevelConfig* cfg, const RecordList<AntBoxConfig>& newBoxes);

// The contents of the present boxes, sorted by colour, ants, question mark, partner column and index.
std::vector<BoxContent> ContentMultiset(const RecordList<AntBoxConfig>& boxes);

} // namespace BoxArrangementMath

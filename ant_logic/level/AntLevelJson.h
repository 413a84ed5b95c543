#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What reading a level file gave: the record, or a message saying what was wrong and where.
struct AntLevelReadResult {
    std::optional<AntLevelConfig> Level;
    std::string Error;
    // Keys the record does not know, one remark each in file order, naming where they stand and the key
    // meant when only the letter case differs. The file is read all the same.
    std::vector<std::string> Warnings;
};

// The level file format: one JSON object whose keys are the record's field names (case-sensitive).
// Absent keys keep the defaults, unknown keys are named in a warning (those of the top object are kept
// in UnknownKeys and written back), a repeated key keeps its first value, absent and empty lists stay
// apart, null list entries are kept, and integers must fit in 32 bits. A level beyond the limits of
// AntLevelLimits is refused.
namespace AntLevelJson {

// Arrays and objects nested deeper than this are refused.
inline constexpr int MaxDepth = 512;

// Parses a level text. Bad input (broken JSON, a value of the wrong type, an integer out of range,
// nesting deeper than MaxDepth, a NUL byte, a picture or a box row beyond AntLevelLimits) gives no
// record and an error message; it never throws.
AntLevelReadResult Read(std::string_view text);

// The compact JSON text of a record (no white space, keys in declaration order, absent lists and
// absent text left out), as the raw text scan of the editing tools expects.
std::string Write(const AntLevelConfig& level);

} // namespace AntLevelJson

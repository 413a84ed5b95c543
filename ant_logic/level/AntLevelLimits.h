#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How large a level may be, for every reader of level files (the game and the designer's tools): a
// level beyond these is refused when it is read, before anything is built from it.
namespace AntLevelLimits {

inline constexpr int MaxCellsPerSide = 1000;
inline constexpr int MaxBoxColumns = 1000;

// Why a picture of rows x cols cells is too large for a level, or none.
inline std::optional<std::string> PictureTooLarge(std::int64_t rows, std::int64_t cols)
{
    if (rows <= MaxCellsPerSide && cols <= MaxCellsPerSide) {
        return std::nullopt;
    }
    return "picture " + std::to_string(rows) + "×" + std::to_string(cols) + " is larger than " +
           std::to_string(MaxCellsPerSide) + " cells per side";
}

// Why a level of that many box columns is too wide, or none.
inline std::optional<std::string> TooManyColumns(std::int64_t columns)
{
    if (columns <= MaxBoxColumns) {
        return std::nullopt;
    }
    return std::to_string(columns) + " box columns, more than " + std::to_string(MaxBoxColumns);
}

} // namespace AntLevelLimits

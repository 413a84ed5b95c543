#pragma once

#include <cstdint>
#include <functional>
#include <string>

// An integer picture cell coordinate: X is the column (0 at the left), Y the row (0 at the bottom).
struct GridPos {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    constexpr GridPos() = default;
    constexpr GridPos(std::int32_t x, std::int32_t y) : X(x), Y(y) {}

    // The row (Y) and the column (X).
    constexpr std::int32_t R() const { return Y; }
    constexpr std::int32_t C() const { return X; }

    constexpr bool Equals(const GridPos& other) const { return X == other.X && Y == other.Y; }
    friend constexpr bool operator==(const GridPos& a, const GridPos& b) { return a.Equals(b); }

    // Y + 31 * X with 32-bit wrapping.
    std::int32_t GetHashCode() const;
    // "(X,Y)", e.g. (3,7).
    std::string ToString() const;
};

template <>
struct std::hash<GridPos> {
    std::size_t operator()(const GridPos& p) const noexcept { return static_cast<std::uint32_t>(p.GetHashCode()); }
};

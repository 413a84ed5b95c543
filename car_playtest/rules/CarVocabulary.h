#pragma once
// The car puzzle's shared vocabulary: the kinds of board piece, the colours with their display colours
// and names, the side a storage faces, the car elements, the sixteen wall shapes, the board's cell keys,
// the screen constants, the skill ids and the resource names formed from a colour. Level files carry
// the enumerations as their integer values. Standard library only: the level record, the pieces and the
// editor all include it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// Kind of piece on the board. There is no value 1.
enum class BlockType : std::int32_t { None = -1, Block = 0, Barrier = 2, Storage = 3 };

/// Colour of a car, a passenger, a key or a lock.
enum class BlockColor : std::int32_t {
    Lemon = 0,
    Brown = 1,
    Yellow = 2,
    Green = 3,
    Blue = 4,
    Cyan = 5,
    Purple = 6,
    Pink = 7,
    Orange = 8,
    Red = 9,
    Teal = 10,
    Black = 11,
};

/// The side to which a storage releases its cars.
enum class TargetDirection : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

/// Kind of element on a piece.
enum class BlockElementType : std::int32_t { Normal = 0, Ice = 1, Question = 2, Key = 3, Lock = 4 };

/// Declared with the vocabulary; nothing branches on it.
enum class BlockMode : std::int32_t { Static = 0, Editor = 1, Normal = 2 };

/// The look of one wall cell: four flags, 1 where the neighbour above, right, below, left is a wall;
/// the value is 8 x above + 4 x right + 2 x below + left.
enum class BarrierShape : std::int32_t {
    Shape_0_0_0_0 = 0,
    Shape_0_0_0_1 = 1,
    Shape_0_0_1_0 = 2,
    Shape_0_0_1_1 = 3,
    Shape_0_1_0_0 = 4,
    Shape_0_1_0_1 = 5,
    Shape_0_1_1_0 = 6,
    Shape_0_1_1_1 = 7,
    Shape_1_0_0_0 = 8,
    Shape_1_0_0_1 = 9,
    Shape_1_0_1_0 = 10,
    Shape_1_0_1_1 = 11,
    Shape_1_1_0_0 = 12,
    Shape_1_1_0_1 = 13,
    Shape_1_1_1_0 = 14,
    Shape_1_1_1_1 = 15,
};

/// Names as the level files and templates spell them ("Block", "Ice", "Red", "Shape_1_0_1_0").
std::string_view BlockTypeName(BlockType type);
std::string_view BlockElementTypeName(BlockElementType type);
/// The colour's name; a value outside the table gives its decimal text.
std::string BlockColorName(BlockColor color);
std::string_view BarrierShapeName(BarrierShape shape);

/// Display colours and names by colour value.
namespace BlockGameColorConst {

/// Red, green, blue, alpha.
using Rgba = std::array<float, 4>;

/// The display colour; white outside 0..11.
Rgba GetColor(BlockColor color);
Rgba GetColor(int color);
/// The display name; "白色" outside 0..11.
std::string GetColorChineseName(BlockColor color);
std::string GetColorChineseName(int color);

} // namespace BlockGameColorConst

/// Constants of the board scene.
namespace BlockGameConst {

inline constexpr float ResolutionWidth = 720.0f;
inline constexpr float ResolutionHeight = 1280.0f;
/// World size of one cell.
inline constexpr float GridWidth = 2.0f;
inline constexpr float GridGap = 0.0f;

/// The three ratios of a screen size in pixels.
float Radio(float width, float height);
float WidthRadio(float width);
float ScaleRadio(float width, float height);

} // namespace BlockGameConst

namespace CarRules {

/// Item ids of the three skills.
inline constexpr int kSkillQuickFill = 10011;
inline constexpr int kSkillQuickPark = 10012;
inline constexpr int kSkillResort = 10013;

/// A board cell: rows count upward from 0 at the bottom, cars leave past the top row.
struct Cell {
    int row = 0;
    int col = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

/// "{row}_{col}" in plain decimal ("3_5", "-1_2").
std::string CellKey(int row, int col);
inline std::string CellKey(const Cell& cell) { return CellKey(cell.row, cell.col); }
/// Row and column of a key that splits on "_" into exactly two integers; nothing otherwise.
std::optional<Cell> ParseCellKey(std::string_view key);
/// A decimal integer as the level tools read one (blanks around it and a sign allowed); nothing when
/// the text is not one or does not fit.
std::optional<int> ParseInt(std::string_view text);

/// The cell a storage at (row, col) faces; nothing for None and for values outside the enumeration.
std::optional<Cell> TargetCell(int row, int col, TargetDirection direction);

/// The wall shape of four neighbour flags (found by its composed name, as the editor reads it).
BarrierShape BarrierShapeFromFlags(bool up, bool right, bool down, bool left);
/// The shape as a wall shows it: its name without "Shape_" ("1_0_1_0").
std::string BarrierShapeLabel(BarrierShape shape);

/// Nearest whole number, halves to the even neighbour (2.5 -> 2, 14.4 -> 14): every rounding of the
/// car puzzle goes through here.
int RoundHalfEven(float value);

/// Resource names formed from a colour value or name.
std::string PlombBlockMaterialPath(BlockColor color);
std::string PlombyRollMaterialPath(BlockColor color);
std::string ShearMaterialPath(BlockColor color);
std::string LegoMaterialPath(BlockColor color);
/// Part sprite of a passenger: colour value, then the part's sprite index from 1.
std::string TrashSpritePath(BlockColor color, int spriteIndex);
/// Part sprite of a hidden passenger.
std::string HiddenTrashSpritePath(int spriteIndex);
std::string RopeSegmentName(int type);
std::string SlotBarSpritePath(BlockColor color);
/// "Prefabs/Elements/" + type name + "Element".
std::string ElementTemplatePath(BlockElementType type);
/// "Prefabs/Blocks/{0}Item" with the type's name (the editor's piece templates).
std::string BlockTemplatePath(BlockType type);

inline constexpr std::string_view kSegmentSpritePath = "Sprites/Segment/b";

} // namespace CarRules

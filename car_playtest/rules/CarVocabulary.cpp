/*
 * Turns the vocabulary's integer values into names, display colours, resource paths and cell keys,
 * and reads integers and cell keys back from text. The colour and shape lookups index a constant
 * table directly by the enumeration's value, with InTable in front, so a value outside the table
 * gives a fallback instead of a read past the end. The path builders put a fixed prefix before a
 * number or a name taken from these lookups. No function keeps state, so they can be called in any
 * order.
 */
#include "car_playtest/rules/CarVocabulary.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Position is the BlockColor value, here and in the two colour tables below, so a new colour needs
// an entry at the same place in all three.
constexpr std::array<std::string_view, 12> kColorNames = {"Lemon",  "Brown", "Yellow", "Green", "Blue", "Cyan",
                                                          "Purple", "Pink",  "Orange", "Red",   "Teal", "Black"};

constexpr std::array<BlockGameColorConst::Rgba, 12> kDisplayColors = {{
    {0.64f, 1.0f, 0.02f, 1.0f},
    {0.5f, 0.25f, 0.0f, 1.0f},
    {1.0f, 0.92156863f, 0.015686275f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f},
    {0.5f, 0.0f, 0.5f, 1.0f},
    {1.0f, 0.5f, 0.5f, 1.0f},
    {1.0f, 0.647f, 0.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.66f, 0.44f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
}};

constexpr std::array<std::string_view, 12> kChineseNames = {"柠色", "棕色", "黄色", "绿色", "蓝色", "青色",
                                                            "紫色", "粉色", "橙色", "红色", "蓝绿", "黑色"};

// Position is the four flags read as a binary number: Shape_1_0_1_0 stands at 8 + 2 = 10.
// BarrierShapeFromFlags returns the position as the enumeration value, so the order must not
// change.
constexpr std::array<std::string_view, 16> kShapeNames = {
    "Shape_0_0_0_0", "Shape_0_0_0_1", "Shape_0_0_1_0", "Shape_0_0_1_1", "Shape_0_1_0_0", "Shape_0_1_0_1",
    "Shape_0_1_1_0", "Shape_0_1_1_1", "Shape_1_0_0_0", "Shape_1_0_0_1", "Shape_1_0_1_0", "Shape_1_0_1_1",
    "Shape_1_1_0_0", "Shape_1_1_0_1", "Shape_1_1_1_0", "Shape_1_1_1_1"};

// For the twelve colours 0 and 11 pass, while -1 and 12 fail.
bool InTable(int value, std::size_t size) { return value >= 0 && static_cast<std::size_t>(value) < size; }

std::string ColorValue(BlockColor color) { return std::to_string(static_cast<int>(color)); }

} // namespace

std::string_view BlockTypeName(BlockType type)
{
    switch (type) {
    case BlockType::None: return "None";
    case BlockType::Block: return "Block";
    case BlockType::Barrier: return "Barrier";
    case BlockType::Storage: return "Storage";
    }
    // Reached by a value with no enumerator, such as 1. BlockTemplatePath then yields
    // "Prefabs/Blocks/Item".
    return "";
}

std::string_view BlockElementTypeName(BlockElementType type)
{
    switch (type) {
    case BlockElementType::Normal: return "Normal";
    case BlockElementType::Ice: return "Ice";
    case BlockElementType::Question: return "Question";
    case BlockElementType::Key: return "Key";
    case BlockElementType::Lock: return "Lock";
    }
    return "";
}

std::string BlockColorName(BlockColor color)
{
    const int value = static_cast<int>(color);
    // Red gives "Red" and 12 gives "12", so LegoMaterialPath still gets a non-empty suffix for an
    // unknown colour.
    return InTable(value, kColorNames.size()) ? std::string(kColorNames[value]) : std::to_string(value);
}

std::string_view BarrierShapeName(BarrierShape shape)
{
    const int value = static_cast<int>(shape);
    // The view refers to a string literal, so it stays valid after the call; an unknown shape
    // gives an empty view.
    return InTable(value, kShapeNames.size()) ? kShapeNames[value] : std::string_view();
}

namespace BlockGameColorConst {

Rgba GetColor(int color) { return InTable(color, kDisplayColors.size()) ? kDisplayColors[color] : Rgba{1, 1, 1, 1}; }

Rgba GetColor(BlockColor color) { return GetColor(static_cast<int>(color)); }

std::string GetColorChineseName(int color)
{
    return std::string(InTable(color, kChineseNames.size()) ? kChineseNames[color] : "白色");
}

std::string GetColorChineseName(BlockColor color) { return GetColorChineseName(static_cast<int>(color)); }

} // namespace BlockGameColorConst

namespace BlockGameConst {

// 0.5625 is 720 / 1280, so the design resolution gives 1 and a narrower screen gives more: 1080 x
// 2400 is 0.5625 / 0.45 = 1.25.
float Radio(float width, float height) { return 0.5625f / (width / height); }

float WidthRadio(float width) { return width / 720.0f; }

// The same ratio as Radio, reached through height / width; the two agree apart from float
// rounding.
float ScaleRadio(float width, float height) { return (height / width) / 1.7777778f; }

} // namespace BlockGameConst

namespace CarRules {

// Writes no padding or plus sign, so each cell has one spelling and keys can be compared as
// strings, as StorageOnOtherParked does.
std::string CellKey(int row, int col) { return std::to_string(row) + "_" + std::to_string(col); }

// Strips blanks, takes off one sign, reads the digits as a magnitude and applies the sign last. "
// -12 " gives -12; "12a", "+" and "" give nothing.
std::optional<int> ParseInt(std::string_view text)
{
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a leading minus itself, so without this test "--5" would be read as 5.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    // Wider than int because the magnitude of INT_MIN, 2147483648, does not fit an int before it
    // is negated.
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The end test refuses trailing characters; the error test catches missing digits and a
    // magnitude too large even for long long.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<Cell> ParseCellKey(std::string_view key)
{
    const std::size_t split = key.find('_');
    // Exactly one underscore is required: "35" and "3_5_1" are both refused. "3_" passes here but
    // fails below, as its column text is empty.
    if (split == std::string_view::npos || key.find('_', split + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> row = ParseInt(key.substr(0, split));
    const std::optional<int> col = ParseInt(key.substr(split + 1));
    if (!row || !col) {
        return std::nullopt;
    }
    return Cell{*row, *col};
}

// Up adds to the row because rows count from the bottom. The board's limits are not checked: Down
// from row 0 gives row -1.
std::optional<Cell> TargetCell(int row, int col, TargetDirection direction)
{
    switch (direction) {
    case TargetDirection::Up: return Cell{row + 1, col};
    case TargetDirection::Down: return Cell{row - 1, col};
    case TargetDirection::Left: return Cell{row, col - 1};
    case TargetDirection::Right: return Cell{row, col + 1};
    case TargetDirection::None: break;
    }
    return std::nullopt;
}

// Composes the name and uses its table position as the value: up and down set give
// "Shape_1_0_1_0", position 10. All sixteen combinations are in the table, so the loop finds a
// match as long as the spelling here and there agrees.
BarrierShape BarrierShapeFromFlags(bool up, bool right, bool down, bool left)
{
    const auto flag = [](bool set) { return set ? "1" : "0"; };
    const std::string name = std::string("Shape_") + flag(up) + "_" + flag(right) + "_" + flag(down) + "_" + flag(left);
    for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
        if (kShapeNames[i] == name) {
            return static_cast<BarrierShape>(i);
        }
    }
    return BarrierShape::Shape_0_0_0_0;
}

std::string BarrierShapeLabel(BarrierShape shape)
{
    std::string_view name = BarrierShapeName(shape);
    constexpr std::string_view prefix = "Shape_";
    // An unknown shape has an empty name, which fails this test and comes back as an empty label.
    if (name.substr(0, prefix.size()) == prefix) {
        name.remove_prefix(prefix.size());
    }
    return std::string(name);
}

// Splits the value into its floor and a fraction from 0 up. The value must be finite and its
// rounded result must fit an int, since the final cast has no defined result otherwise.
int RoundHalfEven(float value)
{
    // value - floor(value) is exact in single precision, so the half test sees the value as stored.
    const float below = std::floor(value);
    const float fraction = value - below;
    float result = below;
    // A half moves up only from an odd floor: 2.5 stays at 2, 3.5 becomes 4, and -2.5 has floor -3
    // and becomes -2. The test is against zero because fmod of a negative odd number is -1, not 1.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f)) {
        result = below + 1.0f;
    }
    return static_cast<int>(result);
}

std::string PlombBlockMaterialPath(BlockColor color) { return "Materials/PlombBlock_" + ColorValue(color); }

std::string PlombyRollMaterialPath(BlockColor color) { return "Materials/PlombyRoll_" + ColorValue(color); }

std::string ShearMaterialPath(BlockColor color) { return "Materials/Y_Shear_" + ColorValue(color); }

// Uses the colour's name where the other materials use its number: Red gives
// "Materials/Y_Lego_Red" but "Materials/Y_Shear_9".
std::string LegoMaterialPath(BlockColor color) { return "Materials/Y_Lego_" + BlockColorName(color); }

std::string TrashSpritePath(BlockColor color, int spriteIndex)
{
    return "Sprites/Trash/" + ColorValue(color) + "_" + std::to_string(spriteIndex);
}

std::string HiddenTrashSpritePath(int spriteIndex) { return "Sprites/Trash/none_" + std::to_string(spriteIndex); }

std::string RopeSegmentName(int type) { return "RopeSegment_" + std::to_string(type); }

std::string SlotBarSpritePath(BlockColor color) { return "Sprites/Slot/slot_color" + ColorValue(color); }

std::string ElementTemplatePath(BlockElementType type)
{
    return "Prefabs/Elements/" + std::string(BlockElementTypeName(type)) + "Element";
}

std::string BlockTemplatePath(BlockType type) { return "Prefabs/Blocks/" + std::string(BlockTypeName(type)) + "Item"; }

} // namespace CarRules

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The ant level record: each field's name is its key in the level file. A list may be absent
// (std::nullopt) or present, and a present list of records keeps the null entries the file holds, so
// that validation can tell "missing" from "empty" and report null entries.
template <class T>
using RecordList = std::optional<std::vector<std::optional<T>>>;

// A cell reference inside the mechanic records: r is the row, c the column.
struct PixelRef {
    std::int32_t r = 0;
    std::int32_t c = 0;

    friend bool operator==(const PixelRef&, const PixelRef&) = default;
};

using PixelRefList = std::optional<std::vector<PixelRef>>;

// One solid cell of the picture; colour 0 adds nothing.
struct PixelEntry {
    std::int32_t r = 0;
    std::int32_t c = 0;
    std::int32_t color = 0;
    bool IsHidden = false;

    friend bool operator==(const PixelEntry&, const PixelEntry&) = default;
};

// One colour of the picture; the game draws colours by id, so r, g, b are only kept.
struct PaletteEntry {
    std::int32_t id = 0;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// One box of a level: its column, ants, colour and mechanic bits.
struct AntBoxConfig {
    static constexpr std::int32_t SpecialStatusFrozen = 2;
    static constexpr std::int32_t SpecialStatusSwitch = 32;
    static constexpr std::int32_t SpecialStatusSwap = 64;
    static constexpr std::int32_t SpecialStatusCursed = 16;

    std::int32_t col = 0;
    std::int32_t antCount = 0;
    std::int32_t color = 0;
    bool IsQuestionMark = false;
    std::int32_t ConnectCol = -1;
    std::int32_t ConnectIdx = -1;
    std::int32_t specialStatus = 0;
    std::int32_t frozenCount = 0;
    bool initSwitch = false;
    std::int32_t swapTargetX = 0;
    std::int32_t swapTargetY = 0;

    // A new record with every field equal to this one's.
    AntBoxConfig Clone() const { return *this; }

    bool IsFrozen() const { return (specialStatus & SpecialStatusFrozen) != 0; }
    bool IsCursedBox() const { return (specialStatus & SpecialStatusCursed) != 0; }
    bool IsSwitchBox() const { return (specialStatus & SpecialStatusSwitch) != 0; }
    bool IsSwapBox() const { return (specialStatus & SpecialStatusSwap) != 0; }
    bool IsConnectBox() const { return ConnectCol >= 0 && ConnectIdx >= 0; }

    friend bool operator==(const AntBoxConfig&, const AntBoxConfig&) = default;
};

// An ice cover: loses a hit point with every pickup anywhere on the picture.
struct IceBlockConfig {
    std::int32_t id = 0;
    std::int32_t hp = 0;
    PixelRefList coveredPixels;

    friend bool operator==(const IceBlockConfig&, const IceBlockConfig&) = default;
};

// A wooden cover: loses a hit point with every hammer that reaches a column head.
struct WoodenBlockConfig {
    std::int32_t id = 0;
    std::int32_t hp = 0;
    PixelRefList coveredPixels;

    friend bool operator==(const WoodenBlockConfig&, const WoodenBlockConfig&) = default;
};

// A lock placeholder that opens once keyCount keys of its colour are collected.
struct LockConfig {
    std::int32_t col = 0;
    std::int32_t position = 0;
    std::int32_t color = 0;
    std::int32_t keyCount = 0;

    friend bool operator==(const LockConfig&, const LockConfig&) = default;
};

// A hammer placeholder that strikes a wooden cover when it reaches the head.
struct HammerConfig {
    std::int32_t col = 0;
    std::int32_t position = 0;

    friend bool operator==(const HammerConfig&, const HammerConfig&) = default;
};

// A clamp placeholder; slot 4 stays blocked until it reaches the head.
struct ClampConfig {
    std::int32_t col = 0;
    std::int32_t position = 0;

    friend bool operator==(const ClampConfig&, const ClampConfig&) = default;
};

// One big block over a rectangle of cells; hiddenPixels is editor memory.
struct BigBlockConfig {
    std::int32_t id = 0;
    std::int32_t hp = 0;
    std::int32_t color = 0;
    PixelRefList cells;
    RecordList<PixelEntry> hiddenPixels;

    friend bool operator==(const BigBlockConfig&, const BigBlockConfig&) = default;
};

// A pipe over boxCount boxes of a column, from startPosition on.
struct PipeConfig {
    std::int32_t col = 0;
    std::int32_t startPosition = 0;
    std::int32_t boxCount = 0;

    friend bool operator==(const PipeConfig&, const PipeConfig&) = default;
};

// A key cluster on the picture; hiddenPixels is editor memory.
struct KeyClusterConfig {
    std::int32_t color = 0;
    std::int32_t id = 0;
    PixelRefList cells;
    RecordList<PixelEntry> hiddenPixels;

    friend bool operator==(const KeyClusterConfig&, const KeyClusterConfig&) = default;
};

// One entry of a cave's stock.
struct CaveItemConfig {
    std::int32_t color = 0;
    std::int32_t amount = 0;

    friend bool operator==(const CaveItemConfig&, const CaveItemConfig&) = default;
};

// A cave: an area of the picture with a stock of pixels it pushes out.
struct CaveConfig {
    std::int32_t id = 0;
    PixelRefList cells;
    RecordList<CaveItemConfig> items;

    friend bool operator==(const CaveConfig&, const CaveConfig&) = default;
};

// One ant level.
struct AntLevelConfig {
    // The column count the raw text scan assumes without a positive boxColumns; not a file key.
    static constexpr std::int32_t DefaultBoxColumns = 3;

    std::int32_t levelId = 0;
    std::int32_t pixelRows = 0;
    std::int32_t pixelCols = 0;
    RecordList<PixelEntry> pixels;
    RecordList<PaletteEntry> palette;
    std::int32_t boxColumns = 0;
    RecordList<AntBoxConfig> boxes;
    RecordList<IceBlockConfig> iceBlocks;
    RecordList<WoodenBlockConfig> woodenBlocks;
    RecordList<LockConfig> locks;
    RecordList<HammerConfig> hammers;
    RecordList<ClampConfig> clamps;
    RecordList<BigBlockConfig> bigBlocks;
    RecordList<PipeConfig> pipes;
    RecordList<KeyClusterConfig> keys;
    RecordList<CaveConfig> caves;
    std::optional<std::string> unsupportedMechanics;
    // Keys of the file's top object that the record does not know (a designer's "author", say), each
    // with its value as compact JSON text, in file order: the writer puts them back after the known
    // keys, so that the tools keep them. Not a file key itself.
    std::vector<std::pair<std::string, std::string>> UnknownKeys;

    friend bool operator==(const AntLevelConfig&, const AntLevelConfig&) = default;
};

// The result of Validate: Ok, or the first problem's Reason.
struct LevelValidationResult {
    bool Ok = false;
    std::optional<std::string> Reason;
};

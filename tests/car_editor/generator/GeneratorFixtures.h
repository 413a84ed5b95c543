/*
 * Builds single pieces and small boards by hand for the generator's tests, and counts what a
 * generated record holds. Car, Barrier and Storage go through Piece, so a new default belongs
 * there. Nothing here keeps state: the builders return fresh values, and the counting helpers only
 * read the lists they are given.
 */
#pragma once
// Small boards for the generator's tests: pieces by cell, and counts over a generated record.

#include "car_editor/generator/LevelAutoGenerator.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <string>
#include <vector>

namespace GeneratorTesting {

// The id defaults to 0, so pieces built without one share it. Tests that tell pieces apart by
// UniqId must pass their own.
inline BlockConfig Piece(BlockType type, int row, int col, BlockColor color = BlockColor::Red, int uniqId = 0)
{
    BlockConfig piece;
    piece.UniqId = uniqId;
    piece.BlockType = type;
    piece.Row = row;
    piece.Col = col;
    piece.Color = color;
    return piece;
}

inline BlockConfig Car(int row, int col, BlockColor color = BlockColor::Red, int uniqId = 0)
{
    return Piece(BlockType::Block, row, col, color, uniqId);
}

inline BlockConfig Barrier(int row, int col, int uniqId = 0)
{
    return Piece(BlockType::Barrier, row, col, BlockColor::Red, uniqId);
}

inline BlockConfig Storage(int row, int col, std::vector<BlockColor> held, int uniqId = 0)
{
    BlockConfig storage = Piece(BlockType::Storage, row, col, BlockColor::Red, uniqId);
    // One attachment is added per held colour, in the order given, so an empty list makes a
    // storage without attachments.
    for (const BlockColor color : held) {
        TrashConfig stored;
        stored.Color = color;
        storage.Attachments.push_back(stored);
    }
    return storage;
}

/// n cars on an n x 1 board of rows, each its own cell.
inline std::vector<BlockConfig> CarsInARow(int n)
{
    std::vector<BlockConfig> cars;
    for (int i = 0; i < n; ++i) {
        cars.push_back(Car(0, i, BlockColor::Red, i + 1));
    }
    return cars;
}

inline int CountType(const std::vector<BlockConfig>& pieces, BlockType type)
{
    return static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(), [type](const BlockConfig& p) { return p.BlockType == type; }));
}

// Counts elements, not pieces, and does not look at Active: a car with two matching elements adds
// 2, and an inactive one still counts.
inline int CountElements(const std::vector<BlockConfig>& pieces, BlockElementType type)
{
    int count = 0;
    for (const BlockConfig& piece : pieces) {
        count += static_cast<int>(std::count_if(piece.Elements.begin(), piece.Elements.end(),
                                                [type](const BlockElementInfo& e) { return e.ElementType == type; }));
    }
    return count;
}

/// The message texts of the captured lines, in order.
inline std::vector<std::string> Messages(const engine::ScopedLogCapture& capture)
{
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : capture.Entries()) {
        lines.push_back(entry.message);
    }
    return lines;
}

} // namespace GeneratorTesting

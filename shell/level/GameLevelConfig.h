#pragma once
// The level-run record: the time limit and moves the level run reads for every level, and the whole
// board of the car puzzle (pieces, their elements, the passenger columns) that the car play-test plays
// and the car-level editor edits and generates. Stored as JSON text whose keys are the field names
// below, exactly as spelled; a missing key keeps the default set here, enumerations are their integer
// values, lists are arrays (an absent or null list reads as empty, never as none).
//
// Records are plain values. The level data keeps the current record and the downloaded ones behind
// shared pointers, so a caller that changes a record it was handed changes the shared copy.

// The enumerations (BlockType, BlockColor, TargetDirection, BlockElementType) are the car puzzle's
// vocabulary, shared with its rules.
#include "car_playtest/rules/CarVocabulary.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

/// One passenger of a column, or one stored car of a storage.
struct TrashConfig {
    std::int32_t GroupId = 0;
    BlockColor Color = BlockColor::Lemon;
    /// Shown with a question mark instead of its colour until play reveals it.
    bool IsHidden = false;
};

/// One element on a piece (also used by the car play-test and the editor).
struct BlockElementInfo {
    BlockElementType ElementType = BlockElementType::Normal;
    /// Pairs a key with its lock (the same id on both).
    std::int32_t LinkId = 0;
    /// Layers of an ice cover.
    std::int32_t Count = 0;
    /// Colour of a key or a lock.
    BlockColor Color = BlockColor::Lemon;
    /// Editor value, saved empty; not read in play.
    std::vector<BlockColor> TurnColors;
    /// In force; inactive elements are neither shown nor applied.
    bool Active = true;
};

/// One piece of the board.
struct BlockConfig {
    /// Identity of the piece within the level (editor and generator).
    std::int32_t UniqId = -1;
    /// 0: no group; a positive id links pieces that move together, a negative id is a swapping pair.
    std::int32_t GroupId = 0;
    /// Editor value; not read in play.
    bool GroupSwap = false;
    std::int32_t Row = 0;
    std::int32_t Col = 0;
    /// Editor value; not read in play.
    std::int32_t NeedStep = 0;
    /// Editor and generator value (barriers 0 to 15); not read in play.
    std::int32_t OriginState = 0;
    /// For a storage: the side to which it releases its cars.
    TargetDirection Direction = TargetDirection::None;
    BlockColor Color = BlockColor::Lemon;
    ::BlockType BlockType = ::BlockType::Block;
    std::vector<BlockElementInfo> Elements;
    /// For a storage: the cars it holds, released one at a time.
    std::vector<TrashConfig> Attachments;

    /// True when some element of that type is in Elements, active or not.
    bool ElementEnable(BlockElementType type) const;
    /// The first element of that type, or null.
    const BlockElementInfo* GetElementInfo(BlockElementType type) const;
    BlockElementInfo* GetElementInfo(BlockElementType type);
};

/// The level-run record.
struct GameLevelConfig {
    std::int32_t levelId = 0;
    /// Display scale of the board.
    double scale = 1.0;
    /// Time limit of a run in seconds, before the per-range bonus.
    std::int32_t gameTime = 180;
    /// Moves at the start of a run.
    std::int32_t step = 30;
    /// Board columns and rows.
    std::int32_t width = 8;
    std::int32_t height = 8;
    /// Kept for compatibility: the editor saves it empty and nothing reads it.
    std::vector<std::string> unableList;
    /// Every piece on the board.
    std::vector<BlockConfig> blockConfigs;
    /// The passenger columns, each listed from the front of the column.
    std::vector<std::vector<TrashConfig>> blindQueues;

    /// The display scale in single precision.
    float Scale() const { return static_cast<float>(scale); }
    void SetScale(float value) { scale = value; }
};

template <class A>
void JsonFields(A& a, TrashConfig& r)
{
    a("GroupId", r.GroupId)("Color", r.Color)("IsHidden", r.IsHidden);
}

template <class A>
void JsonFields(A& a, BlockElementInfo& r)
{
    a("ElementType", r.ElementType)("LinkId", r.LinkId)("Count", r.Count)("Color", r.Color)("TurnColors", r.TurnColors)(
        "Active", r.Active);
}

template <class A>
void JsonFields(A& a, BlockConfig& r)
{
    a("UniqId", r.UniqId)("GroupId", r.GroupId)("GroupSwap", r.GroupSwap)("Row", r.Row)("Col", r.Col)(
        "NeedStep", r.NeedStep)("OriginState", r.OriginState)("Direction", r.Direction)("Color", r.Color)(
        "BlockType", r.BlockType)("Elements", r.Elements)("Attachments", r.Attachments);
}

template <class A>
void JsonFields(A& a, GameLevelConfig& r)
{
    if constexpr (!A::IsReading) {
        // The editor's saves carry the single-precision property too, first as properties are written;
        // readers never set it.
        a("Scale", r.Scale());
    }
    a("levelId", r.levelId)("scale", r.scale)("gameTime", r.gameTime)("step", r.step)("width", r.width)(
        "height", r.height)("unableList", r.unableList)("blockConfigs", r.blockConfigs)("blindQueues", r.blindQueues);
}

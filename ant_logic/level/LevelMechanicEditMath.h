#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Designer-side edits that put every other mechanic of the level file on a level: covers, hidden cells,
// big blocks, key clusters with their locks, caves, clamps, hammer and lock moves, and the box states
// (frozen, switch, swap, cursed); and the palette renumbered to the colour table. Each edit returns null
// on success (a note may say what else it changed) or a message and then leaves the record as it was.
// Rectangles are rows r0..r1 and columns c0..c1, inclusive, row 0 at the bottom.
//
// What an edit keeps whole:
// - colour conservation: a source that grows or shrinks (a big block, the cells a block or key hides, a
//   cave's stock) moves the same number of ants onto or off the boxes of its colour (the last boxes of
//   the colour in file order; a colour without a box gets a new one at the tail of column 0);
// - the places boxes are named by: when an edit moves boxes to other slots of their column (a new lock,
//   hammer or clamp in front of them), connected partners and swap targets follow their boxes.
// Whether the level then validates is the caller's check (the tool refuses what would not).
namespace LevelMechanicEditMath {

using Note = std::optional<std::string>;

// An ice cover of hp over the ordinary pixels of the rectangle.
std::optional<std::string> TryPlaceIce(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int hp);

// A wooden cover of hp over the ordinary pixels of the rectangle, with the hp hammers that break it
// spread over the columns (behind their heads, at places drawn from the cover's id).
std::optional<std::string> TryPlaceWood(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int hp, Note& note);

// Marks the ordinary pixels of the rectangle hidden (their colour shows once ants can reach them).
std::optional<std::string> TryHidePixels(AntLevelConfig& cfg, int r0, int c0, int r1, int c1);

// A big block of colour and hp over the rectangle (pixels or empty cells); the pixels it covers are kept
// with it and leave the picture.
std::optional<std::string> TryPlaceBigBlock(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int color, int hp,
                                            Note& note);

// A key cluster of colour over the rectangle (pixels or empty cells) that the picture shuts off from the
// outside, the pixels it covers kept with it, and one lock of that colour at the tail of the next
// column in turn.
std::optional<std::string> TryPlaceKeyCluster(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int color,
                                              Note& note);

// A lock of colour needing keys keys at slot position of column col (the items there move back one),
// when the colour's key clusters have that many keys to spare.
std::optional<std::string> TryAddLock(AntLevelConfig& cfg, int col, int position, int color, int keys);

// A lock or hammer moved to rank toRank of column toCol (see MechanicEditMath.PlanLockMove).
std::optional<std::string> TryMoveLock(AntLevelConfig& cfg, int index, int toCol, int toRank);
std::optional<std::string> TryMoveHammer(AntLevelConfig& cfg, int index, int toCol, int toRank);

// A cave over the empty cells of the rectangle holding the stock (colour, amount) pairs.
std::optional<std::string> TryPlaceCave(AntLevelConfig& cfg, int r0, int c0, int r1, int c1,
                                        const std::vector<std::pair<int, int>>& stock, Note& note);

// The level's one clamp at slot position (1 or later) of column col; the items there move back one.
std::optional<std::string> TryAddClamp(AntLevelConfig& cfg, int col, int position);

// Box states. frozen: count picks to thaw (0 makes it a plain box again). switch: state 1 starts open,
// 0 closed, -1 is no switch box. cursed: flips. swap: boxes a and b of one column become a swap pair;
// unswap dissolves the box's pair.
std::optional<std::string> TrySetFrozen(AntLevelConfig& cfg, int boxIndex, int count);
std::optional<std::string> TrySetSwitch(AntLevelConfig& cfg, int boxIndex, int state);
std::optional<std::string> TryToggleCursed(AntLevelConfig& cfg, int boxIndex);
std::optional<std::string> TryPairSwap(AntLevelConfig& cfg, int aIndex, int bIndex);
std::optional<std::string> TryUnpairSwap(AntLevelConfig& cfg, int boxIndex);

// Every palette entry takes the id of the colour-table colour with its red, green and blue, and every
// colour of the level (cells, boxes, locks, keys, blocks, stocks) follows its entry: a picture drawn in
// the table's colours keeps them in the game.
std::optional<std::string> TryUseTableColours(AntLevelConfig& cfg, Note& note);

// Moves ants onto or off the boxes so that every colour's boxes carry what its sources need; a note
// says what moved. Refused when a box would have to go that a pipe, a pair or a lock depends on.
std::optional<std::string> BalanceBoxes(AntLevelConfig& cfg, Note& note);

} // namespace LevelMechanicEditMath

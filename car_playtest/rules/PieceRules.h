#pragma once
// The state of a board piece and of the elements a car carries, and what a parking of another car does
// to them. The scene's pieces hold this state and call these decisions; they only add the look.

#include "car_playtest/rules/BoardPaths.h"
#include "car_playtest/rules/CarVocabulary.h"

#include <optional>
#include <string>

namespace CarRules {

/// What every board piece knows.
struct PieceState {
    BlockColor blockColor = BlockColor::Red;
    BlockType blockType = BlockType::None;
    int Row = 0;
    int Col = 0;
    /// Declared; nothing reads it.
    int OriginState = 0;
    /// 0: no group; positive: a link group that leaves together; negative: a swap pair.
    int GroupId = 0;
    /// Takes part in reactions; a storage turns it off with its last release.
    bool BlockEnable = true;
    /// Has a free path out (set by the board's path tests).
    bool CanMoveOut = true;
    /// Elements may forbid tapping (ice, lock).
    bool ClickEnable = true;
    bool IsOnSlot = false;
};

/// A car is tapped only while it takes part and no element forbids it.
bool CarClickAble(const PieceState& car);
/// Quick fill takes only a car in a slot; quick park refuses a car in a group or with an active
/// question, ice or lock entry; any other skill is accepted.
bool CarSkillAble(const PieceState& car, int skillId, bool hasActiveQuestionIceOrLock);

/// What one element knows.
struct ElementState {
    BlockElementType elementType = BlockElementType::Normal;
    /// The entry's colour (keys and locks).
    BlockColor color = BlockColor::Lemon;
    /// The element still acts.
    bool ElementEnabled = true;
    /// Ice layers left.
    int iceCount = 0;
};

/// Layers of every ice cover, whatever its entry's Count.
inline constexpr int kIceLayers = 4;

/// Ice, key and lock forbid a tap while enabled; others never do.
bool ElementClickable(const ElementState& element);
/// Local z of keys and locks: -0.2 while the car can move out, 0.7 while not.
float KeyLockDepth(bool canMoveOut);

/// Four layers; the car cannot be tapped.
void IceInit(ElementState& ice, PieceState& car);

/// One melt of an ice cover.
struct IceMelt {
    bool melted = false;
    int layersLeft = 0;
    /// Parts 0 .. hiddenParts - 1 of both part lists are hidden.
    int hiddenParts = 0;
    /// The last layer went: the car can be tapped and the cover is to be cleared.
    bool cleared = false;
};

/// Another car parked: one layer melts, but only while the carrying car's stored CanMoveOut is
/// already true (the flag as last set, before the board re-tests the cars near the freed cell).
IceMelt IceOnOtherParked(ElementState& ice, PieceState& car);

/// The car cannot be tapped until a key of the lock's colour parks.
void LockInit(ElementState& lock, PieceState& car);
/// Another car parked carrying parkedKey (null when it carries none): an enabled lock of the key's
/// colour lets its car be tapped at once; true when it opens (its opening animation is to start).
bool LockOnOtherParked(const ElementState& lock, PieceState& car, const ElementState* parkedKey);
/// The lock's opening animation ended.
void LockOpened(ElementState& lock);

/// Another car parked: an enabled box opens when the live path test says its car can move out now;
/// true when it opens.
bool QuestionOnOtherParked(ElementState& question, bool carCanMoveOutNow);

/// What a storage knows beyond its piece state.
struct StorageState {
    /// Cars released so far.
    int count = 0;
    /// The cell it faces; none when it faces nowhere.
    std::optional<std::string> targetKey;
};

/// Which of the four count texts a storage shows.
enum class StorageSide { None, Up, Down, Left, Right };

/// A storage's facing after a refresh.
struct StorageFacing {
    /// False for a direction outside 0..4: the storage faces nowhere (the game logs it).
    bool validDirection = true;
    StorageSide side = StorageSide::None;
    /// Local rotation of its body about z, in radians (only with a side).
    float rotationZ = 0.0f;
};

/// Resets the count and finds the target cell from the direction's raw value.
StorageFacing StorageRefresh(StorageState& storage, const PieceState& piece, int direction);

/// What a parking does to a storage.
struct StorageRelease {
    enum class Kind {
        /// Not its target, or it is spent, empty or faces nowhere.
        None,
        /// It releases stored entry storedIndex into cell.
        Release,
        /// Its target cell already holds a piece: this release is skipped, nothing changes.
        SkipOccupied,
    };
    Kind kind = Kind::None;
    int storedIndex = -1;
    Cell cell;
    /// Cars still stored after this release (what its texts show).
    int remaining = 0;
};

/// A car parked from parked's cell. A storage whose target is that cell releases its next stored car
/// into it; the last release turns BlockEnable off. A storage without stored cars never releases, and
/// one whose target cell is occupied again by the time it would release (two storages facing one cell:
/// the first in map order has released into it) skips.
StorageRelease StorageOnOtherParked(StorageState& storage, PieceState& piece, int storedCount, const PieceState& parked,
                                    const CellTest& occupied);

/// A parked car's load on its five rope rolls: which roll takes which uniform scale.
struct RollScale {
    int roll = 0;
    float scale = 1.0f;
};

/// The roll scale for a shown load v (0 to 3 passengers); nothing above 3.
std::optional<RollScale> RopeRollScale(float value);

} // namespace CarRules

/*
 * Decides how a piece and its elements react when another car parks, writing the outcome into the
 * states passed in and returning what the caller has to show. IceInit, LockInit and StorageRefresh
 * set the starting state on which the later reactions rely. Ice and locks act on their car through
 * its ClickEnable flag, which CarClickAble then reads. A storage works through its target key and
 * its count of released cars. RopeRollScale stands apart as a plain table lookup without state.
 */
#include "car_playtest/rules/PieceRules.h"

#include <array>

namespace CarRules {

bool CarClickAble(const PieceState& car) { return car.BlockEnable && car.ClickEnable; }

// Any non-zero GroupId rules out quick park, so link groups and swap pairs are both refused.
bool CarSkillAble(const PieceState& car, int skillId, bool hasActiveQuestionIceOrLock)
{
    switch (skillId) {
    case kSkillQuickFill: return car.IsOnSlot;
    case kSkillQuickPark: return !hasActiveQuestionIceOrLock && car.GroupId == 0;
    default: return true;
    }
}

// Looks only at the element's own flag and not at the car's ClickEnable, which ice and locks set
// separately.
bool ElementClickable(const ElementState& element)
{
    switch (element.elementType) {
    case BlockElementType::Ice:
    case BlockElementType::Key:
    case BlockElementType::Lock: return !element.ElementEnabled;
    default: return true;
    }
}

float KeyLockDepth(bool canMoveOut) { return canMoveOut ? -0.2f : 0.7f; }

// The count must be set first, since the tap flag is derived from it; with four layers the flag
// becomes false.
void IceInit(ElementState& ice, PieceState& car)
{
    ice.iceCount = kIceLayers;
    car.ClickEnable = ice.iceCount <= 0;
}

// From four layers, the first melt leaves 3 with 1 part hidden; the fourth leaves 0 with 4 hidden,
// disables the ice and makes the car tappable.
IceMelt IceOnOtherParked(ElementState& ice, PieceState& car)
{
    IceMelt melt;
    // hiddenParts stays 0 on this path even after earlier melts, so it has meaning only when
    // melted is true.
    if (!car.CanMoveOut) {
        melt.layersLeft = ice.iceCount;
        return melt;
    }
    ice.iceCount -= 1;
    ice.ElementEnabled = ice.iceCount > 0;
    melt.melted = true;
    melt.layersLeft = ice.iceCount;
    melt.hiddenParts = kIceLayers - ice.iceCount;
    if (ice.iceCount <= 0) {
        car.ClickEnable = true;
        melt.cleared = true;
    }
    return melt;
}

void LockInit(ElementState& /*lock*/, PieceState& car) { car.ClickEnable = false; }

// Changes the car but not the lock, which stays enabled until the caller passes it to LockOpened.
bool LockOnOtherParked(const ElementState& lock, PieceState& car, const ElementState* parkedKey)
{
    if (!lock.ElementEnabled || parkedKey == nullptr || parkedKey->color != lock.color) {
        return false;
    }
    car.ClickEnable = true;
    return true;
}

void LockOpened(ElementState& lock) { lock.ElementEnabled = false; }

// Takes a fresh path result as an argument, unlike ice, which reads the stored CanMoveOut. Once
// open, the box is disabled and later calls return false.
bool QuestionOnOtherParked(ElementState& question, bool carCanMoveOutNow)
{
    if (!question.ElementEnabled || !carCanMoveOutNow) {
        return false;
    }
    question.ElementEnabled = false;
    return true;
}

StorageFacing StorageRefresh(StorageState& storage, const PieceState& piece, int direction)
{
    // Cleared before the direction is examined, so None or an invalid direction leaves no old
    // target behind and StorageOnOtherParked then releases nothing.
    storage.count = 0;
    storage.targetKey.reset();
    StorageFacing facing;
    if (direction < static_cast<int>(TargetDirection::None) || direction > static_cast<int>(TargetDirection::Right)) {
        facing.validDirection = false;
        return facing;
    }
    const auto target = static_cast<TargetDirection>(direction);
    switch (target) {
    // Facing nowhere is a valid setting: validDirection stays true and side stays None.
    case TargetDirection::None: return facing;
    case TargetDirection::Up:
        facing.side = StorageSide::Up;
        facing.rotationZ = 3.1415927f;
        break;
    case TargetDirection::Down:
        facing.side = StorageSide::Down;
        facing.rotationZ = 0.0f;
        break;
    case TargetDirection::Left:
        facing.side = StorageSide::Left;
        facing.rotationZ = -1.5707964f;
        break;
    case TargetDirection::Right:
        facing.side = StorageSide::Right;
        facing.rotationZ = 1.5707964f;
        break;
    }
    // A storage at row 2, column 3 facing Up gets the key "3_3".
    if (const std::optional<Cell> cell = TargetCell(piece.Row, piece.Col, target)) {
        storage.targetKey = CellKey(*cell);
    }
    return facing;
}

// The count is both the number released and the index of the next stored entry. With three stored
// cars, successive releases give indices 0, 1, 2 and remaining 2, 1, 0.
StorageRelease StorageOnOtherParked(StorageState& storage, PieceState& piece, int storedCount, const PieceState& parked,
                                    const CellTest& occupied)
{
    StorageRelease release;
    // The key's presence is tested before it is dereferenced, so this order must stay.
    if (!piece.BlockEnable || !storage.targetKey || CellKey(parked.Row, parked.Col) != *storage.targetKey) {
        return release;
    }
    if (storedCount <= 0) {
        return release;
    }
    release.cell = {parked.Row, parked.Col};
    // Without a test the cell counts as free. A skip returns before the count moves, so the same
    // stored car is next in line at a later parking.
    if (occupied && occupied(*storage.targetKey)) {
        release.kind = StorageRelease::Kind::SkipOccupied;
        release.remaining = storedCount - storage.count;
        return release;
    }
    storage.count += 1;
    // The last release disables the piece, so later parkings stop at the first test above.
    if (storage.count >= storedCount) {
        piece.BlockEnable = false;
    }
    release.kind = StorageRelease::Kind::Release;
    release.storedIndex = storage.count - 1;
    release.remaining = storedCount - storage.count;
    return release;
}

std::optional<RollScale> RopeRollScale(float v)
{
    // Each row: upper bound, roll, and the scale as a function of v, in the table's order.
    struct Row {
        float upTo;
        int roll;
        float (*scale)(float);
    };
    // The first five rows grow rolls 0 to 4 in turn from 0.8 to 1.0. The next ten run from roll 4
    // back to 0, each swelling from 1.0 to 1.2 and settling at 1.1; the last ten run from 0 to 4
    // again, from 1.1 to 1.3 and back to 1.2. For v = 1.05 the result is roll 4 at 0.05 x 2 + 1 =
    // 1.1.
    static const std::array<Row, 25> rows = {{
        {0.2f, 0, [](float x) { return x + 0.8f; }},
        {0.4f, 1, [](float x) { return x + 0.6f; }},
        {0.6f, 2, [](float x) { return x + 0.4f; }},
        {0.8f, 3, [](float x) { return x + 0.2f; }},
        {1.0f, 4, [](float x) { return x; }},
        {1.1f, 4, [](float x) { return (x - 1.0f) * 2.0f + 1.0f; }},
        {1.2f, 4, [](float x) { return 1.2f - (x - 1.1f); }},
        {1.3f, 3, [](float x) { return (x - 1.2f) * 2.0f + 1.0f; }},
        {1.4f, 3, [](float x) { return 1.2f - (x - 1.3f); }},
        {1.5f, 2, [](float x) { return (x - 1.4f) * 2.0f + 1.0f; }},
        {1.6f, 2, [](float x) { return 1.2f - (x - 1.5f); }},
        {1.7f, 1, [](float x) { return (x - 1.6f) * 2.0f + 1.0f; }},
        {1.8f, 1, [](float x) { return 1.2f - (x - 1.7f); }},
        {1.9f, 0, [](float x) { return (x - 1.8f) * 2.0f + 1.0f; }},
        {2.0f, 0, [](float x) { return 1.2f - (x - 1.9f); }},
        {2.1f, 0, [](float x) { return (x - 2.0f) * 2.0f + 1.1f; }},
        {2.2f, 0, [](float x) { return 1.3f - (x - 2.1f); }},
        {2.3f, 1, [](float x) { return (x - 2.2f) * 2.0f + 1.1f; }},
        {2.4f, 1, [](float x) { return 1.3f - (x - 2.3f); }},
        {2.5f, 2, [](float x) { return (x - 2.4f) * 2.0f + 1.1f; }},
        {2.6f, 2, [](float x) { return 1.3f - (x - 2.5f); }},
        {2.7f, 3, [](float x) { return (x - 2.6f) * 2.0f + 1.1f; }},
        {2.8f, 3, [](float x) { return 1.3f - (x - 2.7f); }},
        {2.9f, 4, [](float x) { return (x - 2.8f) * 2.0f + 1.1f; }},
        {3.0f, 4, [](float x) { return 1.3f - (x - 2.9f); }},
    }};
    for (const Row& row : rows) {
        // The first bound not below v wins, so the rows must stay in ascending order. A value
        // equal to a bound belongs to the row that ends there, and a negative load falls into the
        // first row.
        if (v <= row.upTo) {
            return RollScale{row.roll, row.scale(v)};
        }
    }
    return std::nullopt;
}

} // namespace CarRules

#pragma once

#include "ant_logic/ant/AntState.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>

class AntBox;
class AntPathSegment;

// One instruction from the rules engine to the view: a kind and the union of every kind's payload.
// Fields a kind does not fill stay zero, false or absent. Box references point at the engine's live
// boxes, which the view uses as identities and never changes; the path is shared with the ant.
struct ViewCommand {
    enum class Type : std::int32_t {
        AntEnterState = 0,
        AntRecycle = 1,
        PixelHide = 2,
        PixelPickedUp = 3,
        PixelRevealColor = 4,
        BoxFlyToSlot = 5,
        BoxDestroy = 6,
        BoxUpdateAntCount = 7,
        SlotRelease = 8,
        BoxRelocate = 9,
        QueueBoxDestroy = 10,
        ColumnCollapsed = 11,
        LevelWon = 12,
        LevelDeadlock = 13,
        PropUsed = 14,
        PlayerBoostDeactivated = 15,
        SlotExpanded = 16,
        ConnectPairBound = 17,
        ConnectPairUnbound = 18,
        IceBlockBreak = 19,
        KeyClusterPickup = 20,
        LockOpen = 21,
        HammerTrigger = 22,
        ClampTrigger = 23,
        WoodenBlockBreak = 24,
        PipeSpit = 25,
        PipeAbsorb = 26,
        PipeBreak = 27,
        CavePush = 28,
        CaveCountChanged = 29,
        CaveColorChanged = 30,
        CaveDisappear = 31,
        BoxFrozenChanged = 32,
        BoxSwitchToggled = 33,
        SwapPairBound = 34,
        SwapPairUnbound = 35,
        QueueBoxSwap = 36,
        BoxCurseChanged = 37,
    };
    static constexpr int KindCount = 38;
    static_assert(static_cast<int>(Type::BoxCurseChanged) + 1 == KindCount, "a new kind must raise KindCount");

    Type type = Type::AntEnterState;
    std::int32_t EntityId = 0;
    std::int32_t Color = 0;
    AntState State = AntState::Spawn;
    Vec3 Target;
    GridPos PixelCell;
    std::shared_ptr<const AntPathSegment> Path;
    float StayDuration = 0;
    std::int32_t SlotIndex = 0;
    std::int32_t AntCount = 0;
    std::int32_t NewSlotIndex = 0;
    const AntBox* Box = nullptr;
    const AntBox* BoxB = nullptr;
    std::int32_t Col = 0;
    std::int32_t SkillId = 0;
    float UsedSeconds = 0;
    std::int32_t BlockId = 0;
    std::int32_t KeyId = 0;
    std::int32_t CaveId = 0;
    std::int32_t CaveCount = 0;
    std::int32_t FrozenRemaining = 0;
    bool SwitchActive = false;
    bool CurseDenied = false;
    std::int32_t CurseSides = 0;
    bool CurseIsHead = false;

    // A record of the kind with every payload field at zero.
    static ViewCommand Of(Type kind)
    {
        ViewCommand c;
        c.type = kind;
        return c;
    }
};

// The kind's name ("AntEnterState", ...), or its number for a value outside the enumeration.
std::string ToString(ViewCommand::Type kind);

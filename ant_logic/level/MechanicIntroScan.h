#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The mechanics that get an introduction pop-up the first time a player meets them. The value is the
// kind's place in the intro order and its bit in the player's seen mask: new kinds go at the end only.
enum class MechanicIntroKind : std::int32_t {
    QuestionBox = 0,
    ConnectBox = 1,
    LockAndKey = 2,
    Ice = 3,
    HiddenPixel = 4,
    WoodAndHammer = 5,
    BigBlock = 6,
    Pipe = 7,
    Cave = 8,
    FrozenBox = 9,
    SwitchBox = 10,
    SwapBox = 11,
    Clamp = 12,
    CursedBox = 13,
};

// The kind's name, or its number for a value outside the enumeration.
std::string ToString(MechanicIntroKind kind);

// Which introducible mechanics a level record holds, and which of them a seen mask (bit i = All()[i]
// already introduced) has not shown yet. The scan reads the record only; the caller stores the mask.
namespace MechanicIntroScan {

// The fixed intro order: the 14 kinds by value.
const std::array<MechanicIntroKind, 14>& All();

// Whether the record shows the kind; throws AntLogic::ArgumentOutOfRangeError for an undefined kind.
bool IsPresent(const AntLevelConfig& cfg, MechanicIntroKind kind);

// Every present kind in intro order.
std::vector<MechanicIntroKind> Scan(const AntLevelConfig& cfg);

// The present kinds whose bit is not set in seenMask, in intro order.
std::vector<MechanicIntroKind> ScanUnseen(const AntLevelConfig& cfg, std::int32_t seenMask);

// The kind's bit in the mask (its index in All()); throws AntLogic::ArgumentOutOfRangeError for a kind
// that is not in All().
int BitOf(MechanicIntroKind kind);

// Whether the kind's bit (modulo 32) is set.
bool HasSeen(std::int32_t mask, MechanicIntroKind kind);

// The mask with the kind's bit (modulo 32) set.
std::int32_t MarkSeen(std::int32_t mask, MechanicIntroKind kind);

// Whether any box satisfies the predicate; false without a box list.
bool AnyBox(const AntLevelConfig& cfg, const std::function<bool(const AntBoxConfig&)>& predicate);

// Whether the list is present and not empty.
template <class List>
bool HasAny(const List& list)
{
    return list.has_value() && !list->empty();
}

} // namespace MechanicIntroScan

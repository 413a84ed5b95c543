#pragma once

#include "ant_logic/level/MechanicEditMath.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The mechanics a designer places by drawing on the picture.
enum class MechanicKind : std::int32_t {
    Ice = 0,
    Wood = 1,
    Key = 2,
    Big = 3,
    Question = 4,
};

// The kind's name, or its number for a value outside the enumeration.
std::string ToString(MechanicKind kind);

// What the editor knows of one drawn mechanic: names, what a placement needs and the texts of its tool.
struct MechanicKindInfo {
    MechanicKind Kind = MechanicKind::Ice;
    std::string Noun;
    std::string Id;
    std::optional<MechanicEditMath::PlacementBase> Basis; // none: not placed as a block
    bool RequiresHp = false;
    bool RequiresColor = false;
    bool HidesPixels = false;
    std::optional<std::string> RestoreNote;
    int DefaultHp = 0;
    std::string ToolLabel;
    std::string ToolTip;
    std::string PlaceHint;
    std::string PlaceStatus;
};

// The registry of drawn mechanics, in the order Question, Ice, Wood, Big, Key; built once on first use.
namespace MechanicKindMeta {

const std::array<MechanicKindInfo, 5>& All();

// Each kind's record, built from All().
const std::map<MechanicKind, const MechanicKindInfo*>& ByKind();

// The registered record; throws AntLogic::ArgumentOutOfRangeError for an unregistered kind.
const MechanicKindInfo& Of(MechanicKind kind);

} // namespace MechanicKindMeta

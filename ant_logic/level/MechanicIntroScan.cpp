/*
 * Derives the mechanics of a level from its record on each call and filters them against a 32-bit
 * mask of those already introduced. The fixed array in All drives everything: Scan walks it and
 * asks IsPresent about each kind, and BitOf turns a kind's index in it into the mask bit.
 * ScanUnseen joins the two halves by dropping the scanned kinds that HasSeen finds in the mask. No
 * state is kept between calls, so the mask returned by MarkSeen has to be passed in again for a
 * kind to count as seen.
 */
#include "ant_logic/level/MechanicIntroScan.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

#include <algorithm>

namespace {

// A box matches if it has at least one of the given bits, whatever other status bits it carries.
bool HasStatusBit(const AntLevelConfig& cfg, std::int32_t bit)
{
    return MechanicIntroScan::AnyBox(cfg, [bit](const AntBoxConfig& box) { return (box.specialStatus & bit) != 0; });
}

} // namespace

// IsPresent and BitOf call this while building the error for an unknown kind, so the numeric
// fallback after the switch must return and not throw.
std::string ToString(MechanicIntroKind kind)
{
    switch (kind) {
    case MechanicIntroKind::QuestionBox: return "QuestionBox";
    case MechanicIntroKind::ConnectBox: return "ConnectBox";
    case MechanicIntroKind::LockAndKey: return "LockAndKey";
    case MechanicIntroKind::Ice: return "Ice";
    case MechanicIntroKind::HiddenPixel: return "HiddenPixel";
    case MechanicIntroKind::WoodAndHammer: return "WoodAndHammer";
    case MechanicIntroKind::BigBlock: return "BigBlock";
    case MechanicIntroKind::Pipe: return "Pipe";
    case MechanicIntroKind::Cave: return "Cave";
    case MechanicIntroKind::FrozenBox: return "FrozenBox";
    case MechanicIntroKind::SwitchBox: return "SwitchBox";
    case MechanicIntroKind::SwapBox: return "SwapBox";
    case MechanicIntroKind::Clamp: return "Clamp";
    case MechanicIntroKind::CursedBox: return "CursedBox";
    }
    return std::to_string(static_cast<std::int32_t>(kind));
}

namespace MechanicIntroScan {

// Built once on first use and then shared by reference. Reordering the entries would change which
// kind each bit of an already stored mask stands for.
const std::array<MechanicIntroKind, 14>& All()
{
    static const std::array<MechanicIntroKind, 14> all = {
        MechanicIntroKind::QuestionBox, MechanicIntroKind::ConnectBox,  MechanicIntroKind::LockAndKey,
        MechanicIntroKind::Ice,         MechanicIntroKind::HiddenPixel, MechanicIntroKind::WoodAndHammer,
        MechanicIntroKind::BigBlock,    MechanicIntroKind::Pipe,        MechanicIntroKind::Cave,
        MechanicIntroKind::FrozenBox,   MechanicIntroKind::SwitchBox,   MechanicIntroKind::SwapBox,
        MechanicIntroKind::Clamp,       MechanicIntroKind::CursedBox,
    };
    return all;
}

// The two-part mechanics count as present with either half alone, such as a lock without a key.
// HasAny does not look at the entries, so a list holding only null entries counts too, whereas the
// box and pixel tests skip nulls.
bool IsPresent(const AntLevelConfig& cfg, MechanicIntroKind kind)
{
    switch (kind) {
    case MechanicIntroKind::QuestionBox: return AnyBox(cfg, [](const AntBoxConfig& box) { return box.IsQuestionMark; });
    case MechanicIntroKind::ConnectBox: return AnyBox(cfg, [](const AntBoxConfig& box) { return box.IsConnectBox(); });
    case MechanicIntroKind::LockAndKey: return HasAny(cfg.locks) || HasAny(cfg.keys);
    case MechanicIntroKind::Ice: return HasAny(cfg.iceBlocks);
    // The flag on the picture's own pixels decides; the hiddenPixels lists of key clusters and big
    // blocks are not consulted.
    case MechanicIntroKind::HiddenPixel:
        return cfg.pixels && std::any_of(cfg.pixels->begin(), cfg.pixels->end(),
                                         [](const auto& pixel) { return pixel && pixel->IsHidden; });
    case MechanicIntroKind::WoodAndHammer: return HasAny(cfg.woodenBlocks) || HasAny(cfg.hammers);
    case MechanicIntroKind::BigBlock: return HasAny(cfg.bigBlocks);
    case MechanicIntroKind::Pipe: return HasAny(cfg.pipes);
    case MechanicIntroKind::Cave: return HasAny(cfg.caves);
    // The status kinds share one bit field, so a single box with two of these bits makes two kinds
    // present.
    case MechanicIntroKind::FrozenBox: return HasStatusBit(cfg, AntBoxConfig::SpecialStatusFrozen);
    case MechanicIntroKind::SwitchBox: return HasStatusBit(cfg, AntBoxConfig::SpecialStatusSwitch);
    case MechanicIntroKind::SwapBox: return HasStatusBit(cfg, AntBoxConfig::SpecialStatusSwap);
    case MechanicIntroKind::Clamp: return HasAny(cfg.clamps);
    case MechanicIntroKind::CursedBox: return HasStatusBit(cfg, AntBoxConfig::SpecialStatusCursed);
    }
    // Reached by a kind without a case above. If such a kind were in All, Scan would throw for
    // every level, because it asks about each entry.
    throw AntLogic::ArgumentOutOfRangeError(
        "kind", ToString(kind),
        AntLogic::Format("机关教学条目 {0} 未登记 MechanicIntroScan.IsPresent(新种类须同步谓词/文案表/All/测试四处)",
                         kind));
}

std::vector<MechanicIntroKind> Scan(const AntLevelConfig& cfg)
{
    std::vector<MechanicIntroKind> present;
    for (const MechanicIntroKind kind : All()) {
        if (IsPresent(cfg, kind)) {
            present.push_back(kind);
        }
    }
    return present;
}

// With QuestionBox, Ice and Pipe present and a mask of 9 (bits 0 and 3), only Pipe is returned.
std::vector<MechanicIntroKind> ScanUnseen(const AntLevelConfig& cfg, std::int32_t seenMask)
{
    std::vector<MechanicIntroKind> unseen;
    for (const MechanicIntroKind kind : Scan(cfg)) {
        if (!HasSeen(seenMask, kind)) {
            unseen.push_back(kind);
        }
    }
    return unseen;
}

int BitOf(MechanicIntroKind kind)
{
    const auto& all = All();
    const auto it = std::find(all.begin(), all.end(), kind);
    if (it == all.end()) {
        throw AntLogic::ArgumentOutOfRangeError(
            "kind", ToString(kind),
            AntLogic::Format("{0} 不在 MechanicIntroScan.All(掩码位=下标,新种类须尾部追加)", kind));
    }
    return static_cast<int>(it - all.begin());
}

bool HasSeen(std::int32_t mask, MechanicIntroKind kind)
{
    // The modulo keeps the shift below the width of the type, where a larger shift would be
    // undefined. For Ice the bit is 3, so a mask of 8 gives true.
    const unsigned bit = static_cast<unsigned>(BitOf(kind)) % 32u;
    return ((static_cast<std::uint32_t>(mask) >> bit) & 1u) != 0;
}

std::int32_t MarkSeen(std::int32_t mask, MechanicIntroKind kind)
{
    const unsigned bit = static_cast<unsigned>(BitOf(kind)) % 32u;
    // Setting a bit that is already set changes nothing, so repeated calls are harmless. Mask 1
    // with LockAndKey (bit 2) gives 1 | 4 = 5. The unsigned 1 lets even bit 31 be set without
    // signed overflow.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) | (1u << bit));
}

bool AnyBox(const AntLevelConfig& cfg, const std::function<bool(const AntBoxConfig&)>& predicate)
{
    if (!cfg.boxes) {
        return false;
    }
    // Null entries are skipped before the predicate runs, so it can use its box without a check;
    // the search stops at the first match.
    return std::any_of(cfg.boxes->begin(), cfg.boxes->end(), [&](const auto& box) { return box && predicate(*box); });
}

} // namespace MechanicIntroScan

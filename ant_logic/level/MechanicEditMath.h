#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace AntLogic {
class Random;
}

// Level-editing arithmetic without state: column item counts, moving, inserting and removing the locks
// and hammers between a column's boxes, hammer-wood balance, placement checks of drawn mechanics, fresh
// ids and key quotas. A placeholder's position is its index in its column's item list; the boxes fill
// the remaining indexes in file order. Plans and checks return a message (none when fine) and change
// nothing; apply, insert and shift steps trust their input.
namespace MechanicEditMath {

// --- placement defaults and records ------------------------------------------------------------

inline constexpr int DefaultIceHp = 500;
inline constexpr int DefaultWoodenHp = 3;
inline constexpr int DefaultBigHp = 10;
inline constexpr int DefaultLockKeyCount = 1;

// Which cells a drawn rectangle may cover.
enum class PlacementBase {
    CoverPixels = 0,   // ordinary pixels only (ice, wood)
    EmptyOrPixels = 1, // pixels or empty cells (big blocks, key clusters)
};

// Where a lock or hammer move lands; a refused plan holds false, 0, 0.
struct PlaceholderMovePlan {
    bool Changed = false;
    int ToCol = 0;
    int ToPos = 0;
};

// Hammers against the total hp of the wooden blocks (64-bit, so no file can overflow it).
struct HammerWoodPairing {
    int Hammers = 0;
    std::int64_t WoodHpSum = 0;

    bool Balanced() const { return Hammers == WoodHpSum; }
};

// Key clusters of a colour against the keys its locks need.
struct KeyColorPairing {
    int Color = 0;
    int Clusters = 0;
    std::int64_t RequiredKeys = 0;

    bool Balanced() const { return Clusters == RequiredKeys; }
};

// A rectangle drawn by the designer, with the hp and colour of the new block.
struct MechPlaceParams {
    int R0 = 0;
    int C0 = 0;
    int R1 = 0;
    int C1 = 0;
    int Hp = 0;
    int Color = 0;
};

// Optional hp and colour for a placement.
struct MechParams {
    std::optional<int> Hp;
    std::optional<int> Color;

    MechParams(std::optional<int> hp, std::optional<int> color) : Hp(hp), Color(color) {}
};

// What an editor shows of a placed block.
struct MechEntityInfo {
    int Id = 0;
    int Hp = 0;
    int Color = 0;
    int HiddenCount = 0;
};

// The outcome of a placement as an editor reports it.
struct MechPlaceResult {
    int Index = -1;
    std::optional<std::string> Error;
    std::optional<std::string> Note;
    std::optional<MechEntityInfo> Entity;
};

// --- column item counts and placeholder moves ---------------------------------------------------

// Column -> item count (present boxes and placeholders of every kind); columns without items are absent.
std::map<int, int> SlotTotalsByColumn(const AntLevelConfig& cfg);

// The present hammers against the hp sum of the present wooden blocks.
HammerWoodPairing CalcHammerWoodPairing(const AntLevelConfig& cfg);

// Adds delta to the position of every lock and hammer of the column at or after from.
void ShiftPlaceholdersFrom(AntLevelConfig& cfg, int col, int from, int delta);

// Plans moving a hammer (never to a column head) or a lock to rank toRank of column toCol; null and a
// plan, or the reason for refusing.
std::optional<std::string> PlanHammerMove(const AntLevelConfig& cfg, int hammerIndex, int toCol, int toRank,
                                          PlaceholderMovePlan& plan);
std::optional<std::string> PlanLockMove(const AntLevelConfig& cfg, int lockIndex, int toCol, int toRank,
                                        PlaceholderMovePlan& plan);

// Carries out a plan, shifting the other locks and hammers around it; clamps, pipes, connect partners
// and swap targets stay as they are.
void ApplyHammerMove(AntLevelConfig& cfg, int hammerIndex, const PlaceholderMovePlan& plan);
void ApplyLockMove(AntLevelConfig& cfg, int lockIndex, const PlaceholderMovePlan& plan);

// Makes room at position (locks and hammers from there move back one) and appends a hammer there.
void InsertHammerAt(AntLevelConfig& cfg, int col, int position);

// Spreads hammers over columnCount columns, the first ones getting one more; throws
// AntLogic::ArgumentError for columnCount < 1.
std::vector<int> DistributeHammers(int hammers, int columnCount);

// Adds the hammers the wooden blocks lack, spread over the non-empty columns without a pipe, each at a
// random position behind the head; null when nothing was missing, else a report for the designer.
// A clamp standing at or behind a new hammer moves back with it, so no two items share an index.
std::optional<std::string> AutoFillHammerDeficit(AntLevelConfig& cfg, AntLogic::Random& rng);

// The hammers or locks without entry index (which the caller stores); the column's later locks and
// hammers move forward one and pipes starting behind it start one earlier. Throws
// AntLogic::ArgumentOutOfRangeError for an index outside the list.
std::vector<std::optional<HammerConfig>> RemoveHammer(AntLevelConfig& cfg, int index);
std::vector<std::optional<LockConfig>> RemoveLock(AntLevelConfig& cfg, int index);

// The column of the next new lock: present locks modulo boxColumns (throws AntLogic::ArgumentError when
// boxColumns < 1).
int AutoLockColumn(const AntLevelConfig& cfg);

// A new array: src (none counts as empty) with entity appended.
template <class E>
std::vector<E> AppendEntity(const std::optional<std::vector<E>>& src, std::type_identity_t<E> entity)
{
    std::vector<E> out = src ? *src : std::vector<E>{};
    out.push_back(std::move(entity));
    return out;
}

// src without index, or src itself when it is none or the index lies outside it.
template <class E>
std::optional<std::vector<E>> RemoveEntity(const std::optional<std::vector<E>>& src, int index)
{
    if (!src || index < 0 || static_cast<std::size_t>(index) >= src->size()) {
        return src;
    }
    std::vector<E> out = *src;
    out.erase(out.begin() + index);
    return out;
}

// --- placement checks and key quotas -------------------------------------------------------------

// Whether the rectangle rows r0..r1, columns c0..c1 may take a new block on the given basis.
std::optional<std::string> CheckPlacement(const AntLevelConfig& cfg, PlacementBase basis, int r0, int c0, int r1,
                                          int c1);

// Whether a key cluster on these cells is joined to the picture's edge through open cells.
bool IsKeyReachableFromOutside(const AntLevelConfig& cfg, const std::vector<PixelRef>& cells);

// The record's own pixel entries of a colour other than 0 inside the rectangle, by row then column; none
// when there are none.
std::optional<std::vector<PixelEntry*>> CoveredPixelsInRect(AntLevelConfig& cfg, int r0, int c0, int r1, int c1);

// The colour stored for (r, c) in the hidden pixels of the key clusters, then of the big blocks; 0 for none.
int HiddenPixelColorAt(const AntLevelConfig& cfg, int r, int c);

// Every cell of a non-empty rectangle, row by row.
std::vector<PixelRef> ExpandRect(int r0, int c0, int r1, int c1);

// The ice blocks to keep once the removed cells lost their pixels: cells dropped from their covers,
// covers left empty (or already empty, or null) dropped; changed says whether anything was dropped.
RecordList<IceBlockConfig> CleanseDanglingIceRefs(AntLevelConfig& cfg, const std::vector<std::pair<int, int>>& removed,
                                                  bool& changed);

// 1 + the largest of 0 and the ids (1 for none).
int NextId(std::span<const int> existingIds);

// One pairing per colour of a key cluster or a lock, colours ascending.
std::vector<KeyColorPairing> CalcKeyLockPairing(const AntLevelConfig& cfg);

// For every colour with a key cluster (in order of first appearance in keys): clusters minus the keys its
// locks need; may be negative.
std::vector<std::pair<int, std::int64_t>> KeyQuotaByColor(const AntLevelConfig& cfg);

// preferred when it has spare keys, else the smallest colour with spare keys, else preferred.
int DefaultLockColor(const AntLevelConfig& cfg, int preferred);

// Whether a new lock of the colour needing demand keys fits the colour's spare keys; else why not.
std::optional<std::string> CheckLockQuota(const AntLevelConfig& cfg, int color, int demand);

} // namespace MechanicEditMath

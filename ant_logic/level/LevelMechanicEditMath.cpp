// The mechanic edits: covers, hidden cells, big blocks, key clusters with their locks, caves, clamps,
// hammer and lock moves, and the box states.
#include "ant_logic/level/LevelMechanicEditMath.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/BoxMechanicEditMath.h"
#include "ant_logic/level/GlobalColorRegistry.h"
#include "ant_logic/level/MechanicEditMath.h"
#include "ant_logic/level/QueueAssembly.h"

#include <algorithm>
#include <map>
#include <set>

namespace LevelMechanicEditMath {

namespace {

using Columns = std::vector<std::vector<QueueItemSpec>>;

std::string Cell(int r, int c) { return "(" + std::to_string(r) + "," + std::to_string(c) + ")"; }

std::string NoBox(int index) { return "no box at index " + std::to_string(index); }

// Builds the slot layout the record describes. A returned text means failure and an empty result
// means success, so callers read it the other way round from a bool. On failure columns keeps its
// former content, because the assignment never happens. Exceptions of other types pass through.
std::optional<std::string> Assemble(const AntLevelConfig& cfg, Columns& columns)
{
    try {
        columns = QueueAssembly::Build(cfg);
    } catch (const AntLogic::ArgumentError& e) {
        return "the columns cannot be assembled: " + e.Message();
    }
    return std::nullopt;
}

// Colour 0 is refused as well, since the table starts at 1. EnsurePaletteEntry relies on this
// check having passed.
std::optional<std::string> CheckColor(int color)
{
    if (!GlobalColorRegistry::Contains(color)) {
        return "colour " + std::to_string(color) + " is not in the colour table (1 to " +
               std::to_string(GlobalColorRegistry::MaxRegisteredId()) + ")";
    }
    return std::nullopt;
}

// Keeps the palette naming every colour a new source brings, with the table's own red, green and blue.
void EnsurePaletteEntry(AntLevelConfig& cfg, int color)
{
    if (!cfg.palette) {
        cfg.palette.emplace();
    }
    for (const auto& entry : *cfg.palette) {
        if (entry && entry->id == color) {
            return;
        }
    }
    // Get gives null for an id outside the table, so the colour must have passed CheckColor before
    // this point.
    const ColorEntry* table = GlobalColorRegistry::Get(color);
    cfg.palette->push_back(PaletteEntry{color, table->R, table->G, table->B});
}

// Gathers the ids of the present entries and lets NextId choose from them; an absent list counts
// as one without ids.
template <class T, class IdOf>
int NextIdOf(const RecordList<T>& list, IdOf idOf)
{
    std::vector<int> ids;
    if (list) {
        for (const auto& entry : *list) {
            if (entry) {
                ids.push_back(idOf(*entry));
            }
        }
    }
    return MechanicEditMath::NextId(ids);
}

// The connect partner and swap partner of every box, by box index, so that they can be named again
// once boxes stand at other slots.
struct BoxRefs {
    // An index into the record's boxes. In the two partner fields, -1 means that there is no link
    // or that the linked slot holds no box.
    int Box = -1;
    int ConnectPartner = -1;
    int SwapPartner = -1;
};

// A link in the record names a slot (column, index), which goes stale once a placeholder is put in
// ahead of it. This turns each link into a box index, which such edits leave alone, and
// RestoreRefs turns it back into a slot. The columns must be those assembled before the edit. For
// example, box 4 links to (2,3), where box 7 stands; a lock put in at slot 1 moves box 7 to slot
// 4, and the restored link reads (2,4).
std::vector<BoxRefs> CaptureRefs(const AntLevelConfig& cfg, const Columns& columns)
{
    std::vector<BoxRefs> refs;
    if (!cfg.boxes) {
        return refs;
    }
    for (int i = 0; i < static_cast<int>(cfg.boxes->size()); ++i) {
        if (!BoxMechanicEditMath::HasBox(cfg, i)) {
            continue;
        }
        const AntBoxConfig& box = BoxMechanicEditMath::BoxAt(cfg, i);
        BoxRefs ref{i};
        if (box.ConnectCol >= 0) {
            // A link to a slot without a box stays at -1, and RestoreRefs then leaves that link as
            // it is written.
            ref.ConnectPartner = BoxMechanicEditMath::BoxAtSlot(columns, box.ConnectCol, box.ConnectIdx).value_or(-1);
        }
        if (box.IsSwapBox()) {
            ref.SwapPartner = BoxMechanicEditMath::BoxAtSlot(columns, box.swapTargetX, box.swapTargetY).value_or(-1);
        }
        if (ref.ConnectPartner >= 0 || ref.SwapPartner >= 0) {
            refs.push_back(ref);
        }
    }
    return refs;
}

// Names the captured partners by the slots they have now. It assembles the columns afresh, so it
// has to run after the edit is complete, and the edit must not remove or reorder boxes, because
// the refs hold box indices.
void RestoreRefs(AntLevelConfig& cfg, const std::vector<BoxRefs>& refs)
{
    if (refs.empty()) {
        return;
    }
    Columns columns;
    if (Assemble(cfg, columns)) {
        return;
    }
    for (const BoxRefs& ref : refs) {
        AntBoxConfig& box = BoxMechanicEditMath::BoxAt(cfg, ref.Box);
        if (ref.ConnectPartner >= 0) {
            box.ConnectCol = BoxMechanicEditMath::BoxAt(cfg, ref.ConnectPartner).col;
            box.ConnectIdx = BoxMechanicEditMath::SlotOfBox(cfg, columns, ref.ConnectPartner).value_or(-1);
        }
        if (ref.SwapPartner >= 0) {
            box.swapTargetX = BoxMechanicEditMath::BoxAt(cfg, ref.SwapPartner).col;
            box.swapTargetY = BoxMechanicEditMath::SlotOfBox(cfg, columns, ref.SwapPartner).value_or(0);
        }
    }
}

// The count is also the slot just behind the last item, which is where TryPlaceKeyCluster puts a
// lock. A column without an entry in the totals counts as 0.
int ItemCount(const AntLevelConfig& cfg, int col)
{
    const std::map<int, int> totals = MechanicEditMath::SlotTotalsByColumn(cfg);
    const auto it = totals.find(col);
    return it == totals.end() ? 0 : it->second;
}

// Makes room at slot position of column col for a new placeholder: the locks, hammers and clamp there
// and behind move back one, and a pipe over those slots with them.
void OpenSlot(AntLevelConfig& cfg, int col, int position)
{
    MechanicEditMath::ShiftPlaceholdersFrom(cfg, col, position, 1);
    if (cfg.clamps) {
        // The comparison includes the slot itself: a clamp at 3 goes to 4 when the new item takes
        // slot 3.
        for (auto& clamp : *cfg.clamps) {
            if (clamp && clamp->col == col && clamp->position >= position) {
                ++clamp->position;
            }
        }
    }
    if (PipeConfig* pipe = BoxMechanicEditMath::PipeOf(cfg, col)) {
        // A pipe with start 2 and count 3 covers slots 2 to 4. A new item at slot 1 pushes its
        // start to 3; one at slot 2, 3 or 4 falls within the pipe and raises its count to 4; one
        // at slot 5 or later leaves it alone.
        if (position < pipe->startPosition) {
            ++pipe->startPosition;
        } else if (position < pipe->startPosition + pipe->boxCount) {
            ++pipe->boxCount;
        }
    }
}

// The position may equal the item count, which means appending at the tail. In a column of 4
// items, lowest 0 allows slots 0 to 4 and lowest 1 allows 1 to 4. The column is tested first, so a
// slot is never judged against a column the level does not have.
std::optional<std::string> CheckSlot(const AntLevelConfig& cfg, int col, int position, int lowest)
{
    if (col < 0 || col >= cfg.boxColumns) {
        return "column " + std::to_string(col) + " does not exist (the level has " + std::to_string(cfg.boxColumns) +
               ")";
    }
    const int total = ItemCount(cfg, col);
    if (position < lowest || position > total) {
        return "slot " + std::to_string(position) + " of column " + std::to_string(col) + " is outside " +
               std::to_string(lowest) + ".." + std::to_string(total);
    }
    return std::nullopt;
}

// Moves the record's pixel entries inside the rectangle out of the picture; those with a colour are
// returned, to be kept with the block that covers them.
std::vector<std::optional<PixelEntry>> TakePixels(AntLevelConfig& cfg, int r0, int c0, int r1, int c1)
{
    std::vector<std::optional<PixelEntry>> taken;
    if (!cfg.pixels) {
        return taken;
    }
    auto& pixels = *cfg.pixels;
    // The rectangle includes both corners, so (1,1)..(2,3) spans six cells. Null entries count as
    // outside and stay in the list.
    const auto inside = [&](const std::optional<PixelEntry>& p) {
        return p && p->r >= r0 && p->r <= r1 && p->c >= c0 && p->c <= c1;
    };
    // The copies are taken before the erase, because remove_if leaves unspecified values behind
    // the entries it keeps. Entries of colour 0 are erased with the rest but not returned, so
    // nothing remembers them.
    for (const auto& pixel : pixels) {
        if (inside(pixel) && pixel->color != 0) {
            taken.push_back(pixel);
        }
    }
    pixels.erase(std::remove_if(pixels.begin(), pixels.end(), inside), pixels.end());
    return taken;
}

std::optional<std::string> CheckHp(int hp)
{
    if (hp < 1) {
        return "hp " + std::to_string(hp) + " must be 1 or more";
    }
    return std::nullopt;
}

// Joins two notes with a semicolon: "a" and "b" become "a; b". An empty addition changes nothing,
// so no stray separator appears.
void JoinNote(Note& note, const Note& more)
{
    if (!more) {
        return;
    }
    note = note ? *note + "; " + *more : *more;
}

// Runs an edit on a copy and keeps the copy only when the edit (and the box balance after it) succeeds.
template <class Edit>
std::optional<std::string> Transaction(AntLevelConfig& cfg, bool balance, Note& note, Edit edit)
{
    // The edit may change work and refuse halfway, since the caller's record is not touched until
    // every step has succeeded.
    AntLevelConfig work = cfg;
    Note local;
    if (auto refusal = edit(work, local)) {
        return refusal;
    }
    if (balance) {
        Note balanced;
        // Balancing belongs to the same transaction, so when it refuses, the edit is dropped with
        // it. Its note is kept apart and then added behind the edit's own.
        if (auto refusal = BalanceBoxes(work, balanced)) {
            return refusal;
        }
        JoinNote(local, balanced);
    }
    // Reached when nothing has refused. Until here neither cfg nor the caller's note has changed,
    // so after a refusal both hold what they held before.
    cfg = std::move(work);
    note = local;
    return std::nullopt;
}

// The pointer leads into the record's own box list, so writes through it change the record, and it
// must not be kept across a change of that list. Null stands for an index without a box.
AntBoxConfig* Box(AntLevelConfig& cfg, int index)
{
    return BoxMechanicEditMath::HasBox(cfg, index) ? &BoxMechanicEditMath::BoxAt(cfg, index) : nullptr;
}

} // namespace

// Works on the record directly: both checks come before the first write, so a refusal leaves it
// unchanged. Ice is no colour source, so the boxes need no balancing.
std::optional<std::string> TryPlaceIce(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int hp)
{
    if (auto refusal = CheckHp(hp)) {
        return refusal;
    }
    if (auto refusal =
            MechanicEditMath::CheckPlacement(cfg, MechanicEditMath::PlacementBase::CoverPixels, r0, c0, r1, c1)) {
        return refusal;
    }
    const int id = NextIdOf(cfg.iceBlocks, [](const IceBlockConfig& b) { return b.id; });
    if (!cfg.iceBlocks) {
        cfg.iceBlocks.emplace();
    }
    cfg.iceBlocks->push_back(IceBlockConfig{id, hp, MechanicEditMath::ExpandRect(r0, c0, r1, c1)});
    return std::nullopt;
}

// Adds a wooden cover together with the hammers it needs, one for each point of hp. The cover
// brings no colour, so the boxes are not balanced. The added hammers take slots in the columns,
// which is why the box links are captured before and restored after.
std::optional<std::string> TryPlaceWood(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int hp, Note& note)
{
    return Transaction(cfg, false, note, [&](AntLevelConfig& work, Note& local) -> std::optional<std::string> {
        if (auto refusal = CheckHp(hp)) {
            return refusal;
        }
        if (auto refusal =
                MechanicEditMath::CheckPlacement(work, MechanicEditMath::PlacementBase::CoverPixels, r0, c0, r1, c1)) {
            return refusal;
        }
        // Starting from a matched level makes the deficit that is filled below this cover's own,
        // which is what lets the note give hp as the number of hammers added.
        if (!MechanicEditMath::CalcHammerWoodPairing(work).Balanced()) {
            return std::string("the level's hammers do not match its wooden covers already");
        }
        Columns columns;
        if (auto refusal = Assemble(work, columns)) {
            return refusal;
        }
        const std::vector<BoxRefs> refs = CaptureRefs(work, columns);
        const int id = NextIdOf(work.woodenBlocks, [](const WoodenBlockConfig& b) { return b.id; });
        if (!work.woodenBlocks) {
            work.woodenBlocks.emplace();
        }
        work.woodenBlocks->push_back(WoodenBlockConfig{id, hp, MechanicEditMath::ExpandRect(r0, c0, r1, c1)});
        // The seed is the new cover's id and not a clock, so the same edit on the same record
        // draws the same places.
        AntLogic::Random places(static_cast<std::uint64_t>(id));
        const std::optional<std::string> report = MechanicEditMath::AutoFillHammerDeficit(work, places);
        // Success is judged by the pairing and not by the report, which serves as refusal text
        // when hammers are still lacking.
        if (!MechanicEditMath::CalcHammerWoodPairing(work).Balanced()) {
            return report.value_or("no column takes the hammers");
        }
        RestoreRefs(work, refs);
        local = std::to_string(hp) + " hammer(s) added; move them with hammer-move";
        return std::nullopt;
    });
}

std::optional<std::string> TryHidePixels(AntLevelConfig& cfg, int r0, int c0, int r1, int c1)
{
    // Hidden cells may lie under covers, so only the rectangle's bounds are checked.
    if (r1 < r0 || c1 < c0 || r0 < 0 || c0 < 0 || r1 >= cfg.pixelRows || c1 >= cfg.pixelCols) {
        return "the rectangle " + Cell(r0, c0) + ".." + Cell(r1, c1) + " is not inside the " +
               std::to_string(cfg.pixelRows) + "×" + std::to_string(cfg.pixelCols) + " picture";
    }
    // The result holds pointers to the record's own pixels, so setting the flag below changes the
    // record without a copy back.
    const auto covered = MechanicEditMath::CoveredPixelsInRect(cfg, r0, c0, r1, c1);
    int hidden = 0;
    if (covered) {
        for (PixelEntry* pixel : *covered) {
            // Counts pixels that were visible until now: of six pixels with two hidden already,
            // four are counted. A second run over the same rectangle counts 0 and is refused,
            // having changed nothing.
            hidden += pixel->IsHidden ? 0 : 1;
            pixel->IsHidden = true;
        }
    }
    if (hidden == 0) {
        return std::string("the rectangle holds no pixel that is not hidden already");
    }
    return std::nullopt;
}

// The boxes must be balanced because two sums change at once. A block of hp 10 and colour 3 placed
// over two pixels of colour 5 adds 10 to colour 3 and takes 2 from colour 5, since pixels kept
// under a block no longer count as picture cells.
std::optional<std::string> TryPlaceBigBlock(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int color, int hp,
                                            Note& note)
{
    return Transaction(cfg, true, note, [&](AntLevelConfig& work, Note&) -> std::optional<std::string> {
        if (auto refusal = CheckHp(hp)) {
            return refusal;
        }
        if (auto refusal = CheckColor(color)) {
            return refusal;
        }
        if (auto refusal = MechanicEditMath::CheckPlacement(work, MechanicEditMath::PlacementBase::EmptyOrPixels, r0,
                                                            c0, r1, c1)) {
            return refusal;
        }
        const int id = NextIdOf(work.bigBlocks, [](const BigBlockConfig& b) { return b.id; });
        BigBlockConfig block{id, hp, color, MechanicEditMath::ExpandRect(r0, c0, r1, c1), std::nullopt};
        // The covered pixels leave the picture here, and those with a colour travel with the
        // block. When there are none, hiddenPixels stays absent instead of becoming an empty list.
        if (auto taken = TakePixels(work, r0, c0, r1, c1); !taken.empty()) {
            block.hiddenPixels = std::move(taken);
        }
        if (!work.bigBlocks) {
            work.bigBlocks.emplace();
        }
        work.bigBlocks->push_back(std::move(block));
        EnsurePaletteEntry(work, color);
        return std::nullopt;
    });
}

// Places the key and its lock in one edit, so the record never holds this key without a lock. A
// key is no colour source itself, but the pixels it covers leave the count, so the boxes are
// balanced afterwards.
std::optional<std::string> TryPlaceKeyCluster(AntLevelConfig& cfg, int r0, int c0, int r1, int c1, int color,
                                              Note& note)
{
    return Transaction(cfg, true, note, [&](AntLevelConfig& work, Note& local) -> std::optional<std::string> {
        if (auto refusal = CheckColor(color)) {
            return refusal;
        }
        if (auto refusal = MechanicEditMath::CheckPlacement(work, MechanicEditMath::PlacementBase::EmptyOrPixels, r0,
                                                            c0, r1, c1)) {
            return refusal;
        }
        if (work.boxColumns < 1) {
            return std::string("the level has no box column for the key's lock");
        }
        const std::vector<PixelRef> cells = MechanicEditMath::ExpandRect(r0, c0, r1, c1);
        KeyClusterConfig key{color, NextIdOf(work.keys, [](const KeyClusterConfig& k) { return k.id; }), cells,
                             std::nullopt};
        if (auto taken = TakePixels(work, r0, c0, r1, c1); !taken.empty()) {
            key.hiddenPixels = std::move(taken);
        }
        // Asked after TakePixels, so the pixels that stood on the key's own cells no longer shut
        // it in and the test sees the picture as it will be. Refusing this late is harmless, since
        // just the working copy has changed.
        if (MechanicEditMath::IsKeyReachableFromOutside(work, cells)) {
            return std::string("the key would be open to the outside and taken at once; put it where the picture "
                               "shuts it in");
        }
        if (!work.keys) {
            work.keys.emplace();
        }
        work.keys->push_back(std::move(key));
        EnsurePaletteEntry(work, color);
        // Its lock at the tail of the next column in turn: the player meets it last until it is moved.
        const int col = MechanicEditMath::AutoLockColumn(work);
        // The tail slot moves no other item, so neither OpenSlot nor a capture of the box links is
        // needed here.
        const int position = ItemCount(work, col);
        if (!work.locks) {
            work.locks.emplace();
        }
        work.locks->push_back(LockConfig{col, position, color, MechanicEditMath::DefaultLockKeyCount});
        // The lock was appended, so its index is the list's size less one; TryMoveLock takes that
        // index.
        local = "its lock stands at slot " + std::to_string(position) + " of column " + std::to_string(col) +
                " (lock index " + std::to_string(work.locks->size() - 1) + "; move it with lock-move)";
        return std::nullopt;
    });
}

// Puts a lock into any slot of a column, the head included, and moves what stands there and behind
// back by one. A lock brings no colour amount, so no balancing is asked for and no note arises.
std::optional<std::string> TryAddLock(AntLevelConfig& cfg, int col, int position, int color, int keys)
{
    Note unused;
    return Transaction(cfg, false, unused, [&](AntLevelConfig& work, Note&) -> std::optional<std::string> {
        if (auto refusal = CheckColor(color)) {
            return refusal;
        }
        if (keys < 1) {
            return "a lock needs 1 key or more, not " + std::to_string(keys);
        }
        if (auto refusal = CheckSlot(work, col, position, 0)) {
            return refusal;
        }
        if (auto refusal = MechanicEditMath::CheckLockQuota(work, color, keys)) {
            return refusal;
        }
        Columns columns;
        if (auto refusal = Assemble(work, columns)) {
            return refusal;
        }
        const std::vector<BoxRefs> refs = CaptureRefs(work, columns);
        // Opens a gap that the lock added below fills. RestoreRefs assembles the columns again, so
        // it has to wait until the lock is in the list; the links were captured while the columns
        // still matched the record.
        OpenSlot(work, col, position);
        if (!work.locks) {
            work.locks.emplace();
        }
        work.locks->push_back(LockConfig{col, position, color, keys});
        RestoreRefs(work, refs);
        return std::nullopt;
    });
}

namespace {

// The common course of a lock or hammer move. The plan step may refuse and describes the move, the
// apply step carries it out, and the box links are captured between the two, while the assembled
// columns still fit the record. Both steps work on the transaction's copy.
template <class Plan, class Apply>
std::optional<std::string> MovePlaceholder(AntLevelConfig& cfg, Plan plan, Apply apply)
{
    Note unused;
    return Transaction(cfg, false, unused, [&](AntLevelConfig& work, Note&) -> std::optional<std::string> {
        Columns columns;
        if (auto refusal = Assemble(work, columns)) {
            return refusal;
        }
        MechanicEditMath::PlaceholderMovePlan move;
        if (auto refusal = plan(work, move)) {
            return refusal;
        }
        const std::vector<BoxRefs> refs = CaptureRefs(work, columns);
        apply(work, move);
        RestoreRefs(work, refs);
        return std::nullopt;
    });
}

} // namespace

// Supplies just the planning and applying for locks; the copy, the box links and the commit are
// left to MovePlaceholder. The same index goes to both steps, so it must name the same lock in
// each.
std::optional<std::string> TryMoveLock(AntLevelConfig& cfg, int index, int toCol, int toRank)
{
    return MovePlaceholder(
        cfg,
        [&](const AntLevelConfig& work, MechanicEditMath::PlaceholderMovePlan& plan) {
            return MechanicEditMath::PlanLockMove(work, index, toCol, toRank, plan);
        },
        [&](AntLevelConfig& work, const MechanicEditMath::PlaceholderMovePlan& plan) {
            MechanicEditMath::ApplyLockMove(work, index, plan);
        });
}

std::optional<std::string> TryMoveHammer(AntLevelConfig& cfg, int index, int toCol, int toRank)
{
    return MovePlaceholder(
        cfg,
        [&](const AntLevelConfig& work, MechanicEditMath::PlaceholderMovePlan& plan) {
            return MechanicEditMath::PlanHammerMove(work, index, toCol, toRank, plan);
        },
        [&](AntLevelConfig& work, const MechanicEditMath::PlaceholderMovePlan& plan) {
            MechanicEditMath::ApplyHammerMove(work, index, plan);
        });
}

// Places a cave with its stock on free cells. The stock amounts count towards colour conservation
// in full, so a stock of (3, 5) and (4, 2) adds 5 to colour 3 and 2 to colour 4, and the boxes are
// balanced against that.
std::optional<std::string> TryPlaceCave(AntLevelConfig& cfg, int r0, int c0, int r1, int c1,
                                        const std::vector<std::pair<int, int>>& stock, Note& note)
{
    return Transaction(cfg, true, note, [&](AntLevelConfig& work, Note&) -> std::optional<std::string> {
        if (stock.empty()) {
            return std::string("a cave needs a stock: COLOR AMOUNT pairs");
        }
        // The whole stock is checked before anything is built. A colour may occur in several
        // pairs; each pair becomes an item of its own.
        for (const auto& [color, amount] : stock) {
            if (auto refusal = CheckColor(color)) {
                return refusal;
            }
            if (amount < 1) {
                return "a cave's stock of colour " + std::to_string(color) + " must be 1 or more, not " +
                       std::to_string(amount);
            }
        }
        if (r1 < r0 || c1 < c0 || r0 < 0 || c0 < 0 || r1 >= work.pixelRows || c1 >= work.pixelCols) {
            return "the rectangle " + Cell(r0, c0) + ".." + Cell(r1, c1) + " is not inside the " +
                   std::to_string(work.pixelRows) + "×" + std::to_string(work.pixelCols) + " picture";
        }
        std::set<std::pair<int, int>> taken;
        const auto claim = [&](const PixelRefList& cells) {
            if (cells) {
                for (const PixelRef& cell : *cells) {
                    taken.emplace(cell.r, cell.c);
                }
            }
        };
        // A pixel entry claims its cell even when its colour is 0.
        if (work.pixels) {
            for (const auto& pixel : *work.pixels) {
                if (pixel) {
                    taken.emplace(pixel->r, pixel->c);
                }
            }
        }
        // Pixels under a block or key were taken out of the picture's list when it was placed, so
        // those cells have to be claimed from the block's or key's own cell list.
        if (work.bigBlocks) {
            for (const auto& block : *work.bigBlocks) {
                if (block) {
                    claim(block->cells);
                }
            }
        }
        if (work.keys) {
            for (const auto& key : *work.keys) {
                if (key) {
                    claim(key->cells);
                }
            }
        }
        if (work.caves) {
            for (const auto& cave : *work.caves) {
                if (cave) {
                    claim(cave->cells);
                }
            }
        }
        const std::vector<PixelRef> cells = MechanicEditMath::ExpandRect(r0, c0, r1, c1);
        for (const PixelRef& cell : cells) {
            if (taken.count({cell.r, cell.c}) != 0) {
                return Cell(cell.r, cell.c) + " is not empty; a cave goes on cells without pixel, block, key or cave";
            }
        }
        // The item list starts out present but empty, because the loop below dereferences it. The
        // stock is known to hold at least one pair, so the cave meets CaveColorSource's demand for
        // at least one item.
        CaveConfig cave{NextIdOf(work.caves, [](const CaveConfig& c) { return c.id; }), cells,
                        std::vector<std::optional<CaveItemConfig>>{}};
        for (const auto& [color, amount] : stock) {
            cave.items->push_back(CaveItemConfig{color, amount});
            EnsurePaletteEntry(work, color);
        }
        if (!work.caves) {
            work.caves.emplace();
        }
        work.caves->push_back(std::move(cave));
        return std::nullopt;
    });
}

// Puts the level's single clamp into a column and moves the items from that slot on back by one,
// with the box links kept on their partners as in TryAddLock.
std::optional<std::string> TryAddClamp(AntLevelConfig& cfg, int col, int position)
{
    Note unused;
    return Transaction(cfg, false, unused, [&](AntLevelConfig& work, Note&) -> std::optional<std::string> {
        if (work.clamps && !work.clamps->empty()) {
            return std::string("the level has its one clamp already");
        }
        // The lowest slot is 1, so a clamp can never be placed at the head of a column, and an
        // empty column takes none.
        if (auto refusal = CheckSlot(work, col, position, 1)) {
            return refusal;
        }
        Columns columns;
        if (auto refusal = Assemble(work, columns)) {
            return refusal;
        }
        const std::vector<BoxRefs> refs = CaptureRefs(work, columns);
        OpenSlot(work, col, position);
        // The list is absent or empty by now, so replacing it loses no clamp.
        work.clamps.emplace();
        work.clamps->push_back(ClampConfig{col, position});
        RestoreRefs(work, refs);
        return std::nullopt;
    });
}

std::optional<std::string> TrySetFrozen(AntLevelConfig& cfg, int boxIndex, int count)
{
    AntBoxConfig* box = Box(cfg, boxIndex);
    if (box == nullptr) {
        return NoBox(boxIndex);
    }
    if (count < 0) {
        return "a frozen count must be 0 or more, not " + std::to_string(count);
    }
    // Flag and count are kept in step: a count of 3 sets the frozen bit and 0 clears it. The masks
    // touch that one bit, so the box's other states stay.
    if (count == 0) {
        box->specialStatus &= ~AntBoxConfig::SpecialStatusFrozen;
    } else {
        box->specialStatus |= AntBoxConfig::SpecialStatusFrozen;
    }
    box->frozenCount = count;
    return std::nullopt;
}

std::optional<std::string> TrySetSwitch(AntLevelConfig& cfg, int boxIndex, int state)
{
    AntBoxConfig* box = Box(cfg, boxIndex);
    if (box == nullptr) {
        return NoBox(boxIndex);
    }
    if (state < -1 || state > 1) {
        return "a switch state is 1 (starts open), 0 (starts closed) or -1 (no switch box), not " +
               std::to_string(state);
    }
    // The state is spread over two fields: 1 sets the bit and initSwitch, 0 sets the bit with
    // initSwitch false, and -1 clears both.
    if (state < 0) {
        box->specialStatus &= ~AntBoxConfig::SpecialStatusSwitch;
    } else {
        box->specialStatus |= AntBoxConfig::SpecialStatusSwitch;
    }
    box->initSwitch = state == 1;
    return std::nullopt;
}

std::optional<std::string> TryToggleCursed(AntLevelConfig& cfg, int boxIndex)
{
    AntBoxConfig* box = Box(cfg, boxIndex);
    if (box == nullptr) {
        return NoBox(boxIndex);
    }
    // Flips the one bit, so a second call restores the box.
    box->specialStatus ^= AntBoxConfig::SpecialStatusCursed;
    return std::nullopt;
}

std::optional<std::string> TryPairSwap(AntLevelConfig& cfg, int aIndex, int bIndex)
{
    AntBoxConfig* a = Box(cfg, aIndex);
    AntBoxConfig* b = Box(cfg, bIndex);
    if (a == nullptr) {
        return NoBox(aIndex);
    }
    if (b == nullptr) {
        return NoBox(bIndex);
    }
    if (aIndex == bIndex) {
        return std::string("a box cannot swap with itself");
    }
    if (a->col != b->col) {
        return "boxes " + std::to_string(aIndex) + " and " + std::to_string(bIndex) +
               " stand in different columns; a swap pair shares one";
    }
    // Both boxes have to be free, because overwriting a target would leave the former partner
    // pointing at a box that no longer points back.
    for (const auto& [index, box] : {std::pair{aIndex, a}, std::pair{bIndex, b}}) {
        if (box->IsSwapBox()) {
            return "box " + std::to_string(index) + " is in a swap pair already (unswap it first)";
        }
    }
    Columns columns;
    // The targets are slots in the assembled columns, where placeholders count too, so they cannot
    // be read off the box list. No field has been written yet, so a refusal here leaves no
    // half-made pair.
    if (auto refusal = Assemble(cfg, columns)) {
        return refusal;
    }
    const auto aSlot = BoxMechanicEditMath::SlotOfBox(cfg, columns, aIndex);
    const auto bSlot = BoxMechanicEditMath::SlotOfBox(cfg, columns, bIndex);
    if (!aSlot || !bSlot) {
        return std::string("the boxes are not in the assembled columns");
    }
    a->specialStatus |= AntBoxConfig::SpecialStatusSwap;
    b->specialStatus |= AntBoxConfig::SpecialStatusSwap;
    // Each box stores the other's column and slot. If boxes 4 and 6 stand in column 1 at slots 0
    // and 3, box 4 gets (1,3) and box 6 gets (1,0).
    a->swapTargetX = b->col;
    a->swapTargetY = *bSlot;
    b->swapTargetX = a->col;
    b->swapTargetY = *aSlot;
    return std::nullopt;
}

std::optional<std::string> TryUnpairSwap(AntLevelConfig& cfg, int boxIndex)
{
    AntBoxConfig* box = Box(cfg, boxIndex);
    if (box == nullptr) {
        return NoBox(boxIndex);
    }
    if (!box->IsSwapBox()) {
        return "box " + std::to_string(boxIndex) + " is no swap box";
    }
    Columns columns;
    // Assemble returns nothing on success, so the partner is looked up when the columns can be
    // built. Otherwise just the named box is released, by the lines after this block.
    if (!Assemble(cfg, columns)) {
        const auto partnerIndex = BoxMechanicEditMath::BoxAtSlot(columns, box->swapTargetX, box->swapTargetY);
        const auto slot = BoxMechanicEditMath::SlotOfBox(cfg, columns, boxIndex);
        AntBoxConfig* partner = partnerIndex ? Box(cfg, *partnerIndex) : nullptr;
        // The partner is released if it points back at this box's column and slot. A one-sided
        // link therefore does not break up a pair the other box has with a third, and a box that
        // targets its own slot is not taken for its partner.
        if (partner != nullptr && partner != box && partner->IsSwapBox() && partner->swapTargetX == box->col && slot &&
            partner->swapTargetY == *slot) {
            partner->specialStatus &= ~AntBoxConfig::SpecialStatusSwap;
            partner->swapTargetX = 0;
            partner->swapTargetY = 0;
        }
    }
    box->specialStatus &= ~AntBoxConfig::SpecialStatusSwap;
    box->swapTargetX = 0;
    box->swapTargetY = 0;
    return std::nullopt;
}

} // namespace LevelMechanicEditMath

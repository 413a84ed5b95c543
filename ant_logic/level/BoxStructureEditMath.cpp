/*
 * Edits a level's box columns in place while everything that refers to a slot keeps up with the
 * boxes. An operation settles its refusals before it writes, and CapturePairs records the
 * connected pairs by array index while the old slots still hold. When a column gains or loses a
 * box, its locks, hammers and pipe are shifted by that box's slot. TrackedBoxes then rearranges
 * the array and remembers where entries came from, so that ResolvePairs can assemble the columns
 * again and re-point or dissolve the pairs.
 */
#include "ant_logic/level/BoxStructureEditMath.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/BoxMechanicEditMath.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/MechanicEditMath.h"
#include "ant_logic/level/QueueAssembly.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <set>

using AntLogic::Format;
using BoxMechanicEditMath::BoxAt;
using BoxMechanicEditMath::HasBox;
using BoxMechanicEditMath::PipeOf;

namespace BoxStructureEditMath {

namespace {

using Columns = std::vector<std::vector<QueueItemSpec>>;
using BoxEntries = std::vector<std::optional<AntBoxConfig>>;

constexpr const char* MissingBox = "盒子不存在(面板已刷新,重试)";
constexpr const char* PartnerRemoved = "搭档盒被删,连接对已自动解除(需要的话重「连」新搭档)";
constexpr const char* PairSeparated = "同列连接对被挪散(同列搭档必须相邻),已自动解除——需要的话重新「连」或挪回相邻";

// The boxes being edited, with the original index of every entry (-1 for a new one), so that a
// connected pair can be found again after entries moved, were added or went away.
class TrackedBoxes {
public:
    // Holds the record's own list by reference, so changes land there at once. m_Origin[i] belongs
    // to m_Boxes[i], and the two must change together.
    explicit TrackedBoxes(BoxEntries& boxes) : m_Boxes(boxes), m_Origin(boxes.size())
    {
        std::iota(m_Origin.begin(), m_Origin.end(), 0);
    }

    void Swap(std::size_t a, std::size_t b)
    {
        std::swap(m_Boxes[a], m_Boxes[b]);
        std::swap(m_Origin[a], m_Origin[b]);
    }

    // Removes entry i; its original index, to give to Insert when the box comes back elsewhere.
    int Erase(std::size_t i)
    {
        const int origin = m_Origin[i];
        m_Boxes.erase(m_Boxes.begin() + static_cast<std::ptrdiff_t>(i));
        m_Origin.erase(m_Origin.begin() + static_cast<std::ptrdiff_t>(i));
        return origin;
    }

    void Insert(std::size_t at, const AntBoxConfig& box, int origin)
    {
        m_Boxes.insert(m_Boxes.begin() + static_cast<std::ptrdiff_t>(at), box);
        m_Origin.insert(m_Origin.begin() + static_cast<std::ptrdiff_t>(at), origin);
    }

    // Puts the entries standing at positions into those positions in a new order: order[i] is the
    // position whose entry goes to positions[i].
    void Reorder(const std::vector<int>& positions, const std::vector<int>& order)
    {
        // Copies everything out first, since positions and order name the same places and writing
        // directly would overwrite entries still to be read. With positions {1, 4, 6} and order
        // {4, 6, 1}, the entry at 4 goes to 1, that at 6 to 4 and that at 1 to 6.
        BoxEntries boxes;
        std::vector<int> origin;
        for (const int from : order) {
            boxes.push_back(m_Boxes[static_cast<std::size_t>(from)]);
            origin.push_back(m_Origin[static_cast<std::size_t>(from)]);
        }
        for (std::size_t i = 0; i < positions.size(); ++i) {
            m_Boxes[static_cast<std::size_t>(positions[i])] = std::move(boxes[i]);
            m_Origin[static_cast<std::size_t>(positions[i])] = origin[i];
        }
    }

    // Where the entry that stood at originalIndex stands now, or -1 when it is gone.
    int IndexOf(int originalIndex) const
    {
        // New entries carry -1 and captured pairs hold indices from 0 up, so an added box is never
        // taken for a partner.
        const auto it = std::find(m_Origin.begin(), m_Origin.end(), originalIndex);
        return it == m_Origin.end() ? -1 : static_cast<int>(it - m_Origin.begin());
    }

    BoxEntries& Boxes() { return m_Boxes; }

private:
    BoxEntries& m_Boxes;
    std::vector<int> m_Origin;
};

// A connected pair, by the original indices of its two boxes.
struct CapturedPair {
    int A = 0;
    int B = 0;
};

// Assembles the columns, or says why structure edits are not possible now.
std::optional<std::string> AssemblyCheck(const AntLevelConfig& cfg, Columns& columns)
{
    try {
        columns = QueueAssembly::Build(cfg);
    } catch (const AntLogic::ArgumentError& e) {
        return "队列装配失败(锁/锤槽位非法),暂不可结构编辑:" + e.Message();
    }
    return std::nullopt;
}

// Accepts a connection as a pair when both ends agree: A points at B's slot, and B points back at
// A's column and slot. One-sided connections are left out, so ResolvePairs does not touch them.
// The columns must be assembled before the edit.
std::vector<CapturedPair> CapturePairs(const AntLevelConfig& cfg, const Columns& columns)
{
    std::vector<CapturedPair> pairs;
    std::set<int> paired;
    for (std::size_t i = 0; i < cfg.boxes->size(); ++i) {
        const int a = static_cast<int>(i);
        // The second box of a pair already found is skipped; otherwise the pair would be listed
        // twice and its note added twice.
        if (!HasBox(cfg, a) || paired.contains(a)) {
            continue;
        }
        const AntBoxConfig& boxA = *(*cfg.boxes)[i];
        if (boxA.ConnectCol < 0) {
            continue;
        }
        const std::optional<int> b = BoxMechanicEditMath::BoxAtSlot(columns, boxA.ConnectCol, boxA.ConnectIdx);
        if (!b || *b == a) {
            continue;
        }
        const AntBoxConfig& boxB = *(*cfg.boxes)[static_cast<std::size_t>(*b)];
        const std::optional<int> slotA = BoxMechanicEditMath::SlotOfBox(cfg, columns, a);
        if (boxB.ConnectCol == boxA.col && slotA && boxB.ConnectIdx == *slotA) {
            pairs.push_back(CapturedPair{a, *b});
            paired.insert(a);
            paired.insert(*b);
        }
    }
    return pairs;
}

void Disconnect(AntBoxConfig& box)
{
    box.ConnectCol = -1;
    box.ConnectIdx = -1;
}

// Points the captured pairs at their boxes' new slots, or dissolves them; the note on what was dissolved.
std::optional<std::string> ResolvePairs(AntLevelConfig& cfg, const std::vector<CapturedPair>& pairs,
                                        const TrackedBoxes& tracked)
{
    if (pairs.empty()) {
        return std::nullopt;
    }
    Columns columns;
    try {
        columns = QueueAssembly::Build(cfg);
    } catch (const AntLogic::ArgumentError&) {
        return std::nullopt;
    }
    std::string note;
    const auto add = [&note](const char* text) {
        if (!note.empty()) {
            note += ";";
        }
        note += text;
    };
    for (const CapturedPair& pair : pairs) {
        const int a = tracked.IndexOf(pair.A);
        const int b = tracked.IndexOf(pair.B);
        // A box moved to another column was inserted again with its old origin and is still found.
        // When one was removed, the survivor must not keep pointing at a slot that another box may
        // now hold.
        if (a < 0 || b < 0) {
            if (a >= 0) {
                Disconnect(BoxAt(cfg, a));
            }
            if (b >= 0) {
                Disconnect(BoxAt(cfg, b));
            }
            add(PartnerRemoved);
            continue;
        }
        const std::optional<int> slotA = BoxMechanicEditMath::SlotOfBox(cfg, columns, a);
        const std::optional<int> slotB = BoxMechanicEditMath::SlotOfBox(cfg, columns, b);
        if (!slotA || !slotB) {
            continue;
        }
        AntBoxConfig& boxA = BoxAt(cfg, a);
        AntBoxConfig& boxB = BoxAt(cfg, b);
        // Partners in different columns may stand at any slots. In one column they must be
        // neighbours in the assembled list, where locks and hammers count too: slots 2 and 3 stay
        // connected, 2 and 4 are dissolved.
        if (boxA.col != boxB.col || std::abs(*slotA - *slotB) == 1) {
            boxA.ConnectCol = boxB.col;
            boxA.ConnectIdx = *slotB;
            boxB.ConnectCol = boxA.col;
            boxB.ConnectIdx = *slotA;
        } else {
            Disconnect(boxA);
            Disconnect(boxB);
            add(PairSeparated);
        }
    }
    return note.empty() ? std::nullopt : std::optional<std::string>(note);
}

// Counts boxes in array order and ignores locks and hammers, unlike a slot. The index must name a
// present box. With the column's boxes at 1, 4 and 6, index 4 has rank 1.
int RankOf(const AntLevelConfig& cfg, int index)
{
    const std::vector<int> column = ColumnBoxIndices(cfg, BoxAt(cfg, index).col);
    return static_cast<int>(std::find(column.begin(), column.end(), index) - column.begin());
}

template <class T>
int CountInColumn(const RecordList<T>& list, int col)
{
    if (!list) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(list->begin(), list->end(), [col](const auto& entry) { return entry && entry->col == col; }));
}

// The slot at which a box inserted at rank k of the column lands: the k-th slot no lock or hammer holds.
int InsertionSlot(const AntLevelConfig& cfg, int col, int k)
{
    // Boxes, locks and hammers together make up the column's slots. With three boxes and a lock at
    // slot 1 there are 4 slots, and ranks 0, 1, 2 and 3 give slots 0, 2, 3 and 4, the last being
    // the end of the column.
    const int n = static_cast<int>(ColumnBoxIndices(cfg, col).size());
    const int total = n + CountInColumn(cfg.locks, col) + CountInColumn(cfg.hammers, col);
    const std::set<int> held = BoxMechanicEditMath::PlaceholderPositions(cfg, col);
    int free = 0;
    for (int slot = 0; slot < total; ++slot) {
        if (held.contains(slot)) {
            continue;
        }
        if (free == k) {
            return slot;
        }
        ++free;
    }
    return total;
}

// Keeps the pipe over its remaining boxes. For a pipe over slots 2 to 4, removing slot 1 moves the
// start to 1, removing slot 3 leaves 2 boxes inside, and removing slot 5 changes nothing.
// PipeCheckBeforeLeave must have passed, or the start or the count could drop to 0.
void PipeOnRemoval(AntLevelConfig& cfg, int col, int slot)
{
    PipeConfig* pipe = PipeOf(cfg, col);
    if (pipe == nullptr) {
        return;
    }
    if (slot < pipe->startPosition) {
        --pipe->startPosition;
    } else if (slot < std::int64_t{pipe->startPosition} + pipe->boxCount) {
        --pipe->boxCount;
    }
}

// A box landing on the pipe's first slot joins the pipe; one landing just past its end stays
// outside. For a pipe over slots 2 to 4, inserting at 2 raises the count to 4, inserting at 5
// changes nothing, and inserting at 1 moves the start to 3.
void PipeOnInsertion(AntLevelConfig& cfg, int col, int slot)
{
    PipeConfig* pipe = PipeOf(cfg, col);
    if (pipe == nullptr) {
        return;
    }
    if (slot < pipe->startPosition) {
        ++pipe->startPosition;
    } else if (slot < std::int64_t{pipe->startPosition} + pipe->boxCount) {
        ++pipe->boxCount;
    }
}

// Whether the box at the slot may leave the column without breaking its pipe.
std::optional<std::string> PipeCheckBeforeLeave(const AntLevelConfig& cfg, int col, int slot)
{
    const PipeConfig* pipe = PipeOf(cfg, col);
    if (pipe == nullptr) {
        return std::nullopt;
    }
    // Removing slot 0 would lower a start of 1 to 0, and the pipe needs a box in front of it. With
    // a start of 2, slot 0 may go, as the start then becomes 1.
    if (slot == 0 && pipe->startPosition == 1) {
        return Format("列 {0} 槽 0 是管道守卫盒且管道已顶到列首——删/挪它会让 startPosition=0(管道永不在列首);先 ✕ "
                      "删管道或收缩区间",
                      col);
    }
    if (slot < pipe->startPosition) {
        return std::nullopt;
    }
    if (pipe->boxCount == 1 && slot == pipe->startPosition) {
        return Format("列 {0} 槽 {1} 是管道区间内最后一个盒——删/挪它会让 boxCount=0;先 ✕ 删管道或先挪走区间内其他盒",
                      col, slot);
    }
    return std::nullopt;
}

// Inserts the box in front of the column's k-th box in array order, or at the very end; origin is the
// box's original index (-1 for a new box).
void PlaceAtRank(AntLevelConfig& cfg, TrackedBoxes& tracked, const AntBoxConfig& box, int k, int origin)
{
    // Boxes of several columns share one array, so the rank is turned into an array index. With
    // the column's boxes at 2, 5 and 7, rank 1 inserts at 5 and rank 3 appends. A moved box is
    // erased before this call, so the indices match the array inserted into.
    const std::vector<int> column = ColumnBoxIndices(cfg, box.col);
    const std::size_t at = static_cast<std::size_t>(k) < column.size()
                               ? static_cast<std::size_t>(column[static_cast<std::size_t>(k)])
                               : tracked.Boxes().size();
    tracked.Insert(at, box, origin);
}

template <class T>
void MoveDownColumnsAbove(RecordList<T>& list, int col)
{
    if (!list) {
        return;
    }
    for (auto& entry : *list) {
        if (entry && entry->col > col) {
            --entry->col;
        }
    }
}

} // namespace

std::vector<int> ColumnBoxIndices(const AntLevelConfig& cfg, int col)
{
    std::vector<int> out;
    if (!cfg.boxes) {
        return out;
    }
    for (std::size_t i = 0; i < cfg.boxes->size(); ++i) {
        if ((*cfg.boxes)[i] && (*cfg.boxes)[i]->col == col) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

void ShiftPlaceholdersAtOrAbove(AntLevelConfig& cfg, int col, int from, int delta)
{
    MechanicEditMath::ShiftPlaceholdersFrom(cfg, col, from, delta);
}

// A swap inside one column leaves its number of boxes unchanged, so lock and hammer positions and
// the pipe's range stay as they are; the pairs alone need repair.
std::optional<std::string> TryNudgeBox(AntLevelConfig& cfg, int index, int delta, std::optional<std::string>& note)
{
    note.reset();
    if (delta == 0) {
        return std::string("delta 为 0(无操作)");
    }
    if (!HasBox(cfg, index)) {
        return std::string(MissingBox);
    }
    const std::vector<int> column = ColumnBoxIndices(cfg, BoxAt(cfg, index).col);
    // The 64-bit sum keeps an extreme delta from overflowing. Rank 1 with delta -2 gives -1 and is
    // refused as past the front.
    const std::int64_t target = std::int64_t{RankOf(cfg, index)} + delta;
    if (target < 0) {
        return std::string("已在列首(该盒是列内第一个盒,再上要先跨列挪)");
    }
    if (target >= static_cast<std::int64_t>(column.size())) {
        return std::string("已在列尾(该盒是列内最后一个盒,再下要先跨列挪)");
    }
    Columns columns;
    if (auto refusal = AssemblyCheck(cfg, columns)) {
        return refusal;
    }
    const std::vector<CapturedPair> pairs = CapturePairs(cfg, columns);

    TrackedBoxes tracked(*cfg.boxes);
    tracked.Swap(static_cast<std::size_t>(index), static_cast<std::size_t>(column[static_cast<std::size_t>(target)]));
    note = ResolvePairs(cfg, pairs, tracked);
    return std::nullopt;
}

std::optional<std::string> TryMoveBox(AntLevelConfig& cfg, int index, int toCol, int toBoxRank,
                                      std::optional<std::string>& note)
{
    note.reset();
    if (!HasBox(cfg, index)) {
        return std::string(MissingBox);
    }
    if (toCol < 0 || toCol >= cfg.boxColumns) {
        return Format("目标列 {0} 越界 [0,{1})", toCol, cfg.boxColumns);
    }
    if (toBoxRank < 0) {
        return Format("落点盒序 {0} 非法(负值)", toBoxRank);
    }
    Columns columns;
    if (auto refusal = AssemblyCheck(cfg, columns)) {
        return refusal;
    }
    const std::vector<CapturedPair> pairs = CapturePairs(cfg, columns);

    const int fromCol = BoxAt(cfg, index).col;
    TrackedBoxes tracked(*cfg.boxes);
    if (fromCol == toCol) {
        const std::vector<int> column = ColumnBoxIndices(cfg, fromCol);
        const int m = static_cast<int>(column.size());
        // The box already counts among the m boxes, so the last rank is m - 1; in another column
        // it comes on top, and rank m is allowed.
        if (toBoxRank >= m) {
            return Format("落点盒序 {0} 越界(列 {1} 现有 {2} 盒,同列挪动可取 0..{3})", toBoxRank, fromCol, m, m - 1);
        }
        const int rank = RankOf(cfg, index);
        if (toBoxRank == rank) {
            return std::nullopt;
        }
        // toBoxRank is the rank after the box has been taken out: with boxes at 1, 4 and 6, moving
        // box 1 to rank 2 gives the order 4, 6, 1.
        std::vector<int> order = column;
        order.erase(order.begin() + rank);
        order.insert(order.begin() + toBoxRank, index);
        tracked.Reorder(column, order);
    } else {
        const std::optional<int> slot = BoxMechanicEditMath::SlotOfBox(cfg, columns, index);
        if (!slot) {
            return std::string("盒子不在队列装配产物内(配置损坏),暂不可移动");
        }
        if (auto refusal = PipeCheckBeforeLeave(cfg, fromCol, *slot)) {
            return refusal;
        }
        const int m = static_cast<int>(ColumnBoxIndices(cfg, toCol).size());
        if (toBoxRank > m) {
            return Format("落点盒序 {0} 越界(目标列 {1} 现有 {2} 盒,可插 0..{3})", toBoxRank, toCol, m, m);
        }
        // t is read before the target's placeholders shift, since afterwards the same rank could
        // give another slot. For a box leaving slot 2, a lock at 4 in the old column goes to 3;
        // for one landing at slot 3, a lock at 5 in the new column goes to 6.
        const int t = InsertionSlot(cfg, toCol, toBoxRank);
        MechanicEditMath::ShiftPlaceholdersFrom(cfg, fromCol, *slot + 1, -1);
        PipeOnRemoval(cfg, fromCol, *slot);
        MechanicEditMath::ShiftPlaceholdersFrom(cfg, toCol, t, +1);
        PipeOnInsertion(cfg, toCol, t);
        // The copy is taken before Erase destroys the entry and makes index name a different one.
        // The origin travels with the box so that its pair can still be found.
        AntBoxConfig box = BoxAt(cfg, index);
        const int origin = tracked.Erase(static_cast<std::size_t>(index));
        box.col = toCol;
        PlaceAtRank(cfg, tracked, box, toBoxRank, origin);
    }
    note = ResolvePairs(cfg, pairs, tracked);
    return std::nullopt;
}

std::optional<std::string> TryAddBox(AntLevelConfig& cfg, int col, int toBoxRank, int color,
                                     std::optional<std::string>& note)
{
    note.reset();
    if (col < 0 || col >= cfg.boxColumns) {
        return Format("列 {0} 不存在", col);
    }
    if (toBoxRank < 0) {
        return Format("落点盒序 {0} 非法(负值)", toBoxRank);
    }
    if (!CarryCost::ByColor(cfg).contains(color)) {
        return Format("色 {0} 没有像素/大块——加盒必然破坏守恒(先在像素页画该色)", color);
    }
    AntBoxConfig box;
    box.col = col;
    box.antCount = 1;
    box.color = color;
    if (!cfg.boxes) {
        cfg.boxes.emplace(1, box);
        return std::nullopt;
    }
    Columns columns;
    if (auto refusal = AssemblyCheck(cfg, columns)) {
        return refusal;
    }
    const std::vector<CapturedPair> pairs = CapturePairs(cfg, columns);

    const int k = std::min(toBoxRank, static_cast<int>(ColumnBoxIndices(cfg, col).size()));
    const int t = InsertionSlot(cfg, col, k);
    MechanicEditMath::ShiftPlaceholdersFrom(cfg, col, t, +1);
    PipeOnInsertion(cfg, col, t);
    TrackedBoxes tracked(*cfg.boxes);
    PlaceAtRank(cfg, tracked, box, k, -1);
    // A new box can part neighbours: with partners at slots 1 and 2, an insertion at slot 2 pushes
    // the second to 3 and the pair is dissolved.
    note = ResolvePairs(cfg, pairs, tracked);
    return std::nullopt;
}

std::optional<std::string> TryRemoveBoxAt(AntLevelConfig& cfg, int index, std::optional<std::string>& note)
{
    note.reset();
    if (!HasBox(cfg, index)) {
        return std::string(MissingBox);
    }
    Columns columns;
    if (auto refusal = AssemblyCheck(cfg, columns)) {
        return refusal;
    }
    const std::vector<CapturedPair> pairs = CapturePairs(cfg, columns);

    const std::optional<int> slot = BoxMechanicEditMath::SlotOfBox(cfg, columns, index);
    if (!slot) {
        return std::string("盒子不在队列装配产物内(配置损坏),暂不可删除");
    }
    const int col = BoxAt(cfg, index).col;
    if (auto refusal = PipeCheckBeforeLeave(cfg, col, *slot)) {
        return refusal;
    }
    MechanicEditMath::ShiftPlaceholdersFrom(cfg, col, *slot + 1, -1);
    PipeOnRemoval(cfg, col, *slot);
    TrackedBoxes tracked(*cfg.boxes);
    tracked.Erase(static_cast<std::size_t>(index));
    note = ResolvePairs(cfg, pairs, tracked);
    return std::nullopt;
}

// Merging changes column numbers and leaves the entries in place, so boxes of the two columns may
// interleave: with column 0 at indices 0 and 2 and column 1 at 1 and 3, the merged order is 0, 1,
// 2, 3.
std::optional<std::string> TryRemoveBoxColumn(AntLevelConfig& cfg, int col, std::optional<std::string>& note)
{
    note.reset();
    if (cfg.boxColumns < 2) {
        return std::string("至少保留 1 列");
    }
    if (col < 0 || col >= cfg.boxColumns) {
        return Format("列 {0} 不存在", col);
    }
    std::string held;
    const auto add = [&held](const char* word) {
        if (!held.empty()) {
            held += "/";
        }
        held += word;
    };
    if (CountInColumn(cfg.locks, col) > 0) {
        add("锁");
    }
    if (CountInColumn(cfg.hammers, col) > 0) {
        add("锤");
    }
    if (PipeOf(cfg, col) != nullptr) {
        add("管道");
    }
    if (!held.empty()) {
        return Format("列 {0} 含{1}——机关并入邻列的落位无法定义;先在该列 ✕ 删光机关再删列", col, held);
    }
    Columns columns;
    if (auto refusal = AssemblyCheck(cfg, columns)) {
        return refusal;
    }
    const std::vector<CapturedPair> pairs = CapturePairs(cfg, columns);

    for (auto& box : *cfg.boxes) {
        if (!box) {
            continue;
        }
        if (box->col == col) {
            // Removing column 2 sends its boxes to column 1 and column 3's to 2. For column 0 the
            // maximum keeps its boxes at 0, where column 1's join them through the next branch.
            box->col = std::max(col - 1, 0);
        } else if (box->col > col) {
            --box->col;
        }
    }
    MoveDownColumnsAbove(cfg.locks, col);
    MoveDownColumnsAbove(cfg.hammers, col);
    MoveDownColumnsAbove(cfg.pipes, col);
    --cfg.boxColumns;
    // No entry has moved, so origins equal indices, but slots may have changed. Partners from the
    // two merged columns now share one and stay connected if they ended up adjacent.
    const TrackedBoxes tracked(*cfg.boxes);
    note = ResolvePairs(cfg, pairs, tracked);
    return std::nullopt;
}

} // namespace BoxStructureEditMath

/*
 * Edits three things in a level record: a box's question mark, the link between two boxes, and the
 * pipe of a column. Edits that can be refused with a message run their checks before writing, so a
 * refusal leaves the record as it was. A link is stored as column and slot rather than box index,
 * so planning or undoing one assembles the column queues to translate between the two. Linking
 * takes PlanConnectPair and then ApplyConnectPair with its plan, with no change to boxes, locks or
 * hammers in between.
 */
#include "ant_logic/level/BoxMechanicEditMath.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/MechanicEditMath.h"
#include "ant_logic/level/QueueAssembly.h"

#include <cstdint>
#include <cstdlib>

using AntLogic::Format;

namespace BoxMechanicEditMath {

namespace {

constexpr const char* MissingBox = "盒子不存在(面板已刷新,重试)";

// Works for any list whose entries have col and position. Equal positions merge in the set, so its
// size is not a count of entries.
template <class T>
void AddPositions(const RecordList<T>& list, int col, std::set<int>& out)
{
    if (!list) {
        return;
    }
    for (const auto& entry : *list) {
        if (entry && entry->col == col) {
            out.insert(entry->position);
        }
    }
}

// The index counts null entries too, so it can be used on cfg.pipes directly. If a column has
// several pipes, the first in the list wins.
int FirstPipeIndex(const AntLevelConfig& cfg, int col)
{
    if (!cfg.pipes) {
        return -1;
    }
    for (std::size_t i = 0; i < cfg.pipes->size(); ++i) {
        if ((*cfg.pipes)[i] && (*cfg.pipes)[i]->col == col) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// Covers an absent list, an index out of range and a null entry, which are the cases BoxAt does
// not check.
bool HasBox(const AntLevelConfig& cfg, int index)
{
    return cfg.boxes && index >= 0 && static_cast<std::size_t>(index) < cfg.boxes->size() &&
           (*cfg.boxes)[static_cast<std::size_t>(index)].has_value();
}

// Call only after HasBox has accepted the index, as both dereferences are unchecked. The reference
// points into cfg.boxes and must not outlive a change of that list.
AntBoxConfig& BoxAt(AntLevelConfig& cfg, int index) { return *(*cfg.boxes)[static_cast<std::size_t>(index)]; }

const AntBoxConfig& BoxAt(const AntLevelConfig& cfg, int index)
{
    return *(*cfg.boxes)[static_cast<std::size_t>(index)];
}

// Slots count every item of the column, not just boxes: in a column of box 4, a non-box item and
// box 7, box 7 is at slot 2.
std::optional<int> SlotOfBox(const AntLevelConfig& cfg, const std::vector<std::vector<QueueItemSpec>>& columns,
                             int boxIndex)
{
    if (!HasBox(cfg, boxIndex)) {
        return std::nullopt;
    }
    const int col = BoxAt(cfg, boxIndex).col;
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size()) {
        return std::nullopt;
    }
    const auto& items = columns[static_cast<std::size_t>(col)];
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Kind == QueueItemSpec::ItemKind::Box && items[i].BoxIndex == boxIndex) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The reverse of SlotOfBox. A link may hold a stale column or slot, so both are range-checked, and
// a slot held by something other than a box gives none.
std::optional<int> BoxAtSlot(const std::vector<std::vector<QueueItemSpec>>& columns, int col, int slot)
{
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size()) {
        return std::nullopt;
    }
    const auto& items = columns[static_cast<std::size_t>(col)];
    if (slot < 0 || static_cast<std::size_t>(slot) >= items.size() ||
        items[static_cast<std::size_t>(slot)].Kind != QueueItemSpec::ItemKind::Box) {
        return std::nullopt;
    }
    return items[static_cast<std::size_t>(slot)].BoxIndex;
}

std::set<int> PlaceholderPositions(const AntLevelConfig& cfg, int col)
{
    std::set<int> out;
    AddPositions(cfg.locks, col, out);
    AddPositions(cfg.hammers, col, out);
    return out;
}

bool TryToggleQuestionMark(AntLevelConfig& cfg, int boxIndex)
{
    if (!HasBox(cfg, boxIndex)) {
        return false;
    }
    AntBoxConfig& box = BoxAt(cfg, boxIndex);
    box.IsQuestionMark = !box.IsQuestionMark;
    return true;
}

std::optional<std::string> PlanConnectPair(const AntLevelConfig& cfg, int aIndex, int bIndex, ConnectPairPlan& plan)
{
    // Resetting first means a refusal leaves no slots from an earlier call in the plan.
    plan = ConnectPairPlan{};
    if (!HasBox(cfg, aIndex) || !HasBox(cfg, bIndex)) {
        return std::string(MissingBox);
    }
    if (aIndex == bIndex) {
        return std::string("不能与自己连接(搭档须是另一张盒卡)");
    }
    const AntBoxConfig& a = BoxAt(cfg, aIndex);
    const AntBoxConfig& b = BoxAt(cfg, bIndex);
    if (a.ConnectCol >= 0) {
        return Format("起点盒已连接【列{0}(槽{1})】——先在其盒卡 ✕ 解除,再连新搭档", a.ConnectCol, a.ConnectIdx);
    }
    if (b.ConnectCol >= 0) {
        return Format("目标盒已连接【列{0}(槽{1})】——先解除该连接(盒卡 ✕)再连", b.ConnectCol, b.ConnectIdx);
    }
    std::vector<std::vector<QueueItemSpec>> columns;
    try {
        // The assembly throws on lock or hammer positions it cannot place; here that becomes a
        // refusal the panel can show.
        columns = QueueAssembly::Build(cfg);
    } catch (const AntLogic::ArgumentError& e) {
        return "队列装配失败(锁/锤槽位非法),暂不可建连接:" + e.Message();
    }
    const std::optional<int> aSlot = SlotOfBox(cfg, columns, aIndex);
    const std::optional<int> bSlot = SlotOfBox(cfg, columns, bIndex);
    if (!aSlot || !bSlot) {
        return std::string("盒子不在队列装配产物内(配置损坏),暂不可建连接");
    }
    // Only boxes of one column must be neighbours: slots 2 and 3 pass, slots 2 and 4 differ by 2
    // and are refused. Across columns any slots will do.
    if (a.col == b.col && std::abs(*aSlot - *bSlot) != 1) {
        return Format("同列连接对必须相邻(列内槽位差 1):起点 槽{0} ↔ 目标 槽{1} 相差 {2}", *aSlot, *bSlot,
                      std::abs(*aSlot - *bSlot)) +
               "——先拖动盒卡让两盒相邻(或改连跨列盒)再连";
    }
    plan = ConnectPairPlan{*aSlot, *bSlot};
    return std::nullopt;
}

// Each box receives the other's place. With a in column 0 at slot 2 and b in column 1 at slot 0, a
// gets (1, 0) and b gets (0, 2). The slots come from the plan unchecked, so it must stem from the
// record's present state.
void ApplyConnectPair(AntLevelConfig& cfg, int aIndex, int bIndex, const ConnectPairPlan& plan)
{
    if (!HasBox(cfg, aIndex) || !HasBox(cfg, bIndex)) {
        return;
    }
    AntBoxConfig& a = BoxAt(cfg, aIndex);
    AntBoxConfig& b = BoxAt(cfg, bIndex);
    a.ConnectCol = b.col;
    a.ConnectIdx = plan.BSlot;
    b.ConnectCol = a.col;
    b.ConnectIdx = plan.ASlot;
}

// Returns the index of the partner that was cleared as well. The result -1 does not mean nothing
// changed: the box's own link may still have been removed.
int DisconnectPair(AntLevelConfig& cfg, int boxIndex)
{
    if (!HasBox(cfg, boxIndex) || BoxAt(cfg, boxIndex).ConnectCol < 0) {
        return -1;
    }
    int partner = -1;
    try {
        const auto columns = QueueAssembly::Build(cfg);
        const AntBoxConfig& box = BoxAt(cfg, boxIndex);
        const std::optional<int> slot = SlotOfBox(cfg, columns, boxIndex);
        const std::optional<int> other = BoxAtSlot(columns, box.ConnectCol, box.ConnectIdx);
        if (slot && other && *other != boxIndex) {
            AntBoxConfig& p = BoxAt(cfg, *other);
            // The partner is cleared only if it points back at this box; otherwise its link
            // belongs to another pair and must stay.
            if (p.ConnectCol == box.col && p.ConnectIdx == *slot) {
                p.ConnectCol = -1;
                p.ConnectIdx = -1;
                partner = *other;
            }
        }
    } catch (const AntLogic::ArgumentError&) {
        // Without an assembly the partner cannot be told; only the box itself is cleared.
    }
    // This has to follow the search above, which reads the link fields to find the partner.
    AntBoxConfig& box = BoxAt(cfg, boxIndex);
    box.ConnectCol = -1;
    box.ConnectIdx = -1;
    return partner;
}

// The pointer leads into cfg.pipes, so do not keep it across TryAddPipe or TryRemovePipe, which
// assign that list anew.
const PipeConfig* PipeOf(const AntLevelConfig& cfg, int col)
{
    const int i = FirstPipeIndex(cfg, col);
    return i < 0 ? nullptr : &*(*cfg.pipes)[static_cast<std::size_t>(i)];
}

PipeConfig* PipeOf(AntLevelConfig& cfg, int col)
{
    const int i = FirstPipeIndex(cfg, col);
    return i < 0 ? nullptr : &*(*cfg.pipes)[static_cast<std::size_t>(i)];
}

// Does not check the column itself: one without slots has total 0 and is refused, since the end is
// at least 2.
std::optional<std::string> CheckPipePlacement(const AntLevelConfig& cfg, int col, int start, int count)
{
    if (start <= 0) {
        return Format("起点 {0} 非法——管道永不在列首(起点 ≥ 1,前方须有守卫盒)", start);
    }
    if (count <= 0) {
        return Format("管内盒数 {0} 非法(至少 1)", count);
    }
    const std::map<int, int> totals = MechanicEditMath::SlotTotalsByColumn(cfg);
    const auto it = totals.find(col);
    const int total = it == totals.end() ? 0 : it->second;
    // The end is exclusive and summed in 64 bits, so huge inputs cannot overflow. Start 1 and
    // count 3 cover slots 1 to 3 and need a total of at least 4.
    const std::int64_t end = std::int64_t{start} + count;
    if (end > total) {
        return Format("区间[{0},{1}) 越过列 {2} 总槽数 {3}(盒+锁+锤)——管内每一槽都须是真盒子,先加盒或收缩区间", start,
                      end, col, total);
    }
    const std::set<int> placeholders = PlaceholderPositions(cfg, col);
    // The slot before the range, at least 0 because start is at least 1, must hold a box as guard.
    if (placeholders.contains(start - 1)) {
        return Format("守卫位 {0} 是锁/锤占位(守卫盒必须是普通盒,占位会让运行时管道静默失效)——先在占位行 ✕ 删掉它",
                      start - 1);
    }
    for (int slot = start; slot < end; ++slot) {
        if (placeholders.contains(slot)) {
            return Format("区间内槽 {0} 是锁/锤占位(覆盖区必须是连续纯盒)——先在占位行 ✕ 删掉它再调区间", slot);
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckPipeAdd(const AntLevelConfig& cfg, int col)
{
    if (col < 0 || col >= cfg.boxColumns) {
        return Format("列 {0} 不存在", col);
    }
    if (PipeOf(cfg, col) != nullptr) {
        return Format("列 {0} 已有一段管道(每列至多一段——运行时按单一覆盖区建模);要改就调现有段参数,或先 ✕ 删旧段",
                      col);
    }
    // Tries the smallest pipe, which needs two slots in the column, with neither slot 0 nor slot 1
    // taken by a lock or hammer.
    return CheckPipePlacement(cfg, col, 1, 1);
}

std::optional<std::string> TryAddPipe(AntLevelConfig& cfg, int col)
{
    if (auto refusal = CheckPipeAdd(cfg, col)) {
        return refusal;
    }
    // Start and count must match the values CheckPipeAdd has just tested.
    cfg.pipes = MechanicEditMath::AppendEntity(cfg.pipes, PipeConfig{col, 1, 1});
    return std::nullopt;
}

std::optional<std::string> TrySetPipeParams(AntLevelConfig& cfg, int col, int start, int count)
{
    if (PipeOf(cfg, col) == nullptr) {
        return Format("列 {0} 没有管道(面板已刷新,重试)", col);
    }
    if (auto refusal = CheckPipePlacement(cfg, col, start, count)) {
        return refusal;
    }
    // Written only after the placement check, so a refused change keeps the old range.
    PipeConfig* pipe = PipeOf(cfg, col);
    pipe->startPosition = start;
    pipe->boxCount = count;
    return std::nullopt;
}

bool TryRemovePipe(AntLevelConfig& cfg, int col)
{
    const int i = FirstPipeIndex(cfg, col);
    if (i < 0) {
        return false;
    }
    cfg.pipes = MechanicEditMath::RemoveEntity(cfg.pipes, i);
    return true;
}

} // namespace BoxMechanicEditMath

/*
 * Decides whether a level record is playable and reports the first broken rule as a message. The
 * checks run from the grid and palette through the colour sources and boxes to the sum rule, that
 * each colour's sources supply exactly the ants its boxes carry, and then to the mechanics. Last,
 * the record is assembled into queue columns, and the resulting slot tables are used to test
 * connected and swap pairs. The order matters, because later steps dereference lists and rely on
 * ranges that earlier ones have checked.
 */
#include "ant_logic/level/LevelValidator.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/level/ColorSourceMeta.h"
#include "ant_logic/level/GlobalColorRegistry.h"
#include "ant_logic/level/MechanicEditMath.h"
#include "ant_logic/level/QueueAssembly.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

using AntLogic::Format;

namespace {

// Per-colour amounts that keep the order in which colours first appeared. Sums are 64-bit: a level file
// may hold any 32-bit counts, and many of them.
class ColorTotals {
public:
    // Adding an amount of 0 still registers the colour, so Has can be true while Of gives 0.
    // CheckConservation depends on that difference.
    void Add(int color, std::int64_t amount)
    {
        const auto [it, added] = m_Sums.emplace(color, 0);
        if (added) {
            m_Order.push_back(color);
        }
        it->second += amount;
    }

    bool Has(int color) const { return m_Sums.count(color) != 0; }
    std::int64_t Of(int color) const
    {
        const auto it = m_Sums.find(color);
        return it == m_Sums.end() ? 0 : it->second;
    }
    const std::vector<int>& Order() const { return m_Order; }

private:
    std::map<int, std::int64_t> m_Sums;
    std::vector<int> m_Order;
};

// A column without an entry counts as having 0 slots. A target column that is empty or does not
// exist therefore fails the caller's range check, as no slot index is below 0.
int TotalOf(const std::map<int, int>& colSlotTotal, int col)
{
    const auto it = colSlotTotal.find(col);
    return it == colSlotTotal.end() ? 0 : it->second;
}

// Takes only the negative owners written by BuildSlotOwnerTable, where ~k stands for kind k: owner
// -1 gives kind 0 and owner -3 gives kind 2. A box index must not be passed in.
const std::string& PlaceholderLabel(int owner)
{
    return QueuePlaceholderMeta::All()[static_cast<std::size_t>(~owner)]->Label();
}

// Dereferences cfg.palette directly, so the caller must have ruled out a missing palette first.
std::optional<std::string> CheckPalette(const AntLevelConfig& cfg)
{
    for (const auto& entry : *cfg.palette) {
        if (!entry) {
            return "palette 项为 null";
        }
        if (!GlobalColorRegistry::Contains(entry->id)) {
            return Format("关卡 palette 含未注册的 colorId={0}", entry->id) +
                   Format("(全局色表仅支持 id 1..{0})。", GlobalColorRegistry::MaxRegisteredId()) +
                   "请检查 GlobalColorRegistry 或修正关卡 JSON";
        }
    }
    return std::nullopt;
}

// Fills boxTotals while it checks, so the totals are complete only when it returns null; after a
// message they cover just the boxes before the bad one.
std::optional<std::string> CheckBoxes(const AntLevelConfig& cfg, ColorTotals& boxTotals)
{
    for (const auto& box : *cfg.boxes) {
        if (!box) {
            return "box 项为 null";
        }
        // The pair checks compare col with target columns, so it has to be a real column before
        // they run.
        if (box->col < 0 || box->col >= cfg.boxColumns) {
            return Format("box.col={0} 越界 [0,{1})", box->col, cfg.boxColumns);
        }
        if (box->antCount < 0) {
            return Format("box antCount 非法 = {0}", box->antCount);
        }
        if (box->color == 0) {
            return "box color=0 非法（盒子必须有颜色）";
        }
        if (box->specialStatus < 0) {
            return Format("box specialStatus 非法 = {0}（位串非负）", box->specialStatus);
        }
        if (box->frozenCount < 0) {
            return Format("box frozenCount 非法 = {0}", box->frozenCount);
        }
        boxTotals.Add(box->color, box->antCount);
    }
    return std::nullopt;
}

// Compares two ways: amounts per colour first, then whether each box colour occurs in a source at
// all. Both follow the order of first appearance, so the same file gives the same first message.
std::optional<std::string> CheckConservation(const std::vector<ColorTotals>& sources, const ColorTotals& boxTotals)
{
    // Starts with the box colours and appends those found only in sources, so a source whose
    // colour has no box is caught too, as a sum against 0.
    std::vector<int> colors = boxTotals.Order();
    for (const ColorTotals& source : sources) {
        for (const int color : source.Order()) {
            if (std::find(colors.begin(), colors.end(), color) == colors.end()) {
                colors.push_back(color);
            }
        }
    }
    for (const int color : colors) {
        std::int64_t sum = 0;
        std::string amounts;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const std::int64_t amount = sources[i].Of(color);
            sum += amount;
            if (i > 0) {
                amounts += "+";
            }
            // Lists one amount per source in the order of sources, zeros included, as in "12+0+3",
            // so that the numbers line up with the joined formula terms in the message.
            amounts += std::to_string(amount);
        }
        const std::int64_t boxTotal = boxTotals.Of(color);
        if (sum != boxTotal) {
            return Format("颜色 {0} 守恒违反(ADR 0079 演进):{1}={2} ", color, ColorSourceMeta::FormulaTermsJoined(),
                          amounts) +
                   Format("盒子 antCount 总和={0}", boxTotal);
        }
    }
    // Catches what the sums cannot: a colour whose boxes hold 0 ants in total and which no source
    // mentions. There 0 equals 0 and the loop above lets it through; with any ants on its boxes it
    // would have failed there already.
    for (const int color : boxTotals.Order()) {
        const bool sourced =
            std::any_of(sources.begin(), sources.end(), [color](const ColorTotals& s) { return s.Has(color); });
        if (!sourced) {
            return Format("盒子出现颜色 {0}，但{1}中无此色", color, ColorSourceMeta::LabelsJoined());
        }
    }
    return std::nullopt;
}

// Runs the checks in dependency order and stops at the first message. It may let an exception out,
// so callers go through Validate, which turns one into a failed result.
LevelValidationResult ValidateChecked(const AntLevelConfig& cfg)
{
    using namespace LevelValidator;
    if (cfg.pixelRows < 1 || cfg.pixelCols < 1) {
        return Fail(Format("像素网格尺寸非法 rows={0} cols={1}", cfg.pixelRows, cfg.pixelCols));
    }
    if (cfg.boxColumns < 1) {
        return Fail(Format("boxColumns 非法 = {0}", cfg.boxColumns));
    }
    if (!cfg.pixels || !cfg.boxes) {
        return Fail("pixels/boxes 为 null");
    }
    if (!cfg.palette) {
        return Fail("palette 缺失(关卡 JSON 必须含 palette 字段,见 ADR 0002)");
    }
    if (auto reason = CheckPalette(cfg)) {
        return Fail(std::move(*reason));
    }

    // Holds one entry per source, in the order of ColorSourceMeta::All(). The conservation message
    // relies on this order to match amounts to terms.
    std::vector<ColorTotals> sources;
    for (const IColorSource* source : ColorSourceMeta::All()) {
        // Each source checks its own part of the record before it is asked for contributions, so
        // unchecked data is not summed.
        if (auto reason = source->Validate(cfg)) {
            return Fail(std::move(*reason));
        }
        ColorTotals& totals = sources.emplace_back();
        for (const auto& [color, amount] : source->Contributions(cfg)) {
            totals.Add(color, amount);
        }
    }

    ColorTotals boxTotals;
    if (auto reason = CheckBoxes(cfg, boxTotals)) {
        return Fail(std::move(*reason));
    }
    if (auto reason = CheckConservation(sources, boxTotals)) {
        return Fail(std::move(*reason));
    }
    if (auto reason = ValidateMechanics(cfg)) {
        return Fail(std::move(*reason));
    }

    // Built only after the checks above have passed, because the assembly works on the whole
    // record. Both pair checks share these tables, which describe cfg as it is now and must be
    // rebuilt after an edit.
    SlotOwnerMap slotOwner;
    std::vector<int> idxToSlot;
    std::map<int, int> colSlotTotal;
    BuildSlotOwnerTable(cfg, slotOwner, idxToSlot, colSlotTotal);
    if (auto reason = ValidateConnectPairs(cfg, slotOwner, idxToSlot, colSlotTotal)) {
        return Fail(std::move(*reason));
    }
    if (auto reason = ValidateSwapPairs(cfg, slotOwner, idxToSlot, colSlotTotal)) {
        return Fail(std::move(*reason));
    }
    return LevelValidationResult{true, std::nullopt};
}

} // namespace

namespace LevelValidator {

// Handles the null pointer here, so that the reference overload can count on having a record.
LevelValidationResult Validate(const AntLevelConfig* cfg)
{
    if (cfg == nullptr) {
        return Fail("关卡配置为 null");
    }
    return Validate(*cfg);
}

LevelValidationResult Validate(const AntLevelConfig& cfg)
{
    // The checks above leave nothing for the assembly to refuse; should a later change break that, the
    // record still fails with the assembler's own message instead of escaping as an exception.
    try {
        return ValidateChecked(cfg);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

LevelValidationResult Fail(std::string reason) { return LevelValidationResult{false, std::move(reason)}; }

// Numbers the slots as the assembled queue has them, placeholders included. If column 1 holds box
// 4, a placeholder of kind 0 and box 7, its owners are 4, -1 and 7, idxToSlot[4] is 0,
// idxToSlot[7] is 2, and the column's total is 3.
void BuildSlotOwnerTable(const AntLevelConfig& cfg, SlotOwnerMap& slotOwner, std::vector<int>& idxToSlot,
                         std::map<int, int>& colSlotTotal)
{
    const auto columns = QueueAssembly::Build(cfg);
    const auto& kinds = QueuePlaceholderMeta::All();
    slotOwner.clear();
    colSlotTotal.clear();
    // A box that does not turn up in the columns keeps slot 0, so a 0 here does not by itself
    // prove that the box stands at the head.
    idxToSlot.assign(cfg.boxes ? cfg.boxes->size() : 0, 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto& items = columns[c];
        for (std::size_t i = 0; i < items.size(); ++i) {
            const SlotKey key{static_cast<int>(c), static_cast<int>(i)};
            // Written from inside the item loop, so an empty column gets no entry; TotalOf reads
            // that as 0.
            colSlotTotal[key.first] = static_cast<int>(items.size());
            const QueueItemSpec& spec = items[i];
            if (spec.Kind == QueueItemSpec::ItemKind::Box) {
                slotOwner[key] = spec.BoxIndex;
                idxToSlot[static_cast<std::size_t>(spec.BoxIndex)] = key.second;
                continue;
            }
            const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                           [&](const IQueuePlaceholderKind* k) { return k->Kind() == spec.Kind; });
            // The complement keeps kind 0 apart from box 0: ~0 is -1, whereas a plain minus sign
            // would give 0. Each item kind other than Box must be listed in
            // QueuePlaceholderMeta::All() for this index to be usable.
            slotOwner[key] = ~static_cast<int>(kind - kinds.begin());
        }
    }
}

// Resolves each connected box's target through slotOwner and requires the partner to point back.
// Both halves are visited in turn, so a link that is wrong on either side is found. The three
// tables must come from one BuildSlotOwnerTable call on this same cfg.
std::optional<std::string> ValidateConnectPairs(const AntLevelConfig& cfg, const SlotOwnerMap& slotOwner,
                                                const std::vector<int>& idxToSlot,
                                                const std::map<int, int>& colSlotTotal)
{
    if (!cfg.boxes) {
        return std::nullopt;
    }
    const auto& boxes = *cfg.boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // A negative ConnectCol marks a box that is not connected.
        if (!boxes[i] || boxes[i]->ConnectCol < 0) {
            continue;
        }
        const AntBoxConfig& b = *boxes[i];
        const int p = idxToSlot[i];
        const int total = TotalOf(colSlotTotal, b.ConnectCol);
        const char* word = b.ConnectCol == b.col ? "同列" : "跨列";
        // ConnectIdx counts slots of the assembled column, not boxes, so its limit includes the
        // placeholders.
        if (b.ConnectIdx < 0 || b.ConnectIdx >= total) {
            return Format("{0}连接盒 col={1} 列内pos={2} 的 ConnectIdx={3} 越界", word, b.col, p, b.ConnectIdx) +
                   Format("(目标列 col={0} 共 {1} 槽[{2}]),配置非法", b.ConnectCol, total,
                          QueuePlaceholderMeta::SumLabel());
        }
        const auto owner = slotOwner.find({b.ConnectCol, b.ConnectIdx});
        if (owner == slotOwner.end()) {
            return Format("{0}连接盒 col={1} 列内pos={2} 指向的 目标列={3} 槽位={4} 无盒子,配置非法", word, b.col, p,
                          b.ConnectCol, b.ConnectIdx);
        }
        // The sign tells the owners apart: negative is a placeholder, which cannot be a partner.
        // This must come before the owner is used as an index into boxes.
        if (owner->second < 0) {
            const std::string& label = PlaceholderLabel(owner->second);
            return Format("{0}连接盒 col={1} 列内pos={2} 指向的 目标列={3} 槽位={4} ", word, b.col, p, b.ConnectCol,
                          b.ConnectIdx) +
                   "是" + label + "(" + label + "槽不可作搭档),配置非法";
        }
        if (static_cast<std::size_t>(owner->second) == i) {
            return Format("{0}连接盒 col={1} 列内pos={2} 自指(ConnectCol/Idx 指向自己),配置非法", word, b.col, p);
        }
        // The link has to hold both ways: if the box at column 0, slot 2 names (1,5), the box at
        // column 1, slot 5 must name (0,2).
        const AntBoxConfig& partner = *boxes[static_cast<std::size_t>(owner->second)];
        if (partner.ConnectCol != b.col || partner.ConnectIdx != p) {
            return Format("{0}连接盒 col={1} 列内pos={2} 指向搭档(目标列={3} 槽位={4}),", word, b.col, p, b.ConnectCol,
                          b.ConnectIdx) +
                   Format("但搭档未互指(搭档 ConnectCol={0} ConnectIdx={1}),配置非法", partner.ConnectCol,
                          partner.ConnectIdx);
        }
        // Neighbours are judged by slot, so slots 2 and 3 may pair while 2 and 4 may not, even if
        // only a placeholder lies between them. Pairs across columns have no such distance rule.
        if (b.ConnectCol == b.col && b.ConnectIdx - p != 1 && p - b.ConnectIdx != 1) {
            return Format("同列连接对 col={0} 列内pos={1}↔{2} 不相邻", b.col, p, b.ConnectIdx) +
                   "(同列搭档必须相邻,差 1),配置非法";
        }
    }
    return std::nullopt;
}

// Follows the same path as ValidateConnectPairs, with swapTargetX as the column and swapTargetY as
// the slot. The rules differ in that both boxes must share a column and both be swap boxes, while
// the distance between them is free.
std::optional<std::string> ValidateSwapPairs(const AntLevelConfig& cfg, const SlotOwnerMap& slotOwner,
                                             const std::vector<int>& idxToSlot, const std::map<int, int>& colSlotTotal)
{
    if (!cfg.boxes) {
        return std::nullopt;
    }
    const auto& boxes = *cfg.boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i] || !boxes[i]->IsSwapBox()) {
            continue;
        }
        const AntBoxConfig& b = *boxes[i];
        const int p = idxToSlot[i];
        const int x = b.swapTargetX;
        const int y = b.swapTargetY;
        // Unlike a negative ConnectCol, a negative target does not mean "no pair" here: IsSwapBox
        // has already said that the box needs one.
        if (x < 0 || y < 0) {
            return Format("交换盒 col={0} 列内pos={1} 的 swapTarget=({2},{3}) 为负,配置非法", b.col, p, x, y);
        }
        const int total = TotalOf(colSlotTotal, x);
        if (y >= total) {
            return Format("交换盒 col={0} 列内pos={1} 的 swapTarget=({2},{3}) 越界", b.col, p, x, y) +
                   Format("(目标列 col={0} 共 {1} 槽[{2}]),配置非法", x, total, QueuePlaceholderMeta::SumLabel());
        }
        const auto owner = slotOwner.find({x, y});
        if (owner == slotOwner.end()) {
            return Format("交换盒 col={0} 列内pos={1} 指向 目标列={2} 槽位={3} 无盒子,配置非法", b.col, p, x, y);
        }
        if (owner->second < 0) {
            const std::string& label = PlaceholderLabel(owner->second);
            return Format("交换盒 col={0} 列内pos={1} 指向 目标列={2} 槽位={3} ", b.col, p, x, y) + "是" + label + "(" +
                   label + "槽不可作搭档),配置非法";
        }
        if (static_cast<std::size_t>(owner->second) == i) {
            return Format("交换盒 col={0} 列内pos={1} 自指(swapTarget 指向自己),配置非法", b.col, p);
        }
        const AntBoxConfig& partner = *boxes[static_cast<std::size_t>(owner->second)];
        // Tested on the partner found in the table, so a target in another column gets this
        // message only if a box really stands there; an empty or placeholder slot was reported
        // above.
        if (partner.col != b.col) {
            return Format("交换盒 col={0} 列内pos={1} 跨列指向(col={2},交换对必须同列),配置非法", b.col, p,
                          partner.col);
        }
        if (!partner.IsSwapBox()) {
            return Format("交换盒 col={0} 列内pos={1} 指向的搭档非交换盒(对方无 bit6),配置非法", b.col, p);
        }
        // For a box at column 2, slot 1 with target (2,4), the box in slot 4 must have target
        // (2,1).
        if (partner.swapTargetX != b.col || partner.swapTargetY != p) {
            return Format("交换盒 col={0} 列内pos={1} 指向搭档(目标列={2} 槽位={3}),", b.col, p, x, y) +
                   Format("但搭档未互指(搭档 swapTarget=({0},{1})),配置非法", partner.swapTargetX, partner.swapTargetY);
        }
    }
    return std::nullopt;
}

// Only forwards, so the count is defined in one place, MechanicEditMath.
std::map<int, int> PlaceholderSlotTotals(const AntLevelConfig& cfg)
{
    return MechanicEditMath::SlotTotalsByColumn(cfg);
}

} // namespace LevelValidator

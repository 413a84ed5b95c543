// The checks of the mechanic lists: covers, key clusters, big blocks, caves, placeholders, pipes and the
// pairing of hammers with wooden boards.
#include "ant_logic/level/LevelValidator.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/level/MechanicEditMath.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"

#include <algorithm>
#include <cstdint>

using AntLogic::Format;

namespace {

using Cell = std::pair<int, int>;

// Rows and columns count from zero, so on a grid of 10 rows and 8 columns (9,7) is inside and
// (10,0) is outside. With zero rows or zero columns every cell is outside.
bool Outside(const AntLevelConfig& cfg, int r, int c)
{
    return r < 0 || c < 0 || r >= cfg.pixelRows || c >= cfg.pixelCols;
}

// Gives the grid's size, rows first, not its last valid index: a cell with r=10 is out of range
// when the text says 10.
std::string RangeSuffix(const AntLevelConfig& cfg) { return Format(" range=[{0}×{1}]", cfg.pixelRows, cfg.pixelCols); }

// Shared by ice and wooden blocks, which differ here just in their texts. hpText must take the id
// as {0} and the hp as {1}, labelText the id as {0}; swapping them would compile and print wrong
// numbers.
template <class Cover>
std::optional<std::string> CheckCovers(const RecordList<Cover>& covers, const AntLevelConfig& cfg, const char* nullText,
                                       const char* hpText, const char* labelText)
{
    // A missing list means the level has no such covers and passes, while a null entry inside a
    // present list is a failure.
    if (!covers) {
        return std::nullopt;
    }
    for (const auto& cover : *covers) {
        if (!cover) {
            return nullText;
        }
        // Runs before the hammer pairing, which relies on it: with hp at least 1 on each board, a
        // wood hp sum of zero can only mean there are no boards.
        if (cover->hp < 1) {
            return Format(hpText, cover->id, cover->hp);
        }
        if (auto reason = LevelValidator::CheckCoveredPixels(cover->coveredPixels, cfg, Format(labelText, cover->id))) {
            return reason;
        }
    }
    return std::nullopt;
}

// Here a null entry or a null cell list is reported, which is why ValidateCaves, called later, can
// skip such clusters silently. An empty cell list passes.
std::optional<std::string> CheckKeyClusters(const AntLevelConfig& cfg)
{
    if (!cfg.keys) {
        return std::nullopt;
    }
    for (const auto& key : *cfg.keys) {
        if (!key) {
            return "keys 项为 null";
        }
        if (!key->cells) {
            return Format("keyCluster id={0} cells 为 null", key->id);
        }
        for (const PixelRef& cell : *key->cells) {
            if (Outside(cfg, cell.r, cell.c)) {
                return Format("keyCluster id={0} cell 越界 (r={1},c={2})", key->id, cell.r, cell.c) + RangeSuffix(cfg);
            }
        }
    }
    return std::nullopt;
}

// Finds a cell covered by both ice and wood by collecting the ice cells in a set and looking up
// the wood cells in it. With either list missing no overlap is possible.
std::optional<std::string> CheckIceAgainstWood(const AntLevelConfig& cfg)
{
    if (!cfg.iceBlocks || !cfg.woodenBlocks) {
        return std::nullopt;
    }
    std::set<Cell> iced;
    for (const auto& ice : *cfg.iceBlocks) {
        // Null entries and null cell lists are skipped here because CheckCovers has already failed
        // the record for them when the call comes through ValidateMechanics.
        if (!ice || !ice->coveredPixels) {
            continue;
        }
        for (const PixelRef& cell : *ice->coveredPixels) {
            iced.insert({cell.r, cell.c});
        }
    }
    for (const auto& wood : *cfg.woodenBlocks) {
        if (!wood || !wood->coveredPixels) {
            continue;
        }
        for (const PixelRef& cell : *wood->coveredPixels) {
            if (iced.count({cell.r, cell.c}) != 0) {
                return Format("冰/木同格重叠 (r={0},c={1})(woodenBlock id={2} 与某冰块互踩,", cell.r, cell.c,
                              wood->id) +
                       "覆盖索引 last-write-wins 会静默丢块),配置非法";
            }
        }
    }
    return std::nullopt;
}

// A column that has no items has no key in the map, so it reads as 0 and any position from 0
// upward is then past its end. Using find also keeps the lookup from adding keys.
int TotalOf(const std::map<int, int>& totals, int col)
{
    const auto it = totals.find(col);
    return it == totals.end() ? 0 : it->second;
}

} // namespace

namespace LevelValidator {

// Stops at the first failure, so the order decides which text is reported. It also matters for
// correctness: the cave, ice against wood and hammer checks skip nulls or assume positive hp on
// the strength of the cover and key checks, so a new check that reads raw entries should come
// after the one that vouches for them.
std::optional<std::string> ValidateMechanics(const AntLevelConfig& cfg)
{
    if (auto reason = CheckCovers(cfg.iceBlocks, cfg, "iceBlocks 项为 null", "iceBlock id={0} hp 非法 = {1}",
                                  "iceBlock id={0}")) {
        return reason;
    }
    if (auto reason = CheckCovers(cfg.woodenBlocks, cfg, "woodenBlocks 项为 null", "woodenBlock id={0} hp 非法 = {1}",
                                  "woodenBlock id={0}")) {
        return reason;
    }
    if (auto reason = CheckKeyClusters(cfg)) {
        return reason;
    }
    if (auto reason = ValidateBigBlocks(cfg)) {
        return reason;
    }
    if (auto reason = ValidateCaves(cfg)) {
        return reason;
    }
    if (auto reason = ValidatePlaceholders(cfg)) {
        return reason;
    }
    if (auto reason = ValidatePipes(cfg.pipes, cfg)) {
        return reason;
    }
    if (auto reason = CheckIceAgainstWood(cfg)) {
        return reason;
    }
    return ValidateHammerWoodenPairing(cfg);
}

std::optional<std::string> CheckCoveredPixels(const PixelRefList& covered, const AntLevelConfig& cfg,
                                              const std::string& label)
{
    if (!covered) {
        return label + " coveredPixels 为 null";
    }
    // An empty list passes, as the loop then finds nothing to object to; just a null list or a
    // cell outside the grid fails.
    for (const PixelRef& cell : *covered) {
        if (Outside(cfg, cell.r, cell.c)) {
            return Format("{0} coveredPixel 越界 (r={1},c={2}) range=[{3}×{4}]", label, cell.r, cell.c, cfg.pixelRows,
                          cfg.pixelCols);
        }
    }
    return std::nullopt;
}

// Checks ids, cells and shape block by block, then compares the gathered cells of all blocks with
// the normal pixels. The used set is shared by the blocks, so it catches a cell repeated inside
// one block as well as one claimed by two.
std::optional<std::string> ValidateBigBlocks(const AntLevelConfig& cfg)
{
    if (!cfg.bigBlocks) {
        return std::nullopt;
    }
    std::set<int> ids;
    std::set<Cell> used;
    for (const auto& block : *cfg.bigBlocks) {
        if (!block) {
            continue; // the colour sources reported it already
        }
        // Must come before front() is read below, which is undefined on an empty list.
        if (!block->cells || block->cells->empty()) {
            return Format("bigBlock id={0} cells 为 null/空(大块必须至少 1 格)", block->id);
        }
        if (!ids.insert(block->id).second) {
            return Format("bigBlock id={0} 重复(转换器按 bigID 聚合,同 id 两条 = 聚合错误),配置非法", block->id);
        }
        // The bounding box starts from the first cell, and the loop then widens it. The first cell
        // gets its own range check on the first pass, before the box is used for anything.
        int minR = block->cells->front().r, maxR = minR;
        int minC = block->cells->front().c, maxC = minC;
        for (const PixelRef& cell : *block->cells) {
            if (Outside(cfg, cell.r, cell.c)) {
                return Format("bigBlock id={0} cell 越界 (r={1},c={2})", block->id, cell.r, cell.c) + RangeSuffix(cfg);
            }
            if (!used.insert({cell.r, cell.c}).second) {
                return Format("bigBlock 格重叠 (r={0},c={1})(id={2} 与另一大块互踩或块内重复),配置非法", cell.r, cell.c,
                              block->id);
            }
            minR = std::min(minR, cell.r);
            maxR = std::max(maxR, cell.r);
            minC = std::min(minC, cell.c);
            maxC = std::max(maxC, cell.c);
        }
        // Corners lie inside the grid, so the spans fit; their product may not fit 32 bits.
        const std::int64_t width = std::int64_t{maxC} - minC + 1;
        const std::int64_t height = std::int64_t{maxR} - minR + 1;
        const auto count = static_cast<std::int64_t>(block->cells->size());
        // The cells are distinct and all lie in the bounding box, so an equal count proves that
        // they fill it. Cells (2,3), (2,4) and (3,3) give width 2 and height 2, and 3 != 4 fails;
        // adding (3,4) makes it pass. Without the duplicate test above, a repeated cell could
        // stand in for a missing one.
        if (count != width * height) {
            return Format("bigBlock id={0} 非实心矩形:cells {1} 格 != 包围盒 {2}×{3}={4}", block->id, count, width,
                          height, width * height) +
                   "(全库 225 实体全实心,异形即数据异常),配置非法";
        }
    }
    // Runs after the block loop because used must hold the cells of all blocks by then. A cell
    // listed in both places would be counted twice in the colour balance.
    if (cfg.pixels) {
        for (const auto& pixel : *cfg.pixels) {
            if (pixel && used.count({pixel->r, pixel->c}) != 0) {
                return Format("bigBlock 格 (r={0},c={1}) 同时出现在 pixels[](ADR 0065 C2:大块格须从", pixel->r,
                              pixel->c) +
                       "普通像素排除,双列会让色平衡既算格数又算 bigHp),配置非法";
            }
        }
    }
    return std::nullopt;
}

// Follows the same path as ValidateBigBlocks, with no demand on the shape: a cave may be any set
// of distinct cells inside the grid. Afterwards the gathered cells are compared with pixels, big
// blocks and key clusters in turn.
std::optional<std::string> ValidateCaves(const AntLevelConfig& cfg)
{
    if (!cfg.caves) {
        return std::nullopt;
    }
    std::set<int> ids;
    std::set<Cell> caveCells;
    for (const auto& cave : *cfg.caves) {
        if (!cave) {
            continue; // the colour sources reported it already
        }
        if (!cave->cells || cave->cells->empty()) {
            return Format("cave id={0} cells 为 null/空(洞体必须至少 1 格)", cave->id);
        }
        if (!ids.insert(cave->id).second) {
            return Format("cave id={0} 重复(转换器按 caveID 聚合,同 id 两条 = 聚合错误),配置非法", cave->id);
        }
        for (const PixelRef& cell : *cave->cells) {
            if (Outside(cfg, cell.r, cell.c)) {
                return Format("cave id={0} cell 越界 (r={1},c={2})", cave->id, cell.r, cell.c) + RangeSuffix(cfg);
            }
            // One set serves all caves, so this rejects a cell shared by two caves and a cell
            // repeated within one.
            if (!caveCells.insert({cell.r, cell.c}).second) {
                return Format("cave 格重叠 (r={0},c={1})(id={2} 与另一洞互踩或洞内重复),配置非法", cell.r, cell.c,
                              cave->id);
            }
        }
    }
    if (cfg.pixels) {
        for (const auto& pixel : *cfg.pixels) {
            if (pixel && caveCells.count({pixel->r, pixel->c}) != 0) {
                return Format("cave 格 (r={0},c={1}) 同时出现在 pixels[](洞砖是非像素障碍格,双列会让", pixel->r,
                              pixel->c) +
                       "守恒既算像素又算洞内藏),配置非法";
            }
        }
    }
    if (cfg.bigBlocks) {
        for (const auto& block : *cfg.bigBlocks) {
            // A null block or cell list was already passed over or reported by ValidateBigBlocks,
            // so there is nothing to compare here.
            if (!block || !block->cells) {
                continue;
            }
            for (const PixelRef& cell : *block->cells) {
                if (caveCells.count({cell.r, cell.c}) != 0) {
                    return Format("cave 格 (r={0},c={1}) 与 bigBlock id={2} 互踩,配置非法", cell.r, cell.c, block->id);
                }
            }
        }
    }
    if (cfg.keys) {
        for (const auto& key : *cfg.keys) {
            if (!key || !key->cells) {
                continue;
            }
            for (const PixelRef& cell : *key->cells) {
                if (caveCells.count({cell.r, cell.c}) != 0) {
                    return Format("cave 格 (r={0},c={1}) 与 keyCluster id={2} 互踩,配置非法", cell.r, cell.c, key->id);
                }
            }
        }
    }
    return std::nullopt;
}

// Works kind by kind: column range and duplicates within the kind, then the kind's own rules, then
// positions against the column length. Collisions between different kinds are looked for last,
// once all the pairs have been gathered.
std::optional<std::string> ValidatePlaceholders(const AntLevelConfig& cfg)
{
    // The totals count boxes and placeholders together, since both take up places in the column.
    // Three boxes and one lock give 4, so the lock may stand at positions up to 3.
    const std::map<int, int> totals = MechanicEditMath::SlotTotalsByColumn(cfg);
    const auto& kinds = QueuePlaceholderMeta::All();
    // Per kind, its (col, position) pairs in the order first met.
    std::vector<std::vector<Cell>> pairsByKind(kinds.size());
    // The sets answer lookups and the lists keep the order met, so the collision reported first
    // follows the order of the record and not the sorted order of a set.
    std::vector<std::set<Cell>> seenByKind(kinds.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const IQueuePlaceholderKind& kind = *kinds[k];
        const std::vector<QueuePlaceholderEntry> placeholders = kind.Placeholders(cfg);
        for (const QueuePlaceholderEntry& entry : placeholders) {
            if (entry.Col < 0 || entry.Col >= cfg.boxColumns) {
                return Format("{0}.col={1} 越界 [0,{2})", kind.ConfigName(), entry.Col, cfg.boxColumns);
            }
            if (!seenByKind[k].insert({entry.Col, entry.Position}).second) {
                return Format("{0} 重叠:col={1} position={2}(同列同 position 只能有一个占位项),配置非法",
                              kind.ConfigName(), entry.Col, entry.Position);
            }
            pairsByKind[k].emplace_back(entry.Col, entry.Position);
        }
        // Comes between the two passes over the entries, so a failure of the kind's own rules is
        // reported ahead of a position past the end of its column.
        if (auto reason = kind.ValidateExtra(cfg)) {
            return reason;
        }
        for (const QueuePlaceholderEntry& entry : placeholders) {
            const int total = TotalOf(totals, entry.Col);
            if (entry.Position >= total) {
                return Format("{0}.position={1} 越界(列 {2} 槽位总数 {3} = {4}),", kind.ConfigName(), entry.Position,
                              entry.Col, total, QueuePlaceholderMeta::SumLabel()) +
                       "装配无此槽(QueueAssembly.Build 会抛),配置非法";
            }
        }
    }
    // Comparing each kind with the earlier ones visits a pair of kinds once. With kinds 0, 1 and 2
    // the comparisons are 1 with 0, 2 with 0 and 2 with 1; the text names the later kind first and
    // the earlier one as the one already in the place.
    for (std::size_t k = 1; k < kinds.size(); ++k) {
        for (const Cell& pair : pairsByKind[k]) {
            for (std::size_t j = 0; j < k; ++j) {
                if (seenByKind[j].count(pair) != 0) {
                    return Format("{0} 槽位重叠:col={1} position={2}", kinds[k]->ConfigName(), pair.first,
                                  pair.second) +
                           "(与" + kinds[j]->Label() + "同槽),配置非法";
                }
            }
        }
    }
    return std::nullopt;
}

// The pipe list is passed apart from the record, so it may differ from cfg.pipes, while column
// count, boxes and placeholders come from cfg. A pipe covers the places from startPosition up to,
// not including, startPosition + boxCount.
std::optional<std::string> ValidatePipes(const RecordList<PipeConfig>& pipes, const AntLevelConfig& cfg)
{
    if (!pipes) {
        return std::nullopt;
    }
    const std::map<int, int> totals = MechanicEditMath::SlotTotalsByColumn(cfg);
    std::map<int, std::set<int>> phByCol;
    for (const IQueuePlaceholderKind* kind : QueuePlaceholderMeta::All()) {
        for (const QueuePlaceholderEntry& entry : kind->Placeholders(cfg)) {
            AddPlaceholder(phByCol, entry.Col, entry.Position);
        }
    }
    std::set<int> piped;
    for (const auto& pipe : *pipes) {
        if (!pipe) {
            return "pipes 项为 null";
        }
        if (pipe->col < 0 || pipe->col >= cfg.boxColumns) {
            return Format("pipe.col={0} 越界 [0,{1})", pipe->col, cfg.boxColumns);
        }
        // The column serves as the pipe's identity, so a second pipe in it is refused whatever its
        // range is.
        if (!piped.insert(pipe->col).second) {
            return Format("管道重叠:col={0} 同列超过 1 管(同列最多 1 管,col 即身份),配置非法", pipe->col);
        }
        // Besides keeping pipes off the column head, this makes sure that the guard position
        // startPosition - 1, used below, is not negative.
        if (pipe->startPosition <= 0) {
            return Format("pipe col={0} startPosition={1} 非法(必须 ≥ 1,管道永不在列首)", pipe->col,
                          pipe->startPosition);
        }
        if (pipe->boxCount <= 0) {
            return Format("pipe col={0} boxCount={1} 非法(必须 ≥ 1)", pipe->col, pipe->boxCount);
        }
        // 64-bit, so that a start and count near the 32-bit limit cannot wrap past this check.
        const std::int64_t end = std::int64_t{pipe->startPosition} + pipe->boxCount;
        const int total = TotalOf(totals, pipe->col);
        // end is exclusive, so it may equal the total: start 2 with count 3 ends at 5 and fits a
        // column of 5 items. Passing also shows that end fits an int, which the int index in the
        // loop below needs.
        if (end > total) {
            return Format("pipe col={0} 区间[{1},{2}) 越过列总槽数 {3}({4}),配置非法", pipe->col, pipe->startPosition,
                          end, total, QueuePlaceholderMeta::SumLabel());
        }
        const auto placed = phByCol.find(pipe->col);
        if (placed == phByCol.end()) {
            continue;
        }
        // The place just before the pipe must hold a normal box. For start 2 and count 3 the guard
        // is 1 and the loop then checks 2, 3 and 4.
        const int guard = pipe->startPosition - 1;
        if (placed->second.count(guard) != 0) {
            return Format("pipe col={0} 守卫位 {1} 是{2}占位(守卫盒必须是普通盒),配置非法", pipe->col, guard,
                          QueuePlaceholderMeta::LabelsJoined());
        }
        for (int index = pipe->startPosition; index < end; ++index) {
            if (placed->second.count(index) != 0) {
                return Format("pipe col={0} 区间内位置 {1} 是{2}占位(覆盖区必须是连续纯盒),配置非法", pipe->col, index,
                              QueuePlaceholderMeta::LabelsJoined());
            }
        }
    }
    return std::nullopt;
}

// Passes when both numbers are zero or both are equal and positive. Two boards of hp 2 and 1 need
// three hammers; with two hammers the first test fails, with none the last one does. The three
// cases are kept apart just to give a fitting text.
std::optional<std::string> ValidateHammerWoodenPairing(const AntLevelConfig& cfg)
{
    const MechanicEditMath::HammerWoodPairing pairing = MechanicEditMath::CalcHammerWoodPairing(cfg);
    const int h = pairing.Hammers;
    const std::int64_t w = pairing.WoodHpSum;
    if (h > 0 && w > 0 && h != w) {
        return Format("锤数 {0} != sum(woodenHp) {1}(全库恒等:每板恰好 hp 次锤击),配置非法", h, w);
    }
    if (h > 0 && w == 0) {
        return Format("有锤无木:hammers={0} 个但 woodenBlocks 空(全库两机关严格同关成对),配置非法", h);
    }
    if (h == 0 && w > 0) {
        return Format("有木无锤:woodenBlocks 共 Σhp={0} 但 hammers 空(板永不可碎,关不可胜),配置非法", w);
    }
    return std::nullopt;
}

// Indexing the map creates the column's empty set on first use, and a position added twice is
// stored once.
void AddPlaceholder(std::map<int, std::set<int>>& phByCol, int col, int position) { phByCol[col].insert(position); }

} // namespace LevelValidator

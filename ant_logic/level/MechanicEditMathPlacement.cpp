// The placement checks, ice clean-up, fresh ids and key quotas of MechanicEditMath.
#include "ant_logic/level/MechanicEditMath.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/level/GlobalColorRegistry.h"

#include <algorithm>
#include <deque>
#include <set>

using AntLogic::Format;

namespace MechanicEditMath {

namespace {

using Cell = std::pair<int, int>;

// An existing claim is kept, because emplace does not overwrite: a cell claimed twice keeps the
// noun of the first call, so the caller's order decides which mechanic an error names. The map
// stores the noun pointer and not the text, so the noun must outlive the map, as a string literal
// does.
void ClaimCells(const PixelRefList& cells, const char* noun, std::map<Cell, const char*>& occupied)
{
    if (!cells) {
        return;
    }
    for (const PixelRef& cell : *cells) {
        occupied.emplace(Cell{cell.r, cell.c}, noun);
    }
}

// Counts clusters and needed keys in two passes into one map, so a colour found on only one side
// still gets a record with 0 on the other. Two clusters of colour 3, a lock of colour 3 needing 1
// key and a lock of colour 5 needing 2 give 3: (2, 1) and 5: (0, 2).
std::map<int, KeyColorPairing> PairingsByColor(const AntLevelConfig& cfg)
{
    std::map<int, KeyColorPairing> byColor;
    // The map creates a zeroed record on first use, so the colour has to be written into it here.
    const auto entry = [&](int color) -> KeyColorPairing& {
        KeyColorPairing& pairing = byColor[color];
        pairing.Color = color;
        return pairing;
    };
    if (cfg.keys) {
        for (const auto& key : *cfg.keys) {
            if (key) {
                ++entry(key->color).Clusters;
            }
        }
    }
    if (cfg.locks) {
        for (const auto& lock : *cfg.locks) {
            if (lock) {
                entry(lock->color).RequiredKeys += lock->keyCount;
            }
        }
    }
    return byColor;
}

// Lists only colours with something left, in quota order, and yields an empty string when there
// are none, so callers can append the result without a test.
std::string QuotaHint(const std::vector<std::pair<int, std::int64_t>>& quota)
{
    std::string hint;
    for (const auto& [color, left] : quota) {
        if (left <= 0) {
            continue;
        }
        // A colour without a registry entry is still listed, with an empty name.
        const ColorEntry* entry = GlobalColorRegistry::Get(color);
        if (!hint.empty()) {
            hint += "、";
        }
        hint += Format("c{0} {1}(余{2})", color, entry ? entry->Name : std::string(), left);
    }
    return hint.empty() ? hint : ";有余量的色:" + hint;
}

// The pointer leads into the quota vector and is good only while that vector lives and does not
// grow. Null means the colour has no cluster at all, which callers treat differently from a quota
// of 0.
const std::int64_t* QuotaOf(const std::vector<std::pair<int, std::int64_t>>& quota, int color)
{
    for (const auto& [c, left] : quota) {
        if (c == color) {
            return &left;
        }
    }
    return nullptr;
}

} // namespace

// Tests the shape first, then the canvas bounds, then each cell row by row, so the message names
// the first offending cell in reading order.
std::optional<std::string> CheckPlacement(const AntLevelConfig& cfg, PlacementBase basis, int r0, int c0, int r1,
                                          int c1)
{
    if (r1 < r0 || c1 < c0) {
        return "空矩形(r0>r1 或 c0>c1),框选区域至少 1 格";
    }
    // With the corners already known to be ordered, the lower bound needs testing only on r0 and
    // c0 and the upper bound only on r1 and c1.
    if (r0 < 0 || c0 < 0 || r1 >= cfg.pixelRows || c1 >= cfg.pixelCols) {
        return Format("区域越界 [{0}..{1}]×[{2}..{3}](画布 {4}×{5})", r0, r1, c0, c1, cfg.pixelRows, cfg.pixelCols);
    }

    std::map<Cell, const char*> occupied;
    if (cfg.iceBlocks) {
        for (const auto& ice : *cfg.iceBlocks) {
            if (ice) {
                ClaimCells(ice->coveredPixels, "冰块", occupied);
            }
        }
    }
    if (cfg.woodenBlocks) {
        for (const auto& wood : *cfg.woodenBlocks) {
            if (wood) {
                ClaimCells(wood->coveredPixels, "木板", occupied);
            }
        }
    }
    if (cfg.bigBlocks) {
        for (const auto& block : *cfg.bigBlocks) {
            if (block) {
                ClaimCells(block->cells, "大块", occupied);
            }
        }
    }
    if (cfg.keys) {
        for (const auto& key : *cfg.keys) {
            if (key) {
                ClaimCells(key->cells, "钥匙簇", occupied);
            }
        }
    }
    // An entry of colour 0 counts as an empty cell, just like a cell without an entry.
    std::set<Cell> pixels;
    if (cfg.pixels) {
        for (const auto& pixel : *cfg.pixels) {
            if (pixel && pixel->color != 0) {
                pixels.insert({pixel->r, pixel->c});
            }
        }
    }

    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // Overlap is tested before the basis, so a taken cell without a pixel is reported as
            // taken and not as empty.
            if (const auto it = occupied.find({r, c}); it != occupied.end()) {
                return Format("({0},{1}) 已被{2}占用,与既有机关重叠", r, c, it->second);
            }
            // A 2×2 rectangle with three pixels and one empty cell is refused here for CoverPixels
            // but passes for EmptyOrPixels.
            if (basis == PlacementBase::CoverPixels && pixels.count({r, c}) == 0) {
                return Format("({0},{1}) 是空格——覆盖类机关(冰/木)必须全部盖住普通像素", r, c);
            }
        }
    }
    return std::nullopt;
}

// Floods inward from the border cells and stops at the first cluster cell it takes from the queue.
// Coloured pixels and big-block cells are the walls; ice, wood and the other key clusters are not
// consulted.
bool IsKeyReachableFromOutside(const AntLevelConfig& cfg, const std::vector<PixelRef>& cells)
{
    const int rows = cfg.pixelRows;
    const int cols = cfg.pixelCols;
    if (cells.empty() || rows <= 0 || cols <= 0) {
        return false;
    }
    const auto inside = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols; };
    // Row-major index, widened before the multiplication; with 10 columns, (2, 3) becomes 23. It
    // holds only for cells that passed inside: column 10 of row 2 would land on (3, 0).
    const auto at = [&](int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
    };
    const std::size_t area = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);

    std::vector<char> solid(area, 0);
    std::vector<char> cluster(area, 0);
    if (cfg.pixels) {
        for (const auto& pixel : *cfg.pixels) {
            if (pixel && pixel->color != 0 && inside(pixel->r, pixel->c)) {
                solid[at(pixel->r, pixel->c)] = 1;
            }
        }
    }
    if (cfg.bigBlocks) {
        for (const auto& block : *cfg.bigBlocks) {
            if (!block || !block->cells) {
                continue;
            }
            for (const PixelRef& cell : *block->cells) {
                if (inside(cell.r, cell.c)) {
                    solid[at(cell.r, cell.c)] = 1;
                }
            }
        }
    }
    // Cluster cells off the canvas are dropped; if that leaves none, the flood finds nothing and
    // the answer is false.
    for (const PixelRef& cell : cells) {
        if (inside(cell.r, cell.c)) {
            cluster[at(cell.r, cell.c)] = 1;
        }
    }

    std::vector<char> seen(area, 0);
    std::deque<Cell> open;
    const auto visit = [&](int r, int c) {
        if (!inside(r, c)) {
            return;
        }
        const std::size_t i = at(r, c);
        // The cluster's own cells stay open even where a pixel or big block marks them solid,
        // otherwise the flood could never enter a cluster lying on pixels.
        if (seen[i] || (solid[i] && !cluster[i])) {
            return;
        }
        // Marking on entry to the queue, not on removal, lets each cell be queued at most once,
        // which bounds the work by the canvas area.
        seen[i] = 1;
        open.emplace_back(r, c);
    };
    // Corners, and the single row or column of a thin canvas, are offered more than once; the seen
    // mark absorbs the repeats.
    for (int c = 0; c < cols; ++c) {
        visit(0, c);
        visit(rows - 1, c);
    }
    for (int r = 0; r < rows; ++r) {
        visit(r, 0);
        visit(r, cols - 1);
    }
    while (!open.empty()) {
        // The pair is copied, not referenced, because pop_front destroys the queue's element.
        const auto [r, c] = open.front();
        open.pop_front();
        if (cluster[at(r, c)]) {
            return true;
        }
        visit(r + 1, c);
        visit(r - 1, c);
        visit(r, c + 1);
        visit(r, c - 1);
    }
    return false;
}

// The pointers lead into cfg.pixels, so a caller can edit the entries in place but must not add
// to, shrink or replace the list while holding them.
std::optional<std::vector<PixelEntry*>> CoveredPixelsInRect(AntLevelConfig& cfg, int r0, int c0, int r1, int c1)
{
    std::vector<PixelEntry*> found;
    if (cfg.pixels) {
        for (auto& pixel : *cfg.pixels) {
            if (pixel && pixel->color != 0 && pixel->r >= r0 && pixel->r <= r1 && pixel->c >= c0 && pixel->c <= c1) {
                found.push_back(&*pixel);
            }
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    // The sort is stable, so duplicate entries for one cell keep their file order.
    std::stable_sort(found.begin(), found.end(),
                     [](const PixelEntry* a, const PixelEntry* b) { return a->r != b->r ? a->r < b->r : a->c < b->c; });
    return found;
}

// The first matching entry ends the search even if its colour is 0, so a result of 0 does not
// prove that no entry exists.
int HiddenPixelColorAt(const AntLevelConfig& cfg, int r, int c)
{
    const auto find = [&](const RecordList<PixelEntry>& hidden) -> const PixelEntry* {
        if (!hidden) {
            return nullptr;
        }
        for (const auto& pixel : *hidden) {
            if (pixel && pixel->r == r && pixel->c == c) {
                return &*pixel;
            }
        }
        return nullptr;
    };
    if (cfg.keys) {
        for (const auto& key : *cfg.keys) {
            if (key) {
                if (const PixelEntry* pixel = find(key->hiddenPixels)) {
                    return pixel->color;
                }
            }
        }
    }
    if (cfg.bigBlocks) {
        for (const auto& block : *cfg.bigBlocks) {
            if (block) {
                if (const PixelEntry* pixel = find(block->hiddenPixels)) {
                    return pixel->color;
                }
            }
        }
    }
    return 0;
}

// Both corners are included: (1, 2) to (2, 3) gives (1, 2), (1, 3), (2, 2), (2, 3). Reversed
// corners give an empty list.
std::vector<PixelRef> ExpandRect(int r0, int c0, int r1, int c1)
{
    std::vector<PixelRef> cells;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            cells.push_back(PixelRef{r, c});
        }
    }
    return cells;
}

// Shortened covers are written into cfg's own blocks as well as into the result, while dropped
// blocks stay in cfg until the caller stores the returned list. If every block is dropped, the
// result is an empty list, not a missing one.
RecordList<IceBlockConfig> CleanseDanglingIceRefs(AntLevelConfig& cfg, const std::vector<std::pair<int, int>>& removed,
                                                  bool& changed)
{
    changed = false;
    if (!cfg.iceBlocks || cfg.iceBlocks->empty()) {
        return cfg.iceBlocks;
    }
    const std::set<Cell> gone(removed.begin(), removed.end());
    std::vector<std::optional<IceBlockConfig>> kept;
    for (auto& ice : *cfg.iceBlocks) {
        // This counts as a change even when removed is empty, so stale blocks are cleared on any
        // call.
        if (!ice || !ice->coveredPixels || ice->coveredPixels->empty()) {
            changed = true;
            continue;
        }
        std::vector<PixelRef> left;
        for (const PixelRef& cell : *ice->coveredPixels) {
            if (gone.count({cell.r, cell.c}) == 0) {
                left.push_back(cell);
            }
        }
        // Filtering can only shorten the cover, so comparing sizes is enough to detect a loss.
        if (left.size() != ice->coveredPixels->size()) {
            changed = true;
            if (left.empty()) {
                continue;
            }
            ice->coveredPixels = std::move(left);
        }
        kept.push_back(ice);
    }
    return kept;
}

// Starting from 0 makes negative ids irrelevant, and gaps are not reused: {2, 7} gives 8 and {-5}
// gives 1.
int NextId(std::span<const int> existingIds)
{
    int largest = 0;
    for (const int id : existingIds) {
        largest = std::max(largest, id);
    }
    return largest + 1;
}

// The ascending order comes from iterating the map, so no sort is needed.
std::vector<KeyColorPairing> CalcKeyLockPairing(const AntLevelConfig& cfg)
{
    std::vector<KeyColorPairing> out;
    for (const auto& [color, pairing] : PairingsByColor(cfg)) {
        out.push_back(pairing);
    }
    return out;
}

// Colours that occur only on locks are left out. One cluster against locks needing 3 keys gives
// -2.
std::vector<std::pair<int, std::int64_t>> KeyQuotaByColor(const AntLevelConfig& cfg)
{
    std::vector<std::pair<int, std::int64_t>> quota;
    if (!cfg.keys) {
        return quota;
    }
    const std::map<int, KeyColorPairing> byColor = PairingsByColor(cfg);
    for (const auto& key : *cfg.keys) {
        // A colour already in the result is skipped, so further clusters of it add no second row;
        // their number is already in the pairing.
        if (!key || QuotaOf(quota, key->color)) {
            continue;
        }
        const KeyColorPairing& pairing = byColor.at(key->color);
        quota.emplace_back(key->color, pairing.Clusters - pairing.RequiredKeys);
    }
    return quota;
}

// With quotas (7, 1), (3, 2), (5, 0) and preferred 5, the result is 3. The whole list is searched
// because it follows file order, not colour order.
int DefaultLockColor(const AntLevelConfig& cfg, int preferred)
{
    const auto quota = KeyQuotaByColor(cfg);
    if (const std::int64_t* left = QuotaOf(quota, preferred); left && *left > 0) {
        return preferred;
    }
    std::optional<int> smallest;
    for (const auto& [color, left] : quota) {
        if (left > 0 && (!smallest || color < *smallest)) {
            smallest = color;
        }
    }
    return smallest.value_or(preferred);
}

// Separates a colour without any cluster from one with too few keys left, and ends both refusals
// with the colours that still have some.
std::optional<std::string> CheckLockQuota(const AntLevelConfig& cfg, int color, int demand)
{
    const auto quota = KeyQuotaByColor(cfg);
    const std::int64_t* left = QuotaOf(quota, color);
    if (!left) {
        return Format("色 {0} 没有钥匙簇——锁只能配已有钥匙的颜色(先去像素页「钥匙」模式摆簇)", color) +
               QuotaHint(quota);
    }
    if (*left >= demand) {
        return std::nullopt;
    }
    // The lookup cannot fail: a quota for this colour exists only if a cluster has it, and that
    // cluster also created the pairing.
    const KeyColorPairing pairing = PairingsByColor(cfg).at(color);
    return Format("色 {0} 钥匙额度不足:簇 {1} 把、已配需 {2} 把,", color, pairing.Clusters, pairing.RequiredKeys) +
           Format("最多再配 {0} 把(配平:每把钥匙恰开一锁)", *left) + QuotaHint(quota);
}

} // namespace MechanicEditMath

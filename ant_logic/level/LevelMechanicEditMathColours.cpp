// The level's colours: the palette renumbered to the colour table, and the boxes balanced against what
// each colour's sources need.
#include "ant_logic/level/LevelMechanicEditMath.h"

#include "ant_logic/level/BoxMechanicEditMath.h"
#include "ant_logic/level/BoxStructureEditMath.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/GlobalColorRegistry.h"

#include <algorithm>
#include <map>
#include <set>

namespace LevelMechanicEditMath {

namespace {

// Passes every colour of the level but the palette's to map: cells, boxes, locks, big blocks and keys
// with the cells they hide, and the caves' stocks.
template <class Map>
void MapLevelColours(AntLevelConfig& cfg, const Map& map)
{
    // Hands each colour to map by reference, so map may rewrite it in place. A null list or null
    // entry is passed over instead of stopping the walk.
    const auto mapPixels = [&](RecordList<PixelEntry>& pixels) {
        if (pixels) {
            for (auto& pixel : *pixels) {
                if (pixel) {
                    map(pixel->color);
                }
            }
        }
    };
    mapPixels(cfg.pixels);
    if (cfg.boxes) {
        for (auto& box : *cfg.boxes) {
            if (box) {
                map(box->color);
            }
        }
    }
    if (cfg.locks) {
        for (auto& lock : *cfg.locks) {
            if (lock) {
                map(lock->color);
            }
        }
    }
    if (cfg.bigBlocks) {
        for (auto& block : *cfg.bigBlocks) {
            if (block) {
                // The cells under a block or key are kept with it and are no longer in cfg.pixels,
                // so the walk over the picture does not reach them. Left out here, they would keep
                // their old colour ids after a renumbering.
                map(block->color);
                mapPixels(block->hiddenPixels);
            }
        }
    }
    if (cfg.keys) {
        for (auto& key : *cfg.keys) {
            if (key) {
                map(key->color);
                mapPixels(key->hiddenPixels);
            }
        }
    }
    if (cfg.caves) {
        for (auto& cave : *cfg.caves) {
            if (cave && cave->items) {
                for (auto& item : *cave->items) {
                    if (item) {
                        map(item->color);
                    }
                }
            }
        }
    }
}

} // namespace

// Works in two passes: each palette entry is first matched to the table by its exact red, green
// and blue, and only then are ids rewritten. The refusals all come before the first write, so a
// refused call leaves cfg as it was.
std::optional<std::string> TryUseTableColours(AntLevelConfig& cfg, Note& note)
{
    if (!cfg.palette || cfg.palette->empty()) {
        return std::string("the level has no palette");
    }
    std::map<int, int> toTable;
    for (const auto& entry : *cfg.palette) {
        if (!entry) {
            continue;
        }
        const auto& table = GlobalColorRegistry::All();
        const auto match = std::find_if(table.begin(), table.end(), [&](const ColorEntry& c) {
            return c.R == entry->r && c.G == entry->g && c.B == entry->b;
        });
        if (match == table.end()) {
            return "palette entry " + std::to_string(entry->id) + " (" + std::to_string(entry->r) + "," +
                   std::to_string(entry->g) + "," + std::to_string(entry->b) + ") is no colour of the colour table";
        }
        // When two entries share an id, emplace keeps the first target, so each use of that id
        // goes to one and the same colour.
        toTable.emplace(entry->id, match->Id);
    }
    // A colour field must pass through this only once, because old and new ids share one number
    // range. With 1->2 and 2->3 in toTable, a cell of colour 1 becomes 2; a second pass would turn
    // it into 3. A colour without a palette entry stays as it is.
    const auto map = [&](std::int32_t& color) {
        if (const auto it = toTable.find(color); it != toTable.end()) {
            color = it->second;
        }
    };
    MapLevelColours(cfg, map);
    // One entry per colour: entries that became the same colour keep the first.
    std::vector<std::optional<PaletteEntry>> palette;
    std::set<int> seen;
    std::string moved;
    // The loop works on copies, so cfg.palette keeps its old ids until the finished list replaces
    // it. Null entries are dropped on the way.
    for (auto entry : *cfg.palette) {
        if (!entry) {
            continue;
        }
        const int from = entry->id;
        map(entry->id);
        if (from != entry->id) {
            moved += (moved.empty() ? "" : ", ") + std::to_string(from) + "->" + std::to_string(entry->id);
        }
        // If entries 3 and 4 both match table colour 7, the note reads "3->7, 4->7" while only the
        // first of them stays in the palette, as id 7.
        if (seen.insert(entry->id).second) {
            palette.push_back(entry);
        }
    }
    cfg.palette = std::move(palette);
    note = moved.empty() ? std::string("the palette was in the table's colours already") : "colours " + moved;
    return std::nullopt;
}

// Sets the ants the boxes carry against what CarryCost::ByColor asks for and settles each colour's
// difference in ascending order of id. A level already in balance is not touched, and its note
// stays empty.
std::optional<std::string> BalanceBoxes(AntLevelConfig& cfg, Note& note)
{
    note.reset();
    std::map<int, std::int64_t> have;
    if (cfg.boxes) {
        for (const auto& box : *cfg.boxes) {
            if (box) {
                have[box->color] += box->antCount;
            }
        }
    }
    const std::map<int, std::int64_t> want = CarryCost::ByColor(cfg);
    // Takes the colours of both sides: one found only on boxes has to lose its ants, and one found
    // only in the sources needs a box.
    std::set<int> colors;
    for (const auto& [color, ants] : have) {
        colors.insert(color);
    }
    for (const auto& [color, ants] : want) {
        colors.insert(color);
    }
    std::string moved;
    for (const int color : colors) {
        const std::int64_t wanted = want.count(color) != 0 ? want.at(color) : 0;
        std::int64_t delta = wanted - (have.count(color) != 0 ? have.at(color) : 0);
        if (delta == 0) {
            continue;
        }
        moved += (moved.empty() ? "" : ", ") + std::string("colour ") + std::to_string(color) + " " +
                 (delta > 0 ? "+" : "") + std::to_string(delta);
        // Searched anew for each use, because adding or removing a box can shift the indices.
        // Boxes without ants are skipped: the shrinking loop could take nothing from them, and a
        // colour that has only such boxes gets a new one.
        const auto last = [&]() -> int {
            if (cfg.boxes) {
                for (int i = static_cast<int>(cfg.boxes->size()) - 1; i >= 0; --i) {
                    const auto& box = (*cfg.boxes)[static_cast<std::size_t>(i)];
                    if (box && box->color == color && box->antCount > 0) {
                        return i;
                    }
                }
            }
            return -1;
        };
        if (delta > 0) {
            int index = last();
            if (index < 0) {
                Note added;
                // The huge position asks for the tail of the column. The back() below depends on
                // that, since it takes the last box of column 0 to be the new one.
                if (auto refusal = BoxStructureEditMath::TryAddBox(cfg, 0, 1 << 30, color, added)) {
                    return refusal;
                }
                index = static_cast<int>(BoxStructureEditMath::ColumnBoxIndices(cfg, 0).back());
                // Clears the count the box was created with, so that adding delta gives it exactly
                // what the colour lacks.
                BoxMechanicEditMath::BoxAt(cfg, index).antCount = 0;
                moved += " (a new box at the tail of column 0)";
            }
            BoxMechanicEditMath::BoxAt(cfg, index).antCount += static_cast<std::int32_t>(delta);
            continue;
        }
        // Drains boxes from the last one backwards. With boxes of 20 and 30 and delta -40, the 30
        // is emptied and removed, delta becomes -10, and the 20 ends at 10.
        while (delta < 0) {
            const int index = last();
            if (index < 0) {
                break;
            }
            AntBoxConfig& box = BoxMechanicEditMath::BoxAt(cfg, index);
            const std::int64_t take = std::min<std::int64_t>(-delta, box.antCount);
            box.antCount -= static_cast<std::int32_t>(take);
            delta += take;
            // Take is the smaller of the shortfall and the box's count, so ants left over mean
            // that delta has reached 0.
            if (box.antCount > 0) {
                break;
            }
            // Paired boxes name each other by column and slot, so removing one half would leave
            // its partner pointing at a slot that is gone or holds something else.
            if (box.IsSwapBox() || box.ConnectCol >= 0) {
                return "box " + std::to_string(index) +
                       " would be left without ants but is paired; move its ants "
                       "by hand";
            }
            Note removed;
            if (auto refusal = BoxStructureEditMath::TryRemoveBoxAt(cfg, index, removed)) {
                return "box " + std::to_string(index) + " would be left without ants and cannot go: " + *refusal;
            }
            moved += " (box " + std::to_string(index) + " removed)";
        }
    }
    if (!moved.empty()) {
        note = "boxes rebalanced: " + moved;
    }
    return std::nullopt;
}

} // namespace LevelMechanicEditMath

/*
 * Holds the fixed colour table, finds entries by id and builds the resource paths that belong to
 * an id. Table creates the entry list and its index together, and the lookups read that one
 * object, so the references and pointers they hand out stay valid as long as it lives. The path
 * functions never consult the table: they put the id into a text pattern, so an unknown id also
 * yields a path.
 */
#include "ant_logic/level/GlobalColorRegistry.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

#include <utility>

namespace {

struct Registry {
    std::vector<ColorEntry> entries;
    // Maps an id to a position in entries, so the two must be built together and entries must not
    // be reordered afterwards.
    std::unordered_map<int, std::size_t> byId;
};

const Registry& Table()
{
    // The language runs this initialiser once even when several threads arrive together. If
    // BuildIndex throws, the registry stays unbuilt and the next call tries again.
    static const Registry registry = [] {
        Registry r;
        r.entries = {
            {1, "Cream", 255, 238, 213},   {2, "Charcoal", 57, 57, 57},    {3, "Blue", 9, 93, 252},
            {4, "Rose", 196, 119, 119},    {5, "SkyBlue", 7, 178, 255},    {6, "Green", 5, 230, 0},
            {7, "Mauve", 163, 147, 170},   {8, "Orange", 250, 132, 57},    {9, "Pink", 255, 177, 252},
            {10, "Magenta", 226, 20, 255}, {11, "Lavender", 190, 89, 249}, {12, "Red", 254, 7, 0},
            {13, "Teal", 0, 160, 161},     {14, "White", 255, 255, 255},   {15, "Yellow", 255, 255, 0},
        };
        r.byId = GlobalColorRegistry::BuildIndex(r.entries);
        return r;
    }();
    return registry;
}

std::string MaterialPath(std::string_view subDir, std::string_view prefix, int colorId)
{
    return AntLogic::Format("{0}/{1}/{2}{3}", GlobalColorRegistry::ResourceRoot, subDir, prefix, colorId);
}

} // namespace

ColorEntry::ColorEntry(int id, std::string name, int r, int g, int b) : Id(id), Name(std::move(name)), R(r), G(g), B(b)
{}

std::string ColorEntry::BoxMaterialPath() const { return GlobalColorRegistry::BoxMaterialPath(Id); }

std::string ColorEntry::PixelMaterialPath() const { return GlobalColorRegistry::PixelMaterialPath(Id); }

namespace GlobalColorRegistry {

// Takes the last entry, not the largest id, so the table has to stay in ascending id order.
int MaxRegisteredId() { return Table().entries.back().Id; }

const std::vector<ColorEntry>& All() { return Table().entries; }

bool Contains(int colorId) { return Table().byId.count(colorId) != 0; }

const ColorEntry* Get(int colorId)
{
    const Registry& table = Table();
    const auto it = table.byId.find(colorId);
    return it == table.byId.end() ? nullptr : &table.entries[it->second];
}

std::string AntAnimFramePath(int colorId, int frameIndex)
{
    // D2 pads the frame to two digits: colour 12, frame 1 ends in ant_12_01.
    return AntLogic::Format("{0}/{1}/{2}{3}_{4:D2}", ResourceRoot, AntAnimSubDir, AntSpritePrefix, colorId, frameIndex);
}

std::string BoxMaterialPath(int colorId) { return MaterialPath(BoxMatSubDir, BoxMatPrefix, colorId); }

std::string PixelMaterialPath(int colorId) { return MaterialPath(PixelMatSubDir, PixelMatPrefix, colorId); }

std::string ConnectLineMaterialPath(int colorId)
{
    return MaterialPath(ConnectLineMatSubDir, ConnectLineMatPrefix, colorId);
}

std::string BoxDirectionMaterialPath(int colorId) { return MaterialPath(BoxMatSubDir, BoxDirectionMatPrefix, colorId); }

std::unordered_map<int, std::size_t> BuildIndex(const std::vector<ColorEntry>& entries)
{
    std::unordered_map<int, std::size_t> index;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // emplace does not overwrite an existing key; it reports false instead, so ids 1, 2, 2
        // throw at the third entry.
        if (!index.emplace(entries[i].Id, i).second) {
            throw AntLogic::InvalidOperationError(
                AntLogic::Format("GlobalColorRegistry 存在重复 colorId={0},注册表硬编码错误", entries[i].Id));
        }
    }
    return index;
}

} // namespace GlobalColorRegistry

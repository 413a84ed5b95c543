#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One colour the game knows: its id, name and display RGB.
struct ColorEntry {
    int Id = 0;
    std::string Name;
    int R = 0;
    int G = 0;
    int B = 0;

    ColorEntry(int id, std::string name, int r, int g, int b);

    // The box and pixel material paths of this colour.
    std::string BoxMaterialPath() const;
    std::string PixelMaterialPath() const;
};

// The one table of the 15 colours (ids 1 to 15; 0 means no colour) and the resource paths of everything
// drawn per colour. Built once on first use and only read afterwards, so any thread may read it.
namespace GlobalColorRegistry {

inline constexpr std::string_view ResourceRoot = "Ant";
inline constexpr std::string_view AntAnimSubDir = "Sprite/Anim";
inline constexpr std::string_view BoxMatSubDir = "BoxMat";
inline constexpr std::string_view PixelMatSubDir = "PixelMat";
inline constexpr std::string_view ConnectLineMatSubDir = "ConnectLineMat";
inline constexpr std::string_view AntSpritePrefix = "ant_";
inline constexpr std::string_view BoxMatPrefix = "AntBoxColor_";
inline constexpr std::string_view PixelMatPrefix = "PixelPoint_";
inline constexpr std::string_view ConnectLineMatPrefix = "ConnectLine_";
inline constexpr std::string_view BoxDirectionMatPrefix = "BoxDirection_";
inline constexpr int AntAnimFrameCount = 3;

// The id of the table's last entry (15).
int MaxRegisteredId();

// The entries in table order.
const std::vector<ColorEntry>& All();

// Whether the id is in the table.
bool Contains(int colorId);

// The entry of the id, or null when the table has none.
const ColorEntry* Get(int colorId);

// Resource paths; none checks that the id is registered.
std::string AntAnimFramePath(int colorId, int frameIndex); // Ant/Sprite/Anim/ant_3_00
std::string BoxMaterialPath(int colorId);                  // Ant/BoxMat/AntBoxColor_3
std::string PixelMaterialPath(int colorId);                // Ant/PixelMat/PixelPoint_3
std::string ConnectLineMaterialPath(int colorId);          // Ant/ConnectLineMat/ConnectLine_3
std::string BoxDirectionMaterialPath(int colorId);         // Ant/BoxMat/BoxDirection_3

// The id dictionary of an entry array (each id mapped to its index in entries); a repeated id throws
// AntLogic::InvalidOperationError.
std::unordered_map<int, std::size_t> BuildIndex(const std::vector<ColorEntry>& entries);

} // namespace GlobalColorRegistry

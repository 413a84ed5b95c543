#pragma once

#include <string>

// Resource paths of a level colour's materials and walk frames, from the model's colour table.
namespace AntColors {

inline constexpr int AntAnimFrameCount = 3;

std::string PixelMaterialPath(int colorId);                // Ant/PixelMat/PixelPoint_3
std::string BoxMaterialPath(int colorId);                  // Ant/BoxMat/AntBoxColor_3
std::string ConnectLineMaterialPath(int colorId);          // Ant/ConnectLineMat/ConnectLine_3
std::string BoxDirectionMaterialPath(int colorId);         // Ant/BoxMat/BoxDirection_3
std::string AntAnimFramePath(int colorId, int frameIndex); // Ant/Sprite/Anim/ant_3_01

} // namespace AntColors

/*
 * Forwards a colour id, and for ants a frame index, unchanged to the model's colour registry and
 * returns the path it gives, so path patterns and the handling of unknown ids stay in that one
 * table.
 */
#include "ant_view/infrastructure/AntColors.h"

#include "ant_logic/level/GlobalColorRegistry.h"

namespace AntColors {

std::string PixelMaterialPath(int colorId) { return GlobalColorRegistry::PixelMaterialPath(colorId); }

std::string BoxMaterialPath(int colorId) { return GlobalColorRegistry::BoxMaterialPath(colorId); }

std::string ConnectLineMaterialPath(int colorId) { return GlobalColorRegistry::ConnectLineMaterialPath(colorId); }

std::string BoxDirectionMaterialPath(int colorId) { return GlobalColorRegistry::BoxDirectionMaterialPath(colorId); }

std::string AntAnimFramePath(int colorId, int frameIndex)
{
    return GlobalColorRegistry::AntAnimFramePath(colorId, frameIndex);
}

} // namespace AntColors

/*
 * Maps a finishing place to a box picture and puts packaged pictures on images. BoxSprite's "" for
 * places from 3 on makes SetSprite return false, so the image keeps its picture.
 */
#include "events/sailing_race/SailingRaceAssets.h"

#include "events/sailing_race/SailingRaceManager.h"
#include "services/content/HotUpdateAssetsManager.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace SailingRaceAssets {

std::string BoxSprite(int rankingIndex)
{
    switch (rankingIndex) {
    case 0: return "bx3";
    case 1: return "bx2";
    case 2: return "bx1";
    default: return "";
    }
}

bool SetSprite(engine::Image* image, std::string_view name)
{
    if (image == nullptr || name.empty()) {
        return false;
    }
    // The load is synchronous, so the result already tells whether the picture changed.
    const std::shared_ptr<const engine::Sprite> sprite = HotUpdateAssetsManager::LoadAssetSync<engine::Sprite>(
        SailingRaceManager::Instance().PackageName, std::string(kSpriteFolder) + std::string(name));
    if (!sprite) {
        return false;
    }
    image->SetSprite(sprite);
    return true;
}

} // namespace SailingRaceAssets

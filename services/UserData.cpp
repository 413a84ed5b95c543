#include "services/UserData.h"

#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringUtil.h"

std::pair<std::string, bool> UserData::GetItemNumTxt(std::int32_t itemId, std::int32_t itemNum)
{
    if ((itemId >= 20111 && itemId <= 20113) || itemId == 22222) {
        return {StringUtil::TimeFormatHour(itemNum), true};
    }
    switch (itemId) {
    case 99991: return {std::to_string(itemNum), false};
    case 99993: return {StringUtil::TimeFormatHour(itemNum), false};
    case 500001: return {"2 Cards", true};
    case 500002: return {"3 Cards", true};
    case 500003: return {"4 Cards", true};
    case 500004: return {"6 Cards", true};
    case 500005: return {"Min.1 New", true};
    default: return {"x" + std::to_string(itemNum), false};
    }
}

std::shared_ptr<const engine::Sprite> UserData::GetItemSprite(std::int32_t itemId, bool bigGold)
{
    if (itemId == 99991 && bigGold) {
        return SpritesTool::GetSpriteByName("icon_gold", "ImgAtlas");
    }
    const std::int32_t shown = itemId >= 20111 && itemId <= 20113 ? itemId - 100 : itemId;
    return SpritesTool::GetSpriteByName("Items_" + std::to_string(shown), "ImgAtlas");
}

std::shared_ptr<const engine::Sprite> UserData::GetPlayerHeadSprite(std::int32_t id)
{
    const std::int32_t head = id == -1 ? HeadID() : id;
    return SpritesTool::GetSpriteByName("Head_" + std::to_string(head), "ImgAtlas", false);
}

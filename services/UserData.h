#pragma once
// The player profile. This header holds only what the client foundation calls; the save-data services
// fill in the rest (items, currencies, shop state, settings).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace engine {
struct Sprite;
}

/// The static player profile.
class UserData {
public:
    UserData() = delete;

    /// The amount text of an item and a flag: timed items (20111 to 20113, 22222) give an hours-and-minutes
    /// text with true, coins (99991) the number with false, 99993 an hours-and-minutes text with false,
    /// the card bags 500001 to 500005 their card counts with true, every other id "x" and the number.
    static std::pair<std::string, bool> GetItemNumTxt(std::int32_t itemId, std::int32_t itemNum);

    /// The icon of an item: "Items_" + id from the atlas "ImgAtlas" (ids 20111 to 20113 use the id less
    /// 100; coins with bigGold use "icon_gold"); null when the atlas has none.
    static std::shared_ptr<const engine::Sprite> GetItemSprite(std::int32_t itemId, bool bigGold = true);
    /// The avatar "Head_" + id from the atlas "ImgAtlas" (-1: the player's own avatar); null when missing.
    static std::shared_ptr<const engine::Sprite> GetPlayerHeadSprite(std::int32_t id);

    /// The player's avatar id. The profile keeps and saves it; until it is loaded it is 0.
    static std::int32_t HeadID() { return s_HeadID; }
    static void SetHeadID(std::int32_t id) { s_HeadID = id; }

private:
    static inline std::int32_t s_HeadID = 0;
};

/*
 * Fills a player card in two steps: Awake looks up the picture and the two labels by object name,
 * and Start then writes the user data into them. The values are read once, so later changes to the
 * user data do not reach the card from here.
 */
#include "progression_events/card_collection/CardCollectUserInfo.h"

#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_base/Bind.h"
#include "services/UserData.h"

#include <string>

void CardCollectUserInfo::Awake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::Image>(_headIcon, self, "Img_head");
    Bind<engine::TextGraphic>(_playerName, self, "Text");
    Bind<engine::TextGraphic>(_playerLevel, self, "Text_2");
}

void CardCollectUserInfo::Start()
{
    // Each part is tested on its own, so a missing one leaves the others filled; without a head
    // sprite the image keeps the picture it had.
    if (_headIcon) {
        if (auto head = UserData::GetPlayerHeadSprite(-1)) {
            _headIcon->SetSprite(head);
        }
    }
    if (_playerName) {
        _playerName->SetText(UserData::UserName());
    }
    if (_playerLevel) {
        _playerLevel->SetText(std::to_string(UserData::PassLevel()));
    }
}

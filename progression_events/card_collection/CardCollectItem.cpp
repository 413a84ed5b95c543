#include "progression_events/card_collection/CardCollectItem.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"

#include <any>

void ShowStars(engine::GameObject& starRow, std::int32_t stars)
{
    std::int32_t position = 0;
    for (engine::GameObject* star : starRow.Children()) {
        star->SetActive(position < stars);
        ++position;
    }
}

void CardCollectItem::OnItemAwake()
{
    Bind();
    if (img_kuang2) {
        engine::Ref<CardCollectItem> self(this);
        UIEventListener::Get(img_kuang2->GetGameObject()).onClick = [self](engine::GameObject&) {
            if (self) {
                NotificationController::Instance().SendNotification(NotifyConst::CardCollectShowBig,
                                                                    {std::any(self->_index)});
            }
        };
    }
}

void CardCollectItem::Bind()
{
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    img_card = Lookup<engine::Image>(self, "img_card");
    txt_cardName = Lookup<engine::TextGraphic>(self, "txt_cardName");
    img_name = Lookup<engine::Image>(self, "img_name");
    img_kuang1 = Lookup<engine::Image>(self, "img_kuang1");
    img_kuang2 = Lookup<engine::Image>(self, "img_kuang2");
    img_new = Lookup<engine::GameObject>(self, "img_new");
    Star4 = Lookup<engine::GameObject>(self, "Star4");
    Star5 = Lookup<engine::GameObject>(self, "Star5");
}

void CardCollectItem::SetTheme(std::int32_t themeid, std::int32_t index, const CardsCollect::CollectCard& card,
                               bool isFlip)
{
    Bind();
    _index = index;
    CardsCollectAssets::SetSprite(img_card.Get(), CardsCollectAssets::CardSprite(themeid, index));
    CardsCollectAssets::SetSprite(img_name.Get(), CardsCollectAssets::NameBgSprite(themeid));
    CardCollectManager& manager = CardCollectManager::Instance();
    if (!isFlip && img_new) {
        const auto& cache = manager.PlayerData().cardCollectCacheDic;
        const auto it = cache.find(themeid);
        const std::size_t at = static_cast<std::size_t>(index - 1);
        img_new->SetActive(it != cache.end() && at < it->second.size() && it->second[at]);
    }
    if (txt_cardName) {
        txt_cardName->SetText(I18n::GetValueOr(card.name, card.name));
    }
    const bool gold = card.isGold > 0;
    CardsCollectAssets::SetSprite(img_kuang1.Get(), CardsCollectAssets::InnerFrameSprite(gold));
    CardsCollectAssets::SetSprite(img_kuang2.Get(), CardsCollectAssets::OuterFrameSprite(gold));
    _starCount = card.star;
    const bool fiveStar = card.star > 4;
    if (Star4) {
        Star4->SetActive(!fiveStar);
        if (!fiveStar) {
            ShowStars(*Star4, card.star);
        }
    }
    if (Star5) {
        Star5->SetActive(fiveStar);
    }
}

void CardCollectItem::SetNew(bool isNew)
{
    Bind();
    if (img_new) {
        img_new->SetActive(isNew);
    }
}

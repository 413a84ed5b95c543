/*
 * Turns a card's configuration and the player's unseen marks into one visible face, and reports
 * taps on the outer frame. SetTheme stores the card's index, and a tap sends that index as a
 * notification, so the face needs no link to the view that reacts. Awake and both setters can be
 * the first to look up the parts.
 */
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

// Positions count from 0, so 3 stars in a row of four switch on 0, 1 and 2 and switch off 3. Zero
// stars hide the whole row, and a number above the row's length shows all of it.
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
        // The index is read at the moment of the tap, so a face that was refilled for another card
        // reports the new one. It must stay an int32, the type the theme view casts to.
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
    ::Bind<engine::Image>(img_card, self, "img_card");
    ::Bind<engine::TextGraphic>(txt_cardName, self, "txt_cardName");
    ::Bind<engine::Image>(img_name, self, "img_name");
    ::Bind<engine::Image>(img_kuang1, self, "img_kuang1");
    ::Bind<engine::Image>(img_kuang2, self, "img_kuang2");
    ::Bind<engine::GameObject>(img_new, self, "img_new");
    ::Bind<engine::GameObject>(Star4, self, "Star4");
    ::Bind<engine::GameObject>(Star5, self, "Star5");
}

void CardCollectItem::SetTheme(std::int32_t themeid, std::int32_t index, const CardsCollect::CollectCard& card,
                               bool isFlip)
{
    Bind();
    _index = index;
    CardsCollectAssets::SetSprite(img_card.Get(), CardsCollectAssets::CardSprite(themeid, index));
    CardsCollectAssets::SetSprite(img_name.Get(), CardsCollectAssets::NameBgSprite(themeid));
    CardCollectManager& manager = CardCollectManager::Instance();
    // A theme without an entry, or a list too short for this card, counts as seen. Index 0 would
    // wrap to a huge position and fail the size test as well. For a flip the mark keeps its state
    // until SetNew is called.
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
    // More than four stars switches to the single mark; the star row is filled only while it is
    // the one shown.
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

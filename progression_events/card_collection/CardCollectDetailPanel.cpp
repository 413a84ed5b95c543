/*
 * Fills the view of one theme from the configuration and the player's cards, and moves a face into
 * the enlarged view and back. A tapped face sends its 1-based index as a notification, which
 * HandleNoti passes on to ShowBig. ShowBig takes the face out of content_card and puts it under
 * showBig; HideBig returns it to its old position. Faces and placeholders are addressed by child
 * position, so the children of both containers have to follow the order of the theme's card list.
 */
#include "progression_events/card_collection/CardCollectDetailPanel.h"

#include "progression_events/card_collection/CardCollectItem.h"
#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"

#include <any>

using engine::Vector3;

namespace {

engine::Transform* TransformOf(engine::GameObject* object)
{
    return object != nullptr ? &object->GetTransform() : nullptr;
}

/// The enlarged face lets its taps through to the view behind it, which shrinks it back.
void SetFaceTakesTaps(engine::Transform& face, bool takes)
{
    if (auto* item = face.GetGameObject().GetComponent<CardCollectItem>(); item != nullptr && item->img_kuang2) {
        item->img_kuang2->SetRaycastTarget(takes);
    }
}

} // namespace

void CardCollectDetailPanel::ShowView(std::int32_t themeId, bool)
{
    CardCollectDetailPanel* panel = ActivityViewManager::GetABView<CardCollectDetailPanel>(
        CardCollectManager::Instance().PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel == nullptr) {
        return;
    }
    // Filled before it is shown, which is why SetTheme finds the parts itself instead of counting
    // on OnItemAwake.
    panel->SetTheme(themeId);
    panel->ShowEx();
}

void CardCollectDetailPanel::OnItemAwake() { Bind(); }

void CardCollectDetailPanel::Bind()
{
    // OnItemAwake and SetTheme both come here, in either order; only the first call looks the
    // parts up.
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    ::Bind<engine::Image>(img_title, self, "img_title");
    ::Bind<engine::TextGraphic>(txt_title, self, "txt_title");
    ::Bind<engine::GameObject>(trans_progress, self, "trans_progress");
    ::Bind<engine::Image>(img_progress, self, "img_progress");
    ::Bind<engine::TextGraphic>(txt_progress, self, "txt_progress");
    ::Bind<engine::Image>(img_reward, self, "img_reward");
    ::Bind<engine::TextGraphic>(txt_rewardCount, self, "txt_rewardCount");
    ::Bind<engine::GameObject>(trans_Complete, self, "trans_Complete");
    content_noCard = TransformOf(Lookup<engine::GameObject>(self, "content_noCard"));
    content_card = TransformOf(Lookup<engine::GameObject>(self, "content_card"));
    ::Bind<engine::GameObject>(showBig, self, "showBig");
}

void CardCollectDetailPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    if (showBig) {
        engine::Ref<CardCollectDetailPanel> self(this);
        UIEventListener::Get(*showBig).onClick = [self](engine::GameObject&) {
            if (self) {
                self->HideBig();
            }
        };
    }
}

void CardCollectDetailPanel::OnItemDestroy() { ActivityViewManager::CloseView<CardCollectDetailPanel>(); }

std::vector<std::uint32_t>& CardCollectDetailPanel::AddNotify()
{
    notifyList.push_back(NotifyConst::CardCollectShowBig);
    return notifyList;
}

void CardCollectDetailPanel::HandleNoti(const Notification& notification)
{
    // The pointer form of any_cast gives null for another type, so a first parameter that is not
    // exactly an int32 is ignored, as is an empty list.
    if (notification.name != NotifyConst::CardCollectShowBig || notification.param.empty()) {
        return;
    }
    if (const auto* k = std::any_cast<std::int32_t>(&notification.param.front())) {
        ShowBig(*k);
    }
}

void CardCollectDetailPanel::SetTheme(std::int32_t themeid)
{
    Bind();
    _themeid = themeid;
    CardCollectManager& manager = CardCollectManager::Instance();
    const CardsCollect::CardsThemeConfig* theme = manager.GetThemeConfig(themeid);
    // An unknown theme leaves the texts, the cards and the seen marks untouched.
    if (theme == nullptr) {
        return;
    }
    if (txt_title) {
        txt_title->SetText(I18n::GetValueOr(theme->themeName, theme->themeName));
    }
    const std::int32_t progress = manager.GetThemeProgress(themeid);
    // Complete means all nine cards. A progress of 8 still shows "8/9" with a bar 360 wide, which
    // is 8/9 of 405.
    const bool complete = progress > 8;
    if (!complete) {
        if (txt_progress) {
            txt_progress->SetText(std::to_string(progress) + "/9");
        }
        SetBar(img_progress.Get(), static_cast<float>(progress) / 9.0f, 405.0f, 38.0f);
        CardsCollectAssets::ShowFirstReward(CardsCollectAssets::ThemeReward(themeid), img_reward.Get(),
                                            txt_rewardCount.Get());
    }
    if (trans_progress) {
        trans_progress->SetActive(!complete);
    }
    if (trans_Complete) {
        trans_Complete->SetActive(complete);
    }
    CardsCollectAssets::SetSprite(img_title.Get(), CardsCollectAssets::ThemeTitleSprite(themeid));
    // Each step handles one position: the face at that place, then its placeholder. A theme with
    // fewer configured cards gives a null card, so the face is hidden and the placeholder is left
    // alone.
    for (std::int32_t i = 0; i < CardsCollect::kCardsPerTheme; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const CardsCollect::CollectCard* card = at < theme->cardsList.size() ? &theme->cardsList[at] : nullptr;
        if (content_card && at < content_card->ChildCount()) {
            engine::GameObject& face = content_card->GetChild(at)->GetGameObject();
            // The manager counts cards from 0, while the face counts from 1: the third card is
            // asked for as 2 and filled as 3.
            const bool owned = card != nullptr && manager.ThemeCardIsCollected(themeid, i);
            face.SetActive(owned);
            if (owned) {
                if (auto* item = face.GetComponent<CardCollectItem>()) {
                    item->SetTheme(themeid, i + 1, *card, false);
                }
            }
        }
        // Placeholders are filled for owned cards too, not just for missing ones. HideBig also
        // relies on them, because their positions are where a returning face lands.
        if (card == nullptr || !content_noCard || at >= content_noCard->ChildCount()) {
            continue;
        }
        engine::GameObject& placeholder = content_noCard->GetChild(at)->GetGameObject();
        engine::GameObject* frame = placeholder.Find("Img_nocard");
        if (frame == nullptr) {
            continue;
        }
        // Only gold cards get another frame sprite; the others keep the one the placeholder
        // already has.
        if (card->isGold > 0) {
            CardsCollectAssets::SetSprite(frame->GetComponent<engine::Image>(),
                                          CardsCollectAssets::MissingGoldFrameSprite());
        }
        engine::GameObject* stars4 = frame->Find("Stars4");
        engine::GameObject* stars5 = frame->Find("Stars5");
        // Five stars have their own object, so the counted row is used for four or fewer. A card
        // with 3 stars lights the first three children of Stars4.
        const bool fiveStar = card->star > 4;
        if (stars4 != nullptr) {
            stars4->SetActive(!fiveStar);
            if (!fiveStar) {
                ShowStars(*stars4, card->star);
            }
        }
        if (stars5 != nullptr) {
            stars5->SetActive(fiveStar);
        }
    }
    // Has to come after the loop: the faces read the unseen marks while they are filled, and
    // marking the theme seen earlier would hide the new marks on this very showing.
    manager.SeeTheme(themeid);
}

void CardCollectDetailPanel::ShowBig(std::int32_t k)
{
    // One face at a time: an active showBig means that a card is already enlarged, and isHiding
    // means that one is still on its way back. In both states a child position may not match its
    // card number, so k could pick the wrong face. The last two tests keep k between 1 and the
    // number of faces.
    if (isHiding || !showBig || showBig->ActiveSelf() || !content_card || k < 1 ||
        content_card->ChildCount() < static_cast<std::size_t>(k)) {
        return;
    }
    engine::FadeGroup* group = showBig->GetComponent<engine::FadeGroup>();
    if (group != nullptr) {
        group->SetAlpha(0.0f);
    }
    showBig->SetActive(true);
    engine::Transform& card = *content_card->GetChild(static_cast<std::size_t>(k - 1));
    card.SetParent(&showBig->GetTransform(), true);
    SetFaceTakesTaps(card, false);
    engine::Tweens::Scale(card, 1.0f, 0.5f);
    engine::Tweens::LocalMove(card, Vector3(0.0f, 21.0f, 0.0f), 0.5f);
    if (group != nullptr) {
        engine::Tweens::Fade(*group, 1.0f, 0.3f);
    }
}

void CardCollectDetailPanel::HideBig()
{
    if (!showBig || !showBig->ActiveSelf() || showBig->GetTransform().ChildCount() == 0 || !content_card) {
        return;
    }
    engine::Transform* card = nullptr;
    // Children of showBig that are not cards are passed over; if several cards were there, the
    // last one would be taken.
    for (std::size_t i = 0; i < showBig->GetTransform().ChildCount(); ++i) {
        if (showBig->GetTransform().GetChild(i)->GetGameObject().GetComponent<CardCollectItem>() != nullptr) {
            card = showBig->GetTransform().GetChild(i);
        }
    }
    if (card == nullptr) {
        return;
    }
    isHiding = true;
    SetFaceTakesTaps(*card, true);
    // The number comes from the card itself, because its position among the siblings was lost when
    // it was moved under showBig.
    const std::int32_t k = card->GetGameObject().GetComponent<CardCollectItem>()->GetIndex();
    // The face must leave showBig before that object is switched off below, or it would vanish
    // with it.
    card->SetParent(content_card.Get(), true);
    engine::Tweens::Scale(*card, 0.53f, 0.5f);
    Vector3 target;
    // The placeholder with the same number still marks the slot, so its local position is the
    // target. Without a matching placeholder the target stays at the default vector.
    if (content_noCard && k >= 1 && static_cast<std::size_t>(k) <= content_noCard->ChildCount()) {
        target = content_noCard->GetChild(static_cast<std::size_t>(k - 1))->LocalPosition();
    }
    engine::Ref<CardCollectDetailPanel> self(this);
    engine::Ref<engine::Transform> moving(*card);
    // The return ends here, half a second later: new enlargements are allowed again and the face
    // takes back its position, so card 3 becomes child 2. The panel and the face are tested
    // separately, since either may be gone by then.
    engine::Tweens::LocalMove(*card, target, 0.5f).OnComplete([self, moving, k] {
        if (!self) {
            return;
        }
        self->isHiding = false;
        if (moving && k >= 1) {
            moving->SetSiblingIndex(static_cast<std::size_t>(k - 1));
        }
    });
    if (engine::FadeGroup* group = showBig->GetComponent<engine::FadeGroup>()) {
        engine::Tweens::Fade(*group, 0.0f, 0.3f);
    }
    showBig->SetActive(false);
}

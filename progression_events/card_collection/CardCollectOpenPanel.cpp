/*
 * Runs the bag opening as a chain of delays and tween completions, where a step starts the next
 * one. EnterAni leads to a first tap, OpenCardBag, CardMove once per card, PlayFlapCardAni, a
 * second tap and ClaimCard; CheckNextCarBag then loops back through OpenNext or ends in Finish.
 * The flags canOpen and canClaim let taps in only at the two waiting points. The drawn codes, the
 * card objects and _moveIndex are shared by the steps of one bag and must be reset between bags.
 * Delayed steps hold a Ref and test it, because the screen may be gone by then.
 */
#include "progression_events/card_collection/CardCollectOpenPanel.h"

#include "progression_events/card_collection/CardBagDraw.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardThemeCompletePanel.h"
#include "progression_events/card_collection/CardsCollectAssets.h"
#include "progression_events/card_collection/FlipCardItem.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "foundation/logging/LogTools.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/SkeletonTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "services/UserData.h"

#include <string>

using engine::Ease;
using engine::Vector3;

namespace {

/// Where later bags fly in from, and the bag's place while it opens.
const Vector3 kDefaultBagPos{550.0f, -200.0f, 0.0f};
const Vector3 kBagRestPos{0.0f, 8.0f, 0.0f};
// Shared by the star badges and the star box, so both meet at the same point; a change here moves
// both.
const Vector3 kStarTarget{300.0f, 450.0f, 0.0f};
// The box leaves sideways from kStarTarget: same height, 230 units further right.
const Vector3 kBoxAway{530.0f, 450.0f, 0.0f};

// Passes null through, so a failed Lookup leaves the Transform reference empty and later steps can
// test it.
engine::Transform* TransformOf(engine::GameObject* object)
{
    return object != nullptr ? &object->GetTransform() : nullptr;
}

} // namespace

// On false the callback has been neither kept nor run, so the caller has to carry on by itself.
bool CardCollectOpenPanel::ShowView(std::int32_t cardBagId, const Vector3& startPos, std::function<void()> callback)
{
    CardCollectManager& manager = CardCollectManager::Instance();
    CardCollectOpenPanel* panel = ActivityViewManager::GetABView<CardCollectOpenPanel>(
        manager.PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel == nullptr) {
        return false;
    }
    // These fields go in before ShowEx because OnItemStart picks the bag from _cardBagId and
    // EnterAni picks the entry point from _startPos.
    panel->_startPos = engine::Vector2(startPos.x, startPos.y);
    panel->_cardBagId = cardBagId;
    panel->_closeCallback = std::move(callback);
    panel->ShowEx();
    return true;
}

bool CardCollectOpenPanel::ShowView(std::function<void()> callback)
{
    // Id 0 makes OnItemStart search for a bag, and the zero vector makes EnterAni use
    // kDefaultBagPos.
    return ShowView(0, Vector3{}, std::move(callback));
}

void CardCollectOpenPanel::OnItemAwake()
{
    // The first bag enters from a world position: the frame must already stand where it stays.
    ShowStartAnim(false);
    engine::GameObject& self = GetGameObject();
    Bind<engine::GameObject>(bg_mask, self, "bg_mask");
    Panel = TransformOf(Lookup<engine::GameObject>(self, "Panel"));
    Bind<engine::TextGraphic>(txt_title, self, "txt_title");
    Bind<engine::TextGraphic>(txt_tips, self, "txt_tips");
    Bind<engine::SkeletonGraphic>(skeleton_cardBag, self, "skeleton_cardBag");
    Bind<engine::GameObject>(FlipCardItemTemplate, self, "FlipCardItem");
    Bind<engine::GameObject>(Go_box, self, "Go_box");
    Bind<engine::GameObject>(Go_star, self, "Go_star");
    Bind<engine::GameObject>(Go_boxEff, self, "Go_boxEff");
    pool_cards = TransformOf(Lookup<engine::GameObject>(self, "pool_cards"));
    pool_stars = TransformOf(Lookup<engine::GameObject>(self, "pool_stars"));
}

void CardCollectOpenPanel::OnItemStart()
{
    if (bg_mask) {
        engine::Ref<CardCollectOpenPanel> self(this);
        UIEventListener::Get(*bg_mask).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnTap();
            }
        };
    }
    list_card.clear();
    // A named bag the player no longer holds would be taken below zero: the lowest owned one opens.
    if (_cardBagId == 0 || UserData::GetItemNum(static_cast<std::int32_t>(_cardBagId)) <= 0) {
        // SetCardBagId leaves the id alone when it finds nothing, so it is zeroed first; a 0
        // afterwards then reliably means that no bag is owned.
        _cardBagId = 0;
        SetCardBagId();
    }
    if (_cardBagId == 0) {
        // Nothing to open: the caller goes on at once.
        Finish();
        return;
    }
    EnterAni();
}

void CardCollectOpenPanel::OnItemDestroy() { ActivityViewManager::CloseView<CardCollectOpenPanel>(); }

// One tap cannot do both: canClaim turns true only in a tween completion long after OpenCardBag
// has returned, and canOpen only after the next bag has flown in.
void CardCollectOpenPanel::OnTap()
{
    if (canOpen) {
        OpenCardBag();
    }
    if (canClaim) {
        ClaimCard();
    }
}

void CardCollectOpenPanel::SetCardBagId()
{
    // Scans upwards and stops at the first hit, so bags open in rising id order and several of the
    // same id open one after another before a higher one.
    for (std::int32_t id = CardsCollect::kFirstBagId; id <= CardsCollect::kLastBagId; ++id) {
        if (UserData::GetItemNum(id) > 0) {
            _cardBagId = id;
            return;
        }
    }
}

// Used for the first bag and again by OpenNext, so it puts back what the previous round left
// behind: title scale, tip scale, skin, animation track and bag position. Taps open the bag about
// 1.5 s later: 0.3 s of delay, 0.6 s of flight and 0.6 s for the tip to grow.
void CardCollectOpenPanel::EnterAni()
{
    if (txt_title) {
        txt_title->SetText("");
        engine::Transform& title = txt_title->GetGameObject().GetTransform();
        // A title tween still running from the round before would fight with the new scale, so it
        // is killed before the reset.
        engine::Tweens::Kill(title);
        title.SetLocalScale(Vector3(0.6f, 0.6f, 0.6f));
        engine::Tweens::Text(*txt_title, I18n::GetValueOr("CardCollect_YourCards", "Your Cards"), 0.6f, true);
        engine::Tweens::Scale(title, 1.0f, 0.6f).SetEase(Ease::OutBack);
    }
    if (txt_tips) {
        // The tip is hidden by scale rather than deactivated, which lets the later tweens simply
        // grow it back.
        txt_tips->GetGameObject().GetTransform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    }
    if (!skeleton_cardBag) {
        return;
    }
    engine::SkeletonGraphic& bag = *skeleton_cardBag;
    bag.Initialize();
    // The skin name is the remainder of the id: a bag id of 500003 would select skin "3".
    SkeletonTools::SetSkin(&bag, std::to_string(_cardBagId % 500000));
    if (engine::AnimationState* state = bag.GetAnimationState()) {
        state->ClearTracks();
        state->SetAnimation(0, "0", false);
    }
    engine::Transform& place = bag.GetGameObject().GetTransform();
    engine::Tweens::Kill(place);
    // A squared length under 1e-10, a distance under 0.00001, counts as no start position given.
    // The default place is a local position, whereas a given start is a world position, hence the
    // different setters below.
    if (_startPos.SqrMagnitude() < 1e-10f) {
        place.SetLocalScale(Vector3(0.7f, 0.7f, 0.7f));
        place.SetLocalPosition(kDefaultBagPos);
    } else {
        place.SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
        place.SetPosition(Vector3(_startPos.x, _startPos.y, 0.0f));
        // The given start serves one bag only; once cleared, the following bags come in from
        // kDefaultBagPos.
        _startPos = engine::Vector2();
    }
    engine::Ref<CardCollectOpenPanel> self(this);
    Delay(
        [self] {
            if (!self || !self->skeleton_cardBag) {
                return;
            }
            engine::Transform& moving = self->skeleton_cardBag->GetGameObject().GetTransform();
            engine::Tweens::Scale(moving, 1.0f, 0.6f).SetEase(Ease::OutBack);
            engine::Tweens::LocalMove(moving, kBagRestPos, 0.6f).SetEase(Ease::OutBack).OnComplete([self] {
                if (!self || !self->txt_tips) {
                    return;
                }
                engine::Tweens::Scale(self->txt_tips->GetGameObject().GetTransform(), 1.0f, 0.6f)
                    .SetEase(Ease::OutBack)
                    .OnComplete([self] {
                        if (self) {
                            // Set only when the tip is fully shown, so taps during the flight are
                            // ignored.
                            self->canOpen = true;
                        }
                    });
            });
        },
        0.3f);
}

// Draws the bag's cards at once and then only plays them out: the codes in cardsResultList are
// final before the first animation starts.
void CardCollectOpenPanel::OpenCardBag()
{
    // Cleared before the draw, so a second quick tap cannot draw another bag.
    canOpen = false;
    // Rearms CheckNextCarBag for this bag; it must come before the early exit below, which already
    // calls it.
    isCkeck = false;
    const std::int32_t count = CardsCollect::BagCardCount(_cardBagId);
    // The row is chosen by the number of cards, for example "Trans_4" for a bag of four; its
    // children mark where the cards come to rest.
    engine::GameObject* row = Lookup<engine::GameObject>(GetGameObject(), "Trans_" + std::to_string(count));
    trans_card = TransformOf(row);
    cardsResultList = CardsCollect::DrawCardBag(_cardBagId);
    // Counts the cards still to leave the bag; CardMove lowers it by one per card.
    cardCount = static_cast<std::int32_t>(cardsResultList.size());
    // With no cards or no row to lay them in there is nothing to animate, so the flow goes
    // straight to the next bag or the end.
    if (cardsResultList.empty() || !trans_card) {
        CheckNextCarBag();
        return;
    }
    // CardMove hides both slots by the end of a bag, so they are shown again for this one.
    SkeletonTools::ShowSlotByName(skeleton_cardBag.Get(), "card");
    SkeletonTools::ShowSlotByName(skeleton_cardBag.Get(), "card2");
    SetSlotAttachment("card", 0, "SetCard1Attachment error");
    SetSlotAttachment("card2", 1, "SetCard2Attachment error");
    if (txt_tips) {
        engine::Tweens::Scale(txt_tips->GetGameObject().GetTransform(), 0.0f, 0.5f).SetEase(Ease::InBack);
    }
    SkeletonTools::PlayAnimation(skeleton_cardBag.Get(), "1", false);
    engine::Ref<CardCollectOpenPanel> self(this);
    Delay(
        [self] {
            if (!self || !self->skeleton_cardBag) {
                return;
            }
            // The bag sinks to y -668 before the first card comes out; CardMove reads that height
            // to place the card.
            engine::Tweens::LocalMove(self->skeleton_cardBag->GetGameObject().GetTransform(),
                                      Vector3(0.0f, -668.0f, 0.0f), 0.5f)
                .OnComplete([self] {
                    if (self) {
                        self->CardMove();
                    }
                });
        },
        0.4f);
}

std::string CardCollectOpenPanel::Attachment(std::size_t position)
{
    if (position >= cardsResultList.size()) {
        return "";
    }
    const std::int32_t code = cardsResultList[position];
    // A drawn code packs theme and index together. A card that GetCard does not find is treated
    // like a silver one and gets "y".
    const CardsCollect::CollectCard* card =
        CardCollectManager::Instance().GetCard(CardsCollect::CodeTheme(code), CardsCollect::CodeIndex(code));
    return card != nullptr && card->isGold > 0 ? "j" : "y";
}

// Without a card at that position the slot keeps its former attachment and the given error text is
// logged.
void CardCollectOpenPanel::SetSlotAttachment(const char* slot, std::size_t position, const char* error)
{
    const std::string attachment = Attachment(position);
    if (attachment.empty()) {
        LogTools::LogError(error);
        return;
    }
    if (skeleton_cardBag && skeleton_cardBag->GetSkeleton() != nullptr) {
        skeleton_cardBag->GetSkeleton()->SetAttachment(slot, attachment);
    }
}

// A pooled card is still a child of pool_cards when returned. The caller must give it a new parent
// before the next call, or the same card would be handed out twice. A pooled object without
// FlipCardItem is passed over in favour of a template copy.
FlipCardItem* CardCollectOpenPanel::TakeCard()
{
    if (pool_cards && pool_cards->ChildCount() > 0) {
        if (auto* pooled = pool_cards->GetChild(0)->GetGameObject().GetComponent<FlipCardItem>()) {
            return pooled;
        }
    }
    if (!FlipCardItemTemplate) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*FlipCardItemTemplate, Panel ? &Panel->GetGameObject() : nullptr);
    return copy != nullptr ? copy->GetComponent<FlipCardItem>() : nullptr;
}

// Sends one card out and calls itself again from its delay until cardCount reaches 0. For three
// cards, cardCount on entry is 3, 2, 1 while _moveIndex is 0, 1, 2.
void CardCollectOpenPanel::CardMove()
{
    const std::size_t at = static_cast<std::size_t>(_moveIndex);
    if (at >= cardsResultList.size()) {
        return;
    }
    SetSlotAttachment("card", at, "SetCard1Attachment error");
    // The count still includes the current card here, so more than 1 means another card follows
    // and can be shown behind it; for the last card the second slot is hidden.
    if (cardCount > 1) {
        SetSlotAttachment("card2", at + 1, "SetCard2Attachment error");
    } else {
        SkeletonTools::HideSlotByName(skeleton_cardBag.Get(), "card2");
    }
    FlipCardItem* card = TakeCard();
    if (card == nullptr) {
        return;
    }
    engine::Transform& place = card->GetGameObject().GetTransform();
    place.SetParent(Panel.Get(), false);
    place.SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    const float bagY = skeleton_cardBag ? skeleton_cardBag->GetGameObject().GetTransform().LocalPosition().y : 0.0f;
    // Puts the card at the bag's mouth: with the bag at y -668 it starts at y -292.
    place.SetLocalPosition(Vector3(0.0f, bagY + 376.0f, 0.0f));
    // Cards join the list in drawn order, the order in which PlayFlapCardAni flips them later.
    list_card.emplace_back(card);
    card->SetData(cardsResultList[at]);
    --cardCount;
    if (skeleton_cardBag && skeleton_cardBag->GetAnimationState() != nullptr) {
        // No mixing time, so animation "2" starts cleanly for each card instead of blending with
        // the pose the previous run ended in.
        skeleton_cardBag->GetAnimationState()->SetDefaultMix(0.0f);
    }
    SkeletonTools::PlayAnimation(skeleton_cardBag.Get(), "2", false);
    engine::Ref<CardCollectOpenPanel> self(this);
    engine::Ref<FlipCardItem> moving(card);
    Delay(
        [self, moving] {
            if (!self || !moving) {
                return;
            }
            engine::Transform& flying = moving->GetGameObject().GetTransform();
            moving->GetGameObject().SetActive(true);
            // The target's local position is used as a position under Panel, so the row has to
            // share Panel's origin for cards to land on their marks. If the row has too few
            // children, the card stays in place and only shrinks to 0.66.
            engine::Transform* target =
                self->trans_card && static_cast<std::size_t>(self->_moveIndex) < self->trans_card->ChildCount()
                    ? self->trans_card->GetChild(static_cast<std::size_t>(self->_moveIndex))
                    : nullptr;
            if (target != nullptr) {
                engine::Tweens::LocalMove(flying, target->LocalPosition(), 0.3f);
            }
            engine::Tweens::Scale(flying, 0.66f, 0.3f);
            // Raised only after the target lookup above and before the next CardMove, which reads
            // it as the index of its own card.
            ++self->_moveIndex;
            if (self->cardCount > 0) {
                self->CardMove();
                return;
            }
            SkeletonTools::HideSlotByName(self->skeleton_cardBag.Get(), "card");
            self->PlayFlapCardAni();
            if (self->skeleton_cardBag) {
                engine::Tweens::LocalMove(self->skeleton_cardBag->GetGameObject().GetTransform(),
                                          Vector3(0.0f, -940.0f, 0.0f), 0.8f)
                    .SetEase(Ease::InBack);
            }
        },
        0.2f);
}

// Flips the cards 0.4 s apart and brings up the claim tip after 0.6 s per card, so the tip follows
// the last flip. With four cards the flips start at 0.4, 0.8, 1.2 and 1.6 s, the tip starts to
// grow at 2.4 s and a tap counts from 3.0 s.
void CardCollectOpenPanel::PlayFlapCardAni()
{
    engine::Sequence& flips = engine::Tweens::NewSequence();
    // Tied to this panel's transform, so the sequence can be found and killed by that target.
    flips.SetTarget(engine::Tweens::TargetOf(GetGameObject().GetTransform()));
    for (const engine::Ref<FlipCardItem>& card : list_card) {
        flips.AppendInterval(0.4f);
        engine::Ref<FlipCardItem> flipping = card;
        flips.AppendCallback([flipping] {
            if (flipping) {
                flipping->PlayerFlipCardAni();
            }
        });
    }
    engine::Ref<CardCollectOpenPanel> self(this);
    Delay(
        [self] {
            if (!self || !self->txt_tips) {
                return;
            }
            CardsCollectAssets::ShowKeyed(*self->txt_tips, "CardCollect_TapToClaim", "Tap to Claim");
            engine::Tweens::Scale(self->txt_tips->GetGameObject().GetTransform(), 1.0f, 0.6f)
                .SetEase(Ease::OutBack)
                .OnComplete([self] {
                    if (self) {
                        self->canClaim = true;
                    }
                });
        },
        static_cast<float>(list_card.size()) * 0.6f);
}

// As with TakeCard, a pooled badge stays under pool_stars until the caller moves it, which FlyStar
// does before anything else.
engine::GameObject* CardCollectOpenPanel::TakeStar()
{
    if (pool_stars && pool_stars->ChildCount() > 0) {
        return &pool_stars->GetChild(0)->GetGameObject();
    }
    return Go_star ? engine::Instantiate(*Go_star, Panel ? &Panel->GetGameObject() : nullptr) : nullptr;
}

void CardCollectOpenPanel::ClaimCard()
{
    // Cleared first, so further taps cannot send the same cards away twice.
    canClaim = false;
    for (engine::TextGraphic* label : {txt_tips.Get(), txt_title.Get()}) {
        if (label != nullptr) {
            engine::Tweens::Scale(label->GetGameObject().GetTransform(), 0.0f, 0.5f).SetEase(Ease::InBack);
        }
    }
    std::size_t duplicates = 0;
    for (const engine::Ref<FlipCardItem>& card : list_card) {
        if (!card || card->IsNewCard()) {
            continue;
        }
        ++duplicates;
        FlyStar(card);
    }
    // Without duplicates the star box is skipped and the new cards leave at once.
    if (duplicates == 0) {
        NewCardsLeave();
        return;
    }
    // Sent once per claim, not per badge; CardCollectStarsPanel refreshes its star count on it.
    NotificationController::Instance().SendNotification(NotifyConst::CardCollectUpdateStar);
    // True only when no new card is left on screen. In a mixed bag the new cards stay until the
    // box has gone.
    PlayStarBox(duplicates == list_card.size());
}

// Three steps in a row: the card shrinks for 0.6 s, the badge grows in its place for 0.6 s and
// then flies for 0.5 s. It arrives after 1.7 s, a sum PlayStarBox is timed to.
void CardCollectOpenPanel::FlyStar(const engine::Ref<FlipCardItem>& card)
{
    engine::GameObject* star = TakeStar();
    if (star == nullptr) {
        return;
    }
    engine::Ref<CardCollectOpenPanel> self(this);
    engine::Transform& badge = star->GetTransform();
    badge.SetParent(Panel.Get(), false);
    badge.SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    // Card and badge are both children of Panel, so the local position carries over directly.
    badge.SetLocalPosition(card->GetGameObject().GetTransform().LocalPosition());
    engine::GameObject* countObject = star->Find("Txt_count");
    if (countObject != nullptr) {
        // A reused badge comes back with its count shrunk to 0 by the flight below, so the scale
        // is restored.
        countObject->GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        if (auto* count = countObject->GetComponent<engine::TextGraphic>()) {
            count->SetText(std::to_string(card->GetStarCount()));
        }
    }
    star->SetActive(true);
    engine::Ref<engine::GameObject> flying(*star);
    engine::Ref<FlipCardItem> leaving = card;
    engine::Tweens::Scale(card->GetGameObject().GetTransform(), 0.0f, 0.6f)
        .SetEase(Ease::InBack)
        .OnComplete([self, flying, leaving] {
            if (!self || !flying) {
                return;
            }
            if (leaving && self->pool_cards) {
                leaving->GetGameObject().GetTransform().SetParent(self->pool_cards.Get(), false);
            }
            engine::Tweens::Scale(flying->GetTransform(), 1.0f, 0.6f).SetEase(Ease::OutBack).OnComplete([self, flying] {
                if (!self || !flying) {
                    return;
                }
                if (engine::GameObject* countObject = flying->Find("Txt_count")) {
                    engine::Tweens::Scale(countObject->GetTransform(), 0.0f, 0.1f);
                }
                engine::Tweens::LocalMove(flying->GetTransform(), kStarTarget, 0.5f).OnComplete([self, flying] {
                    if (self && flying) {
                        // Switched off before it returns to the pool; FlyStar switches it on again
                        // at the next use.
                        flying->SetActive(false);
                        flying->GetTransform().SetParent(self->pool_stars.Get(), false);
                    }
                });
            });
        });
}

void CardCollectOpenPanel::NewCardsLeave()
{
    engine::Ref<CardCollectOpenPanel> self(this);
    for (const engine::Ref<FlipCardItem>& card : list_card) {
        if (!card || !card->IsNewCard()) {
            continue;
        }
        engine::Ref<FlipCardItem> leaving = card;
        engine::Tweens::Scale(card->GetGameObject().GetTransform(), 0.0f, 0.6f)
            .SetEase(Ease::InBack)
            .OnComplete([self, leaving] {
                if (self && leaving && self->pool_cards) {
                    leaving->GetGameObject().GetTransform().SetParent(self->pool_cards.Get(), false);
                }
            });
    }
    // Slightly longer than the 0.6 s shrink, so the cards are back in pool_cards before OpenNext
    // clears it.
    Delay(
        [self] {
            if (self) {
                self->CheckNextCarBag();
            }
        },
        0.65f);
}

// The box takes 0.2 s to come in and waits 1.5 s, so its glow starts at 1.7 s, just as the badges
// land. The glow ends at 2.2 s, the box is away at 2.4 s, and only then does the flow go on.
// Changing a duration in FlyStar means changing the wait here as well.
void CardCollectOpenPanel::PlayStarBox(bool allDuplicates)
{
    engine::Ref<CardCollectOpenPanel> self(this);
    engine::Sequence& box = engine::Tweens::NewSequence();
    box.SetTarget(engine::Tweens::TargetOf(GetGameObject().GetTransform()));
    if (Go_box) {
        box.Append(engine::Tweens::LocalMove(Go_box->GetTransform(), kStarTarget, 0.2f).SetEase(Ease::OutBack));
    }
    box.AppendInterval(1.5f);
    box.AppendCallback([self] {
        if (self && self->Go_boxEff) {
            self->Go_boxEff->SetActive(true);
        }
    });
    box.AppendInterval(0.5f);
    if (Go_box) {
        box.Append(engine::Tweens::LocalMove(Go_box->GetTransform(), kBoxAway, 0.2f).SetEase(Ease::OutBack));
    }
    box.AppendCallback([self, allDuplicates] {
        if (!self) {
            return;
        }
        if (self->Go_boxEff) {
            self->Go_boxEff->SetActive(false);
        }
        if (allDuplicates) {
            self->CheckNextCarBag();
        } else {
            self->NewCardsLeave();
        }
    });
}

// Acts once per bag: isCkeck blocks repeated calls until OpenCardBag clears it, so a bag cannot be
// followed by two rounds or two endings.
void CardCollectOpenPanel::CheckNextCarBag()
{
    if (isCkeck) {
        return;
    }
    isCkeck = true;
    engine::Log::Warning("CheckNextCarBag");
    if (CardCollectManager::HasAnyCardBag()) {
        OpenNext();
    } else {
        Finish();
    }
}

void CardCollectOpenPanel::OpenNext()
{
    // Drops the old references and restarts the index; otherwise the old cards would be flipped
    // and claimed again and CardMove would start past the first new card. pool_stars is left
    // alone, so badges are reused from bag to bag.
    list_card.clear();
    _moveIndex = 0;
    if (pool_cards) {
        for (std::size_t i = 0; i < pool_cards->ChildCount(); ++i) {
            engine::Destroy(pool_cards->GetChild(i)->GetGameObject());
        }
    }
    SetCardBagId();
    EnterAni();
}

// May be called more than once, but only the first call has an effect, as m_Finished is not reset
// here. The callback runs before the close, while this screen still exists.
void CardCollectOpenPanel::Finish()
{
    if (m_Finished) {
        return;
    }
    m_Finished = true;
    if (!CardCollectManager::Instance().PlayerData().waitCompleteThemeList.empty()) {
        CardThemeCompletePanel::ShowView();
    }
    NotificationController::Instance().SendNotification(NotifyConst::CardCollectUpdateCard);
    RunCloseCallback();
    if (Interactable()) {
        Close();
    } else {
        // Still coming in (nothing to open at the start): a close would wait for nothing; it goes now.
        engine::Destroy(GetGameObject());
    }
}

void CardCollectOpenPanel::RunCloseCallback()
{
    // Moved out and cleared before the call, so the callback runs at most once even if it leads
    // back here. The explicit nullptr is needed because a moved-from std::function has an
    // unspecified state.
    std::function<void()> callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    if (callback) {
        callback();
    }
}

/*
 * Prepares one card face down and turns it over on request. SetData decodes the card code, picks
 * the gold or silver skeleton and fills the hidden face; PlayerFlipCardAni then starts that
 * skeleton's flip. The face appears only when the animation raises "E_front", which
 * SpineEventHelper passes to ShowFace. SetData has to come before the flip, since it decides which
 * skeleton and which animation are played.
 */
#include "progression_events/card_collection/FlipCardItem.h"

#include "progression_events/card_collection/CardCollectItem.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"
#include "progression_events/card_collection/SpineEventHelper.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "foundation/tools/SkeletonTools.h"
#include "foundation/ui_base/Bind.h"

void FlipCardItem::OnItemAwake() { Bind(); }

// The flag is set before the lookups, so they run once even when parts are missing. A second run
// would also add a second "E_front" handler to each skeleton.
void FlipCardItem::Bind()
{
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    // Within this class a plain Bind means this member function, so the calls to the free template
    // below need the leading "::".
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* found = Lookup<engine::GameObject>(self, "front_j")) {
        front_j = &found->GetTransform();
    }
    if (engine::GameObject* found = Lookup<engine::GameObject>(self, "front_y")) {
        front_y = &found->GetTransform();
    }
    ::Bind<engine::SkeletonGraphic>(skeleton_jcard, self, "skeleton_jcard");
    ::Bind<engine::SkeletonGraphic>(skeleton_ycard, self, "skeleton_ycard");
    ::Bind<engine::GameObject>(CardItem, self, "CardItem");
    ::Bind<engine::GameObject>(eff_backGlow, self, "eff_backGlow");
    ::Bind<engine::GameObject>(eff_boom, self, "eff_boom");
    engine::Ref<FlipCardItem> card(this);
    if (skeleton_jcard) {
        // The relay must sit on the skeleton's own object; without it the flip still plays but
        // nothing reveals the face. Handlers can be added before the relay has started, because it
        // stores them by key at once.
        if (auto* relay = skeleton_jcard->GetGameObject().GetComponent<SpineEventHelper>()) {
            relay->AddCustomEventHandler("E_front", [card] {
                if (card) {
                    card->ShowFace(card->front_j.Get());
                }
            });
        }
    }
    if (skeleton_ycard) {
        if (auto* relay = skeleton_ycard->GetGameObject().GetComponent<SpineEventHelper>()) {
            relay->AddCustomEventHandler("E_front", [card] {
                if (card) {
                    card->ShowFace(card->front_y.Get());
                }
            });
        }
    }
}

// Both skeletons share the one CardItem, so it is moved under the front of the skeleton that
// raised the event before it is made visible.
void FlipCardItem::ShowFace(engine::Transform* front)
{
    if (!CardItem || front == nullptr) {
        return;
    }
    CardItem->GetTransform().SetParent(front, false);
    CardItem->SetActive(true);
}

void FlipCardItem::Reset()
{
    Bind();
    SkeletonTools::PlayAnimation(skeleton_jcard.Get(), "0", false);
    SkeletonTools::PlayAnimation(skeleton_ycard.Get(), "0", false);
    for (engine::GameObject* part : {eff_boom.Get(), eff_backGlow.Get(), CardItem.Get()}) {
        if (part != nullptr) {
            part->SetActive(false);
        }
    }
}

// Code 321 means theme 3, index 2 and new: the card is cardsList[2], and the face receives theme 3
// with the 1-based index 3.
void FlipCardItem::SetData(std::int32_t code)
{
    Reset();
    // Cleared before the early returns, so that an item used again for a card that is not found
    // does not report the previous card's stars.
    m_HasFace = false;
    CardCollectManager& manager = CardCollectManager::Instance();
    const CardsCollect::CardsThemeConfig* theme = manager.GetThemeConfig(CardsCollect::CodeTheme(code));
    if (theme == nullptr) {
        return;
    }
    _isNew = CardsCollect::CodeIsNew(code);
    const std::int32_t index = CardsCollect::CodeIndex(code);
    // The index digit can be 0 to 9, so with nine cards a 9 is refused here; a negative code can
    // give a negative index.
    if (index < 0 || static_cast<std::size_t>(index) >= theme->cardsList.size()) {
        return;
    }
    const CardsCollect::CollectCard& card = theme->cardsList[static_cast<std::size_t>(index)];
    _isJcard = card.isGold > 0;
    if (skeleton_jcard) {
        skeleton_jcard->GetGameObject().SetActive(_isJcard);
    }
    if (skeleton_ycard) {
        skeleton_ycard->GetGameObject().SetActive(!_isJcard);
    }
    if (CardItem) {
        if (auto* face = CardItem->GetComponent<CardCollectItem>()) {
            face->SetTheme(CardsCollect::CodeTheme(code), index + 1, card, false);
            face->SetNew(_isNew);
            m_HasFace = true;
        }
    }
}

// A duplicate ends after its "1" animation. A new card plays "2", shows the burst at once and the
// glow half a second later.
void FlipCardItem::PlayerFlipCardAni()
{
    engine::SkeletonGraphic* skeleton = _isJcard ? skeleton_jcard.Get() : skeleton_ycard.Get();
    SkeletonTools::PlayAnimation(skeleton, _isNew ? "2" : "1", false);
    if (!_isNew) {
        return;
    }
    if (eff_boom) {
        eff_boom->SetActive(true);
    }
    // The delayed call captures the glow's Ref instead of this item and tests it when the delay is
    // over.
    engine::Ref<engine::GameObject> glow = eff_backGlow;
    Delay(
        [glow] {
            if (glow) {
                glow->SetActive(true);
            }
        },
        0.5f);
}

// The face object can exist without holding the current card, so m_HasFace decides whether its
// stars count.
std::int32_t FlipCardItem::GetStarCount() const
{
    if (!m_HasFace || !CardItem) {
        return 0;
    }
    const auto* face = CardItem->GetComponent<CardCollectItem>();
    return face != nullptr ? face->GetStarCount() : 0;
}

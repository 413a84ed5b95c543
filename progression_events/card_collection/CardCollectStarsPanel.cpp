/*
 * Shows the banked stars against the prices of three boxes and exchanges stars for a box's
 * rewards. The star count and prices are read from CardCollectManager whenever they are needed, so
 * Refresh can redraw everything at any time: at the start, after a purchase and on the star
 * notification. Price is the common gate: Refresh uses it to grey a box and BuyBox checks it again
 * before spending. Box indexes run from 0 to 2, while the prefab's object names run from 1 to 3.
 */
#include "progression_events/card_collection/CardCollectStarsPanel.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxView.h"
#include "services/UserData.h"

#include <optional>

void CardCollectStarsPanel::ShowView(bool, bool, bool)
{
    CardCollectStarsPanel* panel = ActivityViewManager::GetABView<CardCollectStarsPanel>(
        CardCollectManager::Instance().PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel != nullptr) {
        panel->ShowEx();
    }
}

void CardCollectStarsPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::TextGraphic>(txt_haveStarCount, self, "txt_haveStarCount");
    for (std::size_t i = 0; i < 3; ++i) {
        // Index 0 binds the objects ending in "1", such as "btn_exchange1", and so on up to "3".
        const std::string n = std::to_string(i + 1);
        Bind<engine::GameObject>(img_box[i], self, "img_box" + n);
        Bind<engine::TextGraphic>(txt_starCount[i], self, "txt_starCount" + n);
        Bind<engine::GameObject>(btn_exchange[i], self, "btn_exchange" + n);
        Bind<AwardTip>(m_AwardTip[i], self, "m_AwardTip" + n);
    }
    Bind<engine::GameObject>(Go_tips, self, "Go_tips");
}

void CardCollectStarsPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    engine::Ref<CardCollectStarsPanel> self(this);
    for (std::size_t i = 0; i < 3; ++i) {
        if (img_box[i]) {
            // The index is captured by value, so each handler keeps its own box after the loop has
            // ended.
            UIEventListener::Get(*img_box[i]).onClick = [self, i](engine::GameObject&) {
                if (self) {
                    self->PreviewBox(i);
                }
            };
        }
        if (btn_exchange[i]) {
            UIEventListener::Get(*btn_exchange[i]).onClick = [self, i](engine::GameObject&) {
                if (self) {
                    self->BuyBox(i);
                }
            };
        }
    }
    Refresh();
}

void CardCollectStarsPanel::OnItemDestroy() { ActivityViewManager::CloseView<CardCollectStarsPanel>(); }

// Adds the one notification this panel listens to; HandleNoti has to test for the same id, so a
// new one needs an entry in both.
std::vector<std::uint32_t>& CardCollectStarsPanel::AddNotify()
{
    notifyList.push_back(NotifyConst::CardCollectUpdateStar);
    return notifyList;
}

void CardCollectStarsPanel::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::CardCollectUpdateStar) {
        Refresh();
    }
}

// The configured list may be absent or shorter than three, so a missing price is a normal result
// that callers must handle.
std::optional<std::int32_t> CardCollectStarsPanel::Price(std::size_t box) const
{
    const auto& boxes = CardCollectManager::Instance().Config().starRewards;
    if (!boxes || box >= boxes->size()) {
        return std::nullopt;
    }
    return (*boxes)[box].starCount;
}

void CardCollectStarsPanel::Refresh()
{
    const std::int32_t stars = CardCollectManager::Instance().PlayerData().starCount;
    if (txt_haveStarCount) {
        txt_haveStarCount->SetText(std::to_string(stars));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<std::int32_t> price = Price(i);
        // Exactly enough stars is affordable: 30 stars buy a box priced 30. Without a price the
        // box counts as unaffordable and its label is blank.
        const bool affordable = price && stars >= *price;
        if (txt_starCount[i]) {
            txt_starCount[i]->SetText(price ? std::to_string(*price) : "");
            txt_starCount[i]->SetColor(affordable ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f)
                                                  : engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
            if (auto* outline = txt_starCount[i]->GetGameObject().GetComponent<engine::Outline>()) {
                outline->SetEnabled(affordable);
            }
        }
        if (btn_exchange[i]) {
            // Greying is undone explicitly, because a later refresh may find more stars than the
            // one before.
            if (affordable) {
                UITools::ResetUI(*btn_exchange[i]);
            } else {
                UITools::SetUIGray(*btn_exchange[i]);
            }
        }
    }
}

// Does nothing unless the box is configured, has rewards and has its tip object bound.
void CardCollectStarsPanel::PreviewBox(std::size_t box)
{
    const auto& boxes = CardCollectManager::Instance().Config().starRewards;
    if (!boxes || box >= boxes->size() || !m_AwardTip[box] || !(*boxes)[box].rewards) {
        return;
    }
    m_AwardTip[box]->GetGameObject().SetActive(true);
    m_AwardTip[box]->ShowAwardsNoFlag(*(*boxes)[box].rewards, AwardTip::FixType::ThreeOneRow);
}

void CardCollectStarsPanel::PlayMissingStars()
{
    if (!Go_tips) {
        return;
    }
    engine::Transform& tip = Go_tips->GetTransform();
    // Repeated taps restart the hint: the old tween is killed so that its completion does not hide
    // the tip in the middle of the new run. The tip then rises again from y 0 to 120 in one
    // second.
    engine::Tweens::Kill(tip);
    engine::Vector3 place = tip.LocalPosition();
    place.y = 0.0f;
    tip.SetLocalPosition(place);
    Go_tips->SetActive(true);
    engine::Ref<engine::GameObject> shown = Go_tips;
    engine::Tweens::LocalMoveY(tip, 120.0f, 1.0f).SetEase(engine::Ease::OutSine).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}

// The box index must be below 3, as it also indexes img_box; Price checks it only against the
// configured list.
void CardCollectStarsPanel::BuyBox(std::size_t box)
{
    CardCollectManager& manager = CardCollectManager::Instance();
    const std::optional<std::int32_t> price = Price(box);
    // Checked here too, since the click handler stays attached to a greyed button; such a click
    // only plays the missing stars hint.
    if (!price || manager.PlayerData().starCount < *price) {
        PlayMissingStars();
        return;
    }
    // A price was found above, so the list exists and holds this index. The rewards are kept in a
    // local map because they are both granted and shown below.
    const CardsCollectAssets::RewardMap rewards =
        CardsCollectAssets::Rewards((*manager.Config().starRewards)[box].rewards);
    {
        // The stars spent and the box's rewards commit together.
        engine::PrefsTransaction transaction;
        // With 50 stars and a price of 30, 20 remain; the check above keeps the total from going
        // below zero.
        manager.PlayerData().starCount -= *price;
        manager.Save();
        UserData::AddItemNotBroad(rewards, false);
    }
    // Comes after the transaction's block has ended, so the labels and buttons are redrawn from
    // the reduced star count.
    Refresh();
    OpenBoxParam param;
    // The opening starts at the tapped box's picture, or at the zero position when the picture is
    // not bound.
    param.StartPos = img_box[box] ? img_box[box]->GetTransform().Position() : engine::Vector3{};
    param.JumpStartScale = 0.45f;
    param.JumpPower = 3.0f;
    param.ClaimCallback = [] {};
    OpenBoxView::ShowView(
        static_cast<BoxType>(static_cast<std::int32_t>(BoxType::CardCollectBox_1) + static_cast<std::int32_t>(box)),
        rewards, param);
}

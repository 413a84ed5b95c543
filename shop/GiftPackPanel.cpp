/*
 * Shows the gift pack's dialog, fills it from the manager's configuration and sells the bundle.
 * Open gets the panel from its asset package, OnItemAwake binds the controls, and OnItemStart
 * fills them and starts the pop-in. A buy tap hands the store an order whose grant runs in the
 * manager without the panel, while the reward list is shown only if the panel still exists.
 */
#include "shop/GiftPackPanel.h"

#include "events/ActivityViewManager.h"
#include "shop/GiftPackManager.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/Bind.h"
#include "home/FightPopManager.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "rewards/CommomRewardPopTip.h"

#include <string>
#include <utility>

namespace {} // namespace

GiftPackPanel* GiftPackPanel::Open()
{
    GiftPackManager& manager = GiftPackManager::Instance();
    GiftPackPanel* panel = ActivityViewManager::GetABView<GiftPackPanel>(manager.PackageName, kPath);
    if (panel != nullptr) {
        panel->ShowEx();
    }
    return panel;
}

void GiftPackPanel::ShowView(bool /*checkNext*/) { Open(); }

bool GiftPackPanel::ShowSeq(std::function<void()> closeCallback)
{
    GiftPackPanel* panel = Open();
    if (panel == nullptr) {
        return false;
    }
    panel->SetCloseCallback(std::move(closeCallback));
    return true;
}

void GiftPackPanel::ShowEx()
{
    // The base opening is turned off before DoShow because PopIn plays the panel's own opening.
    ShowStartAnim(false);
    DoShow(nullptr, true);
}

void GiftPackPanel::OnItemAwake()
{
    // A control missing from the prefab leaves its reference empty, so later code tests each one
    // before use.
    engine::GameObject& root = GetGameObject();
    Bind<engine::TextGraphic>(spCountText, root, "Frame/spIcon/spCountText", kAtPath);
    Bind<engine::Button>(buyButton, root, "Frame/BuyButton", kAtPath);
    Bind<engine::TextGraphic>(priceText, root, "Frame/BuyButton/priceText", kAtPath);
    Bind<CountDown>(countDown, root, "Frame/CountDown", kAtPath);
    Bind<engine::SkeletonGraphic>(spineNode, root, "Frame/Spine", kAtPath);
    Bind<engine::Transform>(awardNode, root, "Frame/AwardNode", kAtPath);
    // Bound as a plain transform because it is only scaled here; the tap is wired by
    // RegisterCloseButton.
    Bind<engine::Transform>(closeBtn, root, "Frame/Close", kAtPath);
}

void GiftPackPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    const GiftPackConfig& config = GiftPackManager::Instance().GiftPackConfig();
    if (countDown) {
        countDown->UpdateSecond(config.endTime);
    }
    if (buyButton) {
        // The handler holds a Ref and not a bare pointer, so it can tell when the panel is gone
        // and then does nothing.
        engine::Ref<GiftPackPanel> self(this);
        buyButton->OnClick().Subscribe([self] {
            if (self) {
                self->OnBuyClick();
            }
        });
    }
    // Entry 0 is the headline; entries 1 to 8 fill the slots, later ones are granted unshown.
    const auto entries = OfferEventRewards::ParsePairs(config.rewards, "GiftPack");
    // For "1,500;2,3;4,1" the headline label reads 500, slot 1 shows three of item 2, slot 2 shows
    // one of item 4, and slots 3 to 8 are hidden. Slot numbers equal entry indexes, which is why
    // the loop starts at 1.
    for (std::size_t k = 1; k <= 8; ++k) {
        engine::GameObject* slot = GetGameObject().Find("Frame/AwardNode/Content/AwardItem" + std::to_string(k));
        if (slot == nullptr) {
            continue;
        }
        AwardItem* item = slot->GetComponent<AwardItem>();
        if (item == nullptr) {
            item = &slot->AddComponent<AwardItem>();
        }
        // Hidden slots are kept too but slots missing from the prefab are not, so an index in this
        // list need not match a slot number.
        _awardItems.emplace_back(item);
        if (k < entries.size()) {
            item->Init(entries[k].first, entries[k].second, false);
            slot->SetActive(true);
        } else {
            slot->SetActive(false);
        }
    }
    if (spCountText) {
        // A configuration without entries gives a blank label; front() must not be called on an
        // empty list.
        spCountText->SetText(entries.empty() ? std::string() : std::to_string(entries.front().second));
    }
    if (priceText) {
        priceText->SetText("US$ " + config.price);
    }
    PopIn();
}

void GiftPackPanel::PopIn()
{
    engine::Transform* buy = buyButton ? &buyButton->GetGameObject().GetTransform() : nullptr;
    // The parts start at scale zero and become visible only through grow, so each path out of this
    // method has to end up calling it.
    for (engine::Transform* part : {closeBtn.Get(), awardNode.Get(), buy}) {
        if (part != nullptr) {
            part->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    engine::Ref<GiftPackPanel> self(this);
    // Runs when the opening animation completes, by which time the panel may have been destroyed,
    // hence the test of self.
    auto grow = [self] {
        if (!self) {
            return;
        }
        // The looping idle goes on track 0, the same track as the opening, and so takes its place.
        if (self->spineNode && self->spineNode->GetAnimationState() != nullptr) {
            self->spineNode->GetAnimationState()->SetAnimation(0, "idle", true);
        }
        for (engine::Transform* part : {self->closeBtn.Get(), self->awardNode.Get()}) {
            if (part != nullptr) {
                engine::Tweens::Scale(*part, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
            }
        }
        // The buy button grows over 0.35 s against 0.2 s for the other parts, so it settles last.
        if (self->buyButton) {
            engine::Tweens::Scale(self->buyButton->GetGameObject().GetTransform(), 1.0f, 0.35f)
                .SetEase(engine::Ease::OutBack);
        }
    };
    engine::AnimationState* state = spineNode ? spineNode->GetAnimationState() : nullptr;
    engine::TrackEntry* open = state != nullptr ? state->SetAnimation(0, "open", false) : nullptr;
    // Without a skeleton or an "open" entry no completion would ever arrive, and the close and buy
    // buttons would stay at scale zero.
    if (open == nullptr) {
        grow();
        return;
    }
    open->OnComplete([grow](engine::TrackEntry&) { grow(); });
}

void GiftPackPanel::OnBuyClick()
{
    GiftPackManager& manager = GiftPackManager::Instance();
    // Tested again at the tap because the offer can end or be bought while the dialog is open.
    // Package readiness is left out, as the panel is already loaded.
    if (!manager.IsShowIcon(false)) {
        return;
    }
    // Shared by the two callbacks below, which outlive this call: the grant writes the contents
    // and the presentation reads them, so the list shows exactly what was granted.
    auto rewards = std::make_shared<ItemCountMap>();
    PurchaseManager::Order order;
    order.pack = manager.PackModel();
    // Captures no panel, so the grant works after the dialog has closed.
    order.grantAndMark = [rewards] { *rewards = GiftPackManager::Instance().GrantPurchase(); };
    engine::Ref<GiftPackPanel> self(this);
    order.present = [self, rewards] {
        if (self) {
            self->OnBought(*rewards);
        }
    };
    order.screenExists = [self] { return static_cast<bool>(self); };
    PurchaseManager::Instance().Buy(std::move(order));
}

void GiftPackPanel::OnBought(const ItemCountMap& rewards)
{
    engine::Ref<GiftPackPanel> self(this);
    CommomRewardPopTip::ShowRewardPopUIPanel(
        rewards, I18n::GetValueOr(kTitle, kTitle),
        [self] {
            // Home is refreshed when the reward list closes, even if the panel has gone by then;
            // only the close depends on self.
            NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
            if (self) {
                self->Close();
            }
        },
        {}, nullptr, true);
}

void GiftPackPanel::OnItemDestroy()
{
    OnDialogClose();
    ActivityViewManager::CloseView<GiftPackPanel>();
    // The existence test comes first so that tearing down the panel does not ask for an instance
    // that is not there.
    if (FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

/*
 * Shows the first three unclaimed boxes as cloned views and carries a claim from the tap to the
 * chain moving up. The panel's RefreshUI unlocks the first box and builds the views; a tap runs
 * Buy, BuySuccess pops the rewards up, and PlayBuySuccessAnimation slides the views and ends in
 * RefreshUI, which builds them anew. A view keeps only its box's id and looks the box up in the
 * manager at each step. Callbacks hold Refs and test them, since a view or the panel may be
 * destroyed while a tween or purchase is still running.
 */
#include "shop/ContinuousGiftVerticalPanel.h"

#include "events/ActivityViewManager.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/PreviewProps.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardTip.h"
#include "services/ItemConfig.h"

#include <memory>
#include <string>
#include <utility>

namespace {

ContinuousGiftVerticalManager& Manager() { return ContinuousGiftVerticalManager::Instance(); }

void DestroyChildren(engine::Transform* parent)
{
    if (parent == nullptr) {
        return;
    }
    engine::GameObject& holder = parent->GetGameObject();
    // Goes from the last child to the first, so removing one never shifts the index of a child
    // still to be visited.
    for (std::size_t i = holder.ChildCount(); i > 0; --i) {
        engine::Destroy(*holder.GetChild(i - 1));
    }
}

// A range test: it relies on the five card bag ids being in order, with no other item's id between
// them.
bool IsCardBag(std::int32_t id) { return id >= ItemConfig::Item_CardBag_1 && id <= ItemConfig::Item_CardBag_5; }

} // namespace

// ----- a box -----

void ContinuousGiftVerticalItem::Bind()
{
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* props = root.Find("props")) {
        propsTransform = &props->GetTransform();
    }
    itemBox = root.Find("itemBox");
    btnInfo = root.Find("itemBox/btnInfo");
    btnGetReward = root.Find("btnGetReward");
    lockSkeletonGraphic = root.Find("lock");
    backgroundImage = root.GetComponent<engine::Image>();
    awardTip = root.Find("itemBox/AwardTip");
    if (awardTip) {
        m_AwardTip = awardTip->GetComponent<AwardTip>();
    }
    if (engine::GameObject* holder = root.Find("rewardAnimation")) {
        rewardAnimationTransform = &holder->GetTransform();
    }
}

void ContinuousGiftVerticalItem::SetData(ContinuousGiftConfigVerticalItem& item, ContinuousGiftVerticalPanel& panel)
{
    Bind();
    m_Id = item.id;
    continuousGiftVerticalPanel = &panel;
    spritesDic.clear();
    // The sprites are fetched under the same names that a box carries in boxImg and bg. RefreshUI
    // finds them by that text, and an empty or unlisted name leaves the template's picture in
    // place.
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "Box_" + std::to_string(k);
        spritesDic[name] = SpritesTool::GetSpriteByName(name, "ContinuousGiftVertical");
    }
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "bg_" + std::to_string(k);
        spritesDic[name] = SpritesTool::GetSpriteByName(name, "ContinuousGiftVertical");
    }
    RefreshUI();
    // SetData can run twice on one view, as when PlayBuySuccessAnimation gives the first view the
    // entering box. The flag keeps it to one GlobalClick listener, which OnItemDestroy removes
    // with the same delegate.
    if (!mEventFlag) {
        mEventFlag = true;
        m_ClickListener = engine::Delegate<void()>::Of(this, &ContinuousGiftVerticalItem::OnGlobalClick);
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::GlobalClick), m_ClickListener);
    }
}

void ContinuousGiftVerticalItem::OnGlobalClick()
{
    if (awardTip) {
        awardTip->SetActive(false);
    }
    tipIsShow = false;
}

void ContinuousGiftVerticalItem::OnItemDestroy()
{
    if (mEventFlag) {
        AppMessenger::Instance().RemoveListener<>(static_cast<int>(MessageDefines::GlobalClick), m_ClickListener);
        mEventFlag = false;
    }
}

void ContinuousGiftVerticalItem::RefreshUI()
{
    ContinuousGiftConfigVerticalItem* item = Manager().FindItem(m_Id);
    if (item == nullptr) {
        return;
    }
    DestroyChildren(propsTransform.Get());
    if (btnGetReward) {
        // Cleared first because the handler is set again only at the end, and only for an unlocked
        // box. A view reused for a locked box would otherwise keep the tap of its former one.
        UIEventListener::Get(*btnGetReward).onClick = nullptr;
        if (engine::GameObject* label = btnGetReward->Find("btn_text")) {
            if (auto* text = label->GetComponent<engine::TextGraphic>()) {
                text->SetText(item->IsFree() ? I18n::GetValueOr("Free", "Free") : "US$ " + item->price);
            }
        }
    }
    if (!item->bg.empty() && backgroundImage) {
        if (const auto it = spritesDic.find(item->bg); it != spritesDic.end() && it->second) {
            backgroundImage->SetSprite(it->second);
            backgroundImage->SetNativeSize();
        }
    }
    const auto rewards = OfferEventRewards::ParsePairs(item->rewards, "ContinuousGiftVertical");
    // Up to three rewards are drawn as cells in the row; four or more go behind the box picture
    // with a tip. An empty list takes the first branch too, so it shows no cells and hides the
    // box.
    if (rewards.size() <= 3) {
        for (const auto& [id, count] : rewards) {
            engine::GameObject* cell = engine::Templates::Instantiate(
                kPreviewProps, propsTransform ? &propsTransform->GetGameObject() : nullptr);
            if (cell == nullptr) {
                continue;
            }
            cell->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            if (auto* preview = cell->GetComponent<PreviewProps>()) {
                preview->SetData(id, count);
            }
        }
        if (itemBox) {
            itemBox->SetActive(false);
        }
    } else if (itemBox) {
        itemBox->SetActive(true);
        if (!item->boxImg.empty()) {
            if (auto* picture = itemBox->GetComponent<engine::Image>()) {
                if (const auto it = spritesDic.find(item->boxImg); it != spritesDic.end() && it->second) {
                    picture->SetSprite(it->second);
                    picture->SetNativeSize();
                }
            }
        }
        if (m_AwardTip) {
            // The tip is filled now but left hidden, and tipIsShow is reset with it, so the first
            // tap on btnInfo opens it and the next one closes it.
            m_AwardTip->ShowAwards(item->rewards, item->id, AwardTip::FixType::ThreeOneRow);
            m_AwardTip->HideTip();
        }
        tipIsShow = false;
        if (btnInfo) {
            engine::Ref<ContinuousGiftVerticalItem> self(this);
            UIEventListener::Get(*btnInfo).onClick = [self](engine::GameObject&) {
                if (!self || !self->awardTip) {
                    return;
                }
                self->tipIsShow = !self->tipIsShow;
                self->awardTip->SetActive(self->tipIsShow);
            };
        }
    }
    if (lockSkeletonGraphic) {
        lockSkeletonGraphic->SetActive(!item->unLock);
    }
    // The panel sets unLock on the first visible box before it calls SetData. Any other locked box
    // keeps its lock and a button without a handler.
    if (item->unLock && btnGetReward) {
        engine::Ref<ContinuousGiftVerticalItem> self(this);
        UIEventListener::Get(*btnGetReward).onClick = [self](engine::GameObject&) {
            if (self) {
                self->Buy();
            }
        };
    }
}

void ContinuousGiftVerticalItem::Buy()
{
    ContinuousGiftConfigVerticalItem* item = Manager().FindItem(m_Id);
    // isGetReward stops further taps while the reward animation plays, and IsGet stops a box that
    // was claimed by another route, such as a restored order.
    if (isGetReward || item == nullptr || item->IsGet) {
        return;
    }
    // A free box has no sku, so it is claimed on the spot without the store, and the animation
    // plays only if the claim succeeded.
    if (item->IsFree()) {
        if (Manager().ClaimBox(m_Id)) {
            BuySuccess(true);
        }
        return;
    }
    engine::Ref<ContinuousGiftVerticalItem> self(this);
    PurchaseManager::Order order;
    order.pack = ContinuousGiftVerticalManager::PackModel(*item);
    // Works from the id alone and never touches the view, so a paid box can be granted after the
    // panel has closed. Only the presentation below needs the view to be alive.
    order.grantAndMark = [id = m_Id] { Manager().ClaimBox(id); };
    order.present = [self] {
        if (self) {
            self->BuySuccess(true);
        }
    };
    order.screenExists = [self] { return static_cast<bool>(self); };
    PurchaseManager::Instance().Buy(std::move(order));
}

// Grants nothing itself; it shows the box's rewards and then lets the panel move the chain. The
// parameter is ignored. isGetReward is not cleared again, because the panel's RefreshUI replaces
// this view with a new clone.
void ContinuousGiftVerticalItem::BuySuccess(bool /*isSuccess*/)
{
    isGetReward = true;
    ContinuousGiftConfigVerticalItem* item = Manager().FindItem(m_Id);
    const auto rewards = item != nullptr ? OfferEventRewards::ParsePairs(item->rewards, "ContinuousGiftVertical")
                                         : std::vector<std::pair<std::int32_t, std::int32_t>>{};
    engine::Ref<ContinuousGiftVerticalItem> self(this);
    // Counts the rewards that are done, whether their pop-up played to its end or could not be
    // made. With three rewards and one failed cell, the failure counts 1 and two completions bring
    // it to 3, which triggers allDone. It is shared because the completions run after this method
    // has returned.
    auto finished = std::make_shared<std::size_t>(0);
    auto allDone = [self] {
        if (self) {
            // The short wait comes before the pop-ups are cleared and the panel moves on; both are
            // skipped if the view has gone by then.
            self->Delay(
                [self] {
                    if (self) {
                        DestroyChildren(self->rewardAnimationTransform.Get());
                        if (self->continuousGiftVerticalPanel != nullptr) {
                            self->continuousGiftVerticalPanel->PlayBuySuccessAnimation();
                        }
                    }
                },
                0.4f);
        }
    };
    // Without rewards no sequence would ever complete, so the chain is moved on directly. The same
    // happens when the box is no longer found.
    if (rewards.empty()) {
        allDone();
        return;
    }
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        engine::GameObject* pop = engine::Templates::Instantiate(
            kPreviewProps, rewardAnimationTransform ? &rewardAnimationTransform->GetGameObject() : nullptr);
        if (pop == nullptr) {
            if (++*finished == rewards.size()) {
                allDone();
            }
            continue;
        }
        pop->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        if (auto* preview = pop->GetComponent<PreviewProps>()) {
            preview->SetData(rewards[i].first, rewards[i].second);
        }
        engine::FadeGroup* fade = pop->GetComponent<engine::FadeGroup>();
        if (fade == nullptr) {
            fade = &pop->AddComponent<engine::FadeGroup>();
        }
        // Transparent until its turn comes, because all the pop-ups are created at once but start
        // one after another.
        fade->SetAlpha(0.0f);
        engine::Transform& moving = pop->GetTransform();
        engine::Ref<engine::FadeGroup> group(*fade);
        engine::Ref<engine::Transform> shown(moving);
        engine::Sequence& rise = engine::Tweens::NewSequence();
        rise.SetTarget(engine::Tweens::TargetOf(*pop));
        // Each pop-up starts 0.2 s after the one before. The third of three plain rewards waits
        // 0.4 s, grows and settles in 0.3 s, holds 0.2 s and fades in 0.4 s, so it ends at 1.3 s;
        // with the 0.4 s delay in allDone the panel moves on at about 1.7 s.
        rise.AppendInterval(static_cast<float>(i) * 0.2f);
        // Made visible at scale zero, so that the next tween grows it from nothing.
        rise.AppendCallback([group, shown] {
            if (group) {
                group->SetAlpha(1.0f);
            }
            if (shown) {
                shown->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
            }
        });
        rise.Append(engine::Tweens::Scale(moving, 1.0f, 0.2f));
        rise.Append(engine::Tweens::Scale(moving, 0.9f, 0.1f));
        rise.AppendInterval(0.2f);
        const std::int32_t id = rewards[i].first;
        if (IsCardBag(id)) {
            // A card bag does not float away: its pop-up is hidden and the bag view opens from the
            // same position. The sequence ends with this callback, so the bag counts as done
            // without any signal from that view.
            rise.AppendCallback([group, shown, id] {
                if (group) {
                    group->SetAlpha(0.0f);
                }
                if (shown) {
                    CardCollectManager::Instance().ShowCardBag(id, shown->Position(), nullptr);
                }
            });
        } else {
            rise.Append(engine::Tweens::LocalMoveY(moving, moving.LocalPosition().y + 40.0f, 0.3f));
            // Joined to the move, so the pop-up rises and fades together; the fade is the longer
            // of the two and sets the end.
            rise.Join(engine::Tweens::Fade(*fade, 0.0f, 0.4f));
        }
        rise.OnComplete([finished, total = rewards.size(), allDone] {
            if (++*finished == total) {
                allDone();
            }
        });
    }
}

// Plays the lock's animation once, without looping. It leaves the box's unLock flag alone; the
// panel's RefreshUI sets that.
void ContinuousGiftVerticalItem::PlayUnLockAnimation()
{
    if (!lockSkeletonGraphic) {
        return;
    }
    if (auto* ske = lockSkeletonGraphic->GetComponent<engine::SkeletonGraphic>();
        ske != nullptr && ske->GetAnimationState() != nullptr) {
        ske->GetAnimationState()->SetAnimation(0, "1", false);
    }
}

// ----- the panel -----

void ContinuousGiftVerticalPanel::ShowView()
{
    if (auto* panel = ActivityViewManager::GetView<ContinuousGiftVerticalPanel>(kPath)) {
        panel->Show();
    }
}

bool ContinuousGiftVerticalPanel::ShowSeq(std::function<void()> closeCallback)
{
    // A panel that is already open is left as it is, and its close callback is not replaced. On
    // false the callback is dropped without being run, so the caller has to carry on by itself.
    if (ActivityViewManager::HasView<ContinuousGiftVerticalPanel>()) {
        return false;
    }
    auto* panel = ActivityViewManager::GetView<ContinuousGiftVerticalPanel>(kPath);
    if (panel == nullptr) {
        return false;
    }
    panel->Show();
    panel->SetCloseCallback(std::move(closeCallback));
    return true;
}

void ContinuousGiftVerticalPanel::OnItemAwake()
{
    isMaskClose = true;
    engine::GameObject& root = GetGameObject();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* anchor = root.Find("Frame/Positions/Pos" + std::to_string(i));
        // A missing anchor still takes a slot, so that index i always means "Pos" i.
        itemsPosition.emplace_back(anchor != nullptr ? &anchor->GetTransform() : nullptr);
    }
    item = root.Find("Frame/item");
    end = root.Find("Frame/end");
    if (engine::GameObject* timer = root.Find("Frame/CountDown")) {
        countDown = timer->GetComponent<CountDown>();
    }
}

void ContinuousGiftVerticalPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    RefreshUI();
}

// Returns the first kShown unclaimed boxes in chain order: of boxes 1 to 5 with 1 and 2 claimed,
// it gives 3, 4 and 5. The pointers lead into the manager's live vector, so use them at once and
// do not keep them across a callback or a merge.
std::vector<ContinuousGiftConfigVerticalItem*> ContinuousGiftVerticalPanel::GetContinuousGiftConfigItems()
{
    std::vector<ContinuousGiftConfigVerticalItem*> shown;
    auto& items = Manager().ContinuousGiftVerticalConfig().continuousGiftConfigVerticalItems;
    if (items) {
        for (auto& box : *items) {
            if (!box.IsGet && shown.size() < kShown) {
                shown.push_back(&box);
            }
        }
    }
    return shown;
}

void ContinuousGiftVerticalPanel::RefreshUI()
{
    const ContinuousGiftVerticalConfig& config = Manager().ContinuousGiftVerticalConfig();
    skinId = config.newSkinId;
    if (countDown) {
        countDown->UpdateSecond(config.endTime);
    }
    // The old views go first, including the ones the animation has moved or shrunk, so each
    // refresh starts from fresh clones at their anchors.
    for (const auto& view : itemGos) {
        if (view) {
            engine::Destroy(view->GetGameObject());
        }
    }
    itemGos.clear();
    const auto visible = GetContinuousGiftConfigItems();
    // Nothing left to claim, or no configuration at all: only the end picture is shown, with its
    // own close button.
    if (visible.empty()) {
        if (end) {
            end->SetActive(true);
            if (engine::GameObject* close = end->Find("BtnClose")) {
                engine::Ref<ContinuousGiftVerticalPanel> self(this);
                UIEventListener::Get(*close).onClick = [self](engine::GameObject&) {
                    if (self) {
                        self->Close();
                    }
                };
            }
        }
        return;
    }
    if (end) {
        end->SetActive(false);
    }
    // Must come before SetData, which reads the flag to choose the lock and the tap handler. It
    // writes to the live record without saving; every refresh sets it again for whichever box is
    // then first.
    visible.front()->unLock = true;
    for (std::size_t i = 0; i < visible.size() && item && i < itemsPosition.size(); ++i) {
        engine::Transform* anchor = itemsPosition[i].Get();
        engine::GameObject* parent = anchor != nullptr && anchor->GetGameObject().Parent() != nullptr
                                         ? anchor->GetGameObject().Parent()
                                         : nullptr;
        engine::GameObject* clone = engine::Templates::Clone(*item, parent);
        if (clone == nullptr) {
            continue;
        }
        clone->SetName(std::to_string(i));
        // The clone is a sibling of its anchor and only copies its position, so the views can
        // later slide between anchors.
        if (anchor != nullptr) {
            clone->GetTransform().SetPosition(anchor->Position());
        }
        clone->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        clone->SetActive(true);
        auto* view = clone->GetComponent<ContinuousGiftVerticalItem>();
        if (view == nullptr) {
            view = &clone->AddComponent<ContinuousGiftVerticalItem>();
        }
        view->SetData(*visible[i], *this);
        itemGos.emplace_back(view);
    }
}

// Runs when the claimed box is already marked, so itemGos still holds the old views while the
// manager lists the next boxes. With boxes 1 to 5 and box 1 just claimed, the views show 1, 2, 3
// and the remaining ones are 2, 3, 4. The first view shrinks and takes box 4, the other two move
// up one anchor, and the first view then reappears at the third.
void ContinuousGiftVerticalPanel::PlayBuySuccessAnimation()
{
    std::vector<ContinuousGiftVerticalItem*> views;
    for (const auto& view : itemGos) {
        if (view) {
            views.push_back(view.Get());
        }
    }
    if (views.empty()) {
        return;
    }
    auto anchor = [this](std::size_t i) {
        return i < itemsPosition.size() && itemsPosition[i] ? itemsPosition[i]->Position() : engine::Vector3(0, 0, 0);
    };
    const auto remaining = GetContinuousGiftConfigItems();
    engine::Ref<ContinuousGiftVerticalPanel> self(this);
    engine::Ref<ContinuousGiftVerticalItem> v0(*views[0]);
    engine::Sequence& chain = engine::Tweens::NewSequence();
    chain.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    chain.Append(engine::Tweens::Scale(views[0]->GetGameObject().GetTransform(), 0.0f, 0.2f));
    ContinuousGiftConfigVerticalItem* last = remaining.empty() ? nullptr : remaining.back();
    engine::Ref<ContinuousGiftVerticalItem> v1(views.size() > 1 ? views[1] : nullptr);
    // The id is captured in place of the pointer, since the record may change before the callback
    // runs. The flag any tells "no box left" apart from a real id of 0.
    const std::int32_t lastId = last != nullptr ? last->id : 0;
    chain.AppendCallback([self, v0, v1, lastId, any = last != nullptr] {
        if (!self || !any) {
            return;
        }
        // The data is swapped while the view is at scale zero, so the change is not seen.
        if (v0) {
            if (ContinuousGiftConfigVerticalItem* box = Manager().FindItem(lastId)) {
                v0->SetData(*box, *self);
            }
        }
        if (v1) {
            v1->PlayUnLockAnimation();
        }
    });
    if (!remaining.empty()) {
        if (views.size() > 1) {
            chain.Append(engine::Tweens::Move(views[1]->GetGameObject().GetTransform(), anchor(0), 0.3f));
        }
        if (remaining.size() >= 2 && views.size() > 2) {
            chain.Append(engine::Tweens::Move(views[2]->GetGameObject().GetTransform(), anchor(1), 0.3f));
        }
        // Only with three boxes remaining does a new one enter. With two, the first view stays at
        // scale zero until RefreshUI destroys it.
        if (remaining.size() >= 3) {
            engine::Transform& entering = views[0]->GetGameObject().GetTransform();
            // A move of no duration, placed after the slides so that the third anchor is free
            // before the view grows there.
            chain.Append(engine::Tweens::Move(entering, anchor(2), 0.0f));
            chain.Append(engine::Tweens::Scale(entering, 1.0f, 0.2f));
        }
    }
    // Also runs when no box remains, and it is then what brings up the end picture.
    chain.AppendCallback([self] {
        if (self) {
            self->RefreshUI();
        }
    });
}

void ContinuousGiftVerticalPanel::OnItemDestroy() { ActivityViewManager::CloseView<ContinuousGiftVerticalPanel>(); }

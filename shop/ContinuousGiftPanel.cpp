/*
 * Draws the gift chain and plays a claim through to the next state. The panel reads the unclaimed
 * boxes from the manager's record, clones one view per box and hands each view an id, through
 * which the view looks its box up again whenever it needs it. A tap claims a free box at once or
 * places a store order. Once the claim is recorded, the box view plays its tick and reward
 * pop-ups, then asks the panel to slide the chain. The panel rebuilds itself from the record when
 * that animation completes, so the animation itself decides nothing about what is claimed.
 */
#include "shop/ContinuousGiftPanel.h"

#include "events/ActivityViewManager.h"
#include "shop/OfferEventRewards.h"
#include "shop/PurchaseManager.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/PreviewProps.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "rewards/AwardTip.h"
#include "services/ItemConfig.h"
#include "services/content/HotUpdateAssetsManager.h"

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr const char* kBoxBox = "UIManager/OpenBox/BoxBox";

ContinuousGiftManager& Manager() { return ContinuousGiftManager::Instance(); }

// Walks from the last child to the first, so removing a child cannot shift the index of one still
// to be visited. Counting down to 1 and using i - 1 also keeps the unsigned index from wrapping
// when there are no children.
void DestroyChildren(engine::Transform* parent)
{
    if (parent == nullptr) {
        return;
    }
    engine::GameObject& holder = parent->GetGameObject();
    for (std::size_t i = holder.ChildCount(); i > 0; --i) {
        engine::Destroy(*holder.GetChild(i - 1));
    }
}

void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

// ----- a box -----

void ContinuousRewardBox::Bind()
{
    engine::GameObject& root = GetGameObject();
    btn_info = root.Find("btn_info");
    btn_buy = root.Find("buttonEffect/buyBtn");
    item_1 = root.Find("item_1");
    item_2 = root.Find("item_2");
    item_box = root.Find("item_box");
    lockSpine = root.Find("lockSpine");
    buttonEffect = root.Find("buttonEffect");
    if (engine::GameObject* holder = root.Find("rewardAnimationTransform")) {
        rewardAnimationTransform = &holder->GetTransform();
    }
}

// Also serves to give a used view another box: PlayBuySuccessAnimation calls it on the claimed
// box's view. The view keeps the id and not the item's address, so later callbacks find the
// current record entry or null. The skin is copied from the panel, which must therefore have set
// its own skinId before this call.
void ContinuousRewardBox::SetData(ContinuousGift::ContinuousGiftConfigItem& item, ContinuousGiftPanel& panel)
{
    Bind();
    m_Id = item.id;
    continuousGiftPanel = &panel;
    skinId = panel.skinId;
    RefreshUI();
}

// Shows one reward in a cell. Coins use their shop sprite at native size and a bare number, so 500
// coins read "500". Other items are forced to 128 by 128 and read "x3" for a count of 3, except
// Item_EnergyVIP, whose count is turned into text by StringTools.
void ContinuousRewardBox::FillCell(engine::GameObject& cell, std::int32_t id, std::int32_t count)
{
    cell.SetActive(true);
    engine::GameObject* icon = cell.Find("icon");
    engine::Image* image = icon != nullptr ? icon->GetComponent<engine::Image>() : nullptr;
    engine::GameObject* amountBg = cell.Find("amount_bg");
    SetActive(icon, true);
    SetActive(amountBg, true);
    auto* amount = amountBg != nullptr ? amountBg->Find("Txt_amount") : nullptr;
    engine::TextGraphic* text = amount != nullptr ? amount->GetComponent<engine::TextGraphic>() : nullptr;
    std::string shown = "x" + std::to_string(count);
    if (id == ItemConfig::Item_CoinID) {
        if (image != nullptr) {
            image->SetSprite(SpritesTool::GetSpriteByName("ShopUI_99", "ShopAtlas"));
            image->SetNativeSize();
        }
        shown = std::to_string(count);
    } else {
        if (image != nullptr) {
            image->SetSprite(SpritesTool::GetSpriteByName("Items_" + std::to_string(id), "ImgAtlas"));
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&icon->GetTransform())) {
                rect->SetSizeDelta(engine::Vector2(128.0f, 128.0f));
            }
        }
        if (id == ItemConfig::Item_EnergyVIP) {
            shown = StringTools::GetEnergyVIP(count);
        }
    }
    if (text != nullptr) {
        text->SetText(shown);
    }
}

// Sets the whole view from the record and undoes what an earlier claim animation left on it,
// because the same view can be given a new box. An id that is no longer in the record leaves the
// view as it was.
void ContinuousRewardBox::RefreshUI()
{
    ContinuousGift::ContinuousGiftConfigItem* item = Manager().FindItem(m_Id);
    if (item == nullptr) {
        return;
    }
    engine::GameObject& root = GetGameObject();
    if (btn_buy) {
        btn_buy->SetActive(true);
        // The tick of BuySuccess shrinks this button to scale 0, and a reused view would otherwise
        // keep it invisible.
        btn_buy->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
    SetActive(root.Find("Gou"), false);
    Bg = root.GetComponent<engine::Image>();
    if (Bg == nullptr) {
        Bg = &root.AddComponent<engine::Image>();
    }
    // Skin 1 has one background for all boxes. With any other skin the box with id 1 gets its own
    // picture, fangkuang2, and the rest share fangkuang. If the sprite cannot be loaded, the image
    // keeps what it had.
    const std::string background =
        skinId == 1 ? "Skin_1/fangkuang" : std::string("Skin_0/") + (item->id == 1 ? "fangkuang2" : "fangkuang");
    if (auto sprite = ContinuousGiftPanel::LoadSprite(background)) {
        Bg->SetSprite(sprite);
    }
    DestroyChildren(rewardAnimationTransform.Get());
    // All the reward parts are hidden first, then the branch for the number of rewards turns on
    // those it needs. A box whose rewards text yields no pairs therefore shows none of them.
    for (engine::GameObject* part : {btn_info.Get(), item_1.Get(), item_2.Get(), item_box.Get()}) {
        SetActive(part, false);
    }
    if (engine::GameObject* price = root.Find("buttonEffect/buyBtn/Txt_buyBtn")) {
        if (auto* text = price->GetComponent<engine::TextGraphic>()) {
            text->SetText(item->IsFree() ? I18n::GetValueOr("Free", "Free") : "US$ " + item->price);
        }
    }
    const auto rewards = OfferEventRewards::ParsePairs(item->rewards, "ContinuousGift");
    if (rewards.size() == 1 || rewards.size() == 2) {
        if (item_1) {
            // A single reward stands in the middle; two stand side by side.
            engine::Transform& first = item_1->GetTransform();
            first.SetLocalPosition(engine::Vector3(rewards.size() == 1 ? 0.0f : -65.0f, first.LocalPosition().y, 0.0f));
            FillCell(*item_1, rewards[0].first, rewards[0].second);
            if (engine::GameObject* icon = item_1->Find("icon")) {
                icon->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            }
        }
        if (rewards.size() == 2 && item_2) {
            FillCell(*item_2, rewards[1].first, rewards[1].second);
        }
    } else if (rewards.size() > 2) {
        if (btn_info) {
            btn_info->SetActive(true);
            engine::Ref<ContinuousRewardBox> self(this);
            // The handler may run long after this refresh, so it holds a ref and finds the box
            // again by id instead of keeping the item's address.
            UIEventListener::Get(*btn_info).onClick = [self](engine::GameObject& info) {
                ContinuousGift::ContinuousGiftConfigItem* tapped = self ? Manager().FindItem(self->m_Id) : nullptr;
                if (tapped == nullptr) {
                    return;
                }
                engine::GameObject& box = self->GetGameObject();
                box.GetTransform().SetAsLastSibling();
                // A box standing right of the centre moves its tip 120 units to the left; one at
                // the centre or left of it uses no offset.
                const float offsetX = box.GetTransform().LocalPosition().x > 0.0f ? -120.0f : 0.0f;
                // The tip is created at the first tap and kept in _awardTip, so later taps show
                // the same one again with the current rewards.
                if (self->_awardTip == nullptr) {
                    self->_awardTip = self->CreatePreviewRewards(box, info, tapped->rewards, 0.0f, offsetX);
                } else {
                    self->ShowPreviewRewards(self->_awardTip, box, info, tapped->rewards, 0.0f, offsetX);
                }
            };
        }
        if (item_box) {
            engine::GameObject* holder = item_box->Find("BoxRoot");
            if (item->boxImg.empty()) {
                // This writes to the record entry itself and not to a copy, so the default stays
                // there after the refresh. The chest then uses the skin "bx1".
                item->boxImg = "1";
            }
            if (engine::GameObject* chest = engine::Templates::Instantiate(kBoxBox, holder)) {
                if (auto* ske = chest->GetComponent<engine::SkeletonGraphic>()) {
                    ske->SetInitialSkinName("bx" + item->boxImg);
                    ske->Initialize(true);
                    if (engine::Skeleton* bones = ske->GetSkeleton()) {
                        // The bones go to the setup pose of the chosen skin before the idle
                        // animation is set. The time scale of 0 below then holds the chest still,
                        // so it serves as a picture.
                        bones->SetToSetupPose();
                    }
                    if (engine::AnimationState* state = ske->GetAnimationState()) {
                        state->SetAnimation(0, "idle", true);
                    }
                    ske->SetTimeScale(0.0f);
                }
            }
            item_box->SetActive(true);
        }
    }
    SetActive(lockSpine.Get(), !item->unLock);
    // Lets the view take a tap again after it has been given a new box; BuySuccess had set this to
    // true for the claimed one.
    isGetReward = false;
    if (buttonEffect) {
        if (auto* button = buttonEffect->GetComponent<engine::Button>()) {
            button->SetInteractable(item->unLock);
        }
        engine::Ref<ContinuousRewardBox> self(this);
        // The unlocked state is captured as it is at this refresh. Unlocking the entry in the
        // record later does not make this view respond; that takes another refresh, such as the
        // rebuild at the end of the chain animation.
        UIEventListener::Get(*buttonEffect).onClick = [self, unlocked = item->unLock](engine::GameObject&) {
            if (self && unlocked) {
                self->OnClickBuy();
            }
        };
    }
}

// Two guards stop a repeated claim: isGetReward covers this view while its animation runs, and
// IsGet covers a box already marked in the record. A free box plays its animation only if ClaimBox
// reports success. A paid one passes the claim and the animation to PurchaseManager as separate
// callbacks.
void ContinuousRewardBox::OnClickBuy()
{
    ContinuousGift::ContinuousGiftConfigItem* item = Manager().FindItem(m_Id);
    if (isGetReward || item == nullptr || item->IsGet) {
        return;
    }
    engine::Ref<ContinuousRewardBox> self(this);
    if (item->IsFree()) {
        if (Manager().ClaimBox(m_Id)) {
            BuySuccess(true);
        }
        return;
    }
    PurchaseManager::Order order;
    order.pack = ContinuousGiftManager::PackModel(*item);
    // Captures the id alone, so the claim does not depend on this view still existing when the
    // callback runs. The presentation below does depend on it and is skipped if the view is gone.
    order.grantAndMark = [id = m_Id] { Manager().ClaimBox(id); };
    order.present = [self] {
        if (self) {
            self->BuySuccess(true);
        }
    };
    order.screenExists = [self] { return static_cast<bool>(self); };
    PurchaseManager::Instance().Buy(std::move(order));
}

// Runs after the claim and only presents it. isGetReward is set before anything else, so a tap
// during the animation returns at once in OnClickBuy. The rewards are parsed here and copied into
// the delayed callback, which then needs no item address. If the item is missing the list is
// empty: the tick still plays, but no reward pops up.
void ContinuousRewardBox::BuySuccess(bool /*isSuccess*/)
{
    isGetReward = true;
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    ContinuousGift::ContinuousGiftConfigItem* item = Manager().FindItem(m_Id);
    const auto rewards = item != nullptr ? OfferEventRewards::ParsePairs(item->rewards, "ContinuousGift")
                                         : std::vector<std::pair<std::int32_t, std::int32_t>>{};
    engine::Ref<ContinuousRewardBox> self(this);
    Delay(
        [self, rewards] {
            if (!self) {
                return;
            }
            engine::GameObject& root = self->GetGameObject();
            // The tick.
            engine::Sequence& tick = engine::Tweens::NewSequence();
            tick.SetTarget(engine::Tweens::TargetOf(root));
            // With both parts present the tick lasts 0.7 s: a wait of 0.3, the button shrinking in
            // 0.1, then the mark growing past full size in 0.2 and settling in 0.1. The chain
            // starts moving only when this sequence completes.
            tick.AppendInterval(0.3f);
            if (self->btn_buy) {
                tick.Append(engine::Tweens::Scale(self->btn_buy->GetTransform(), 0.0f, 0.1f));
            }
            if (engine::GameObject* gou = root.Find("Gou")) {
                gou->GetTransform().SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
                gou->SetActive(true);
                tick.Append(engine::Tweens::Scale(gou->GetTransform(), 1.1f, 0.2f));
                tick.Append(engine::Tweens::Scale(gou->GetTransform(), 1.0f, 0.1f));
            }
            tick.OnComplete([self] {
                if (self && self->continuousGiftPanel != nullptr) {
                    self->continuousGiftPanel->PlayBuySuccessAnimation();
                }
            });
            // The reward pop-ups rise from a copy under the panel's fly root.
            engine::GameObject* props = root.Find("PreviewProps");
            engine::Transform* flyRoot =
                self->continuousGiftPanel != nullptr ? self->continuousGiftPanel->_flyRoot.Get() : nullptr;
            // Leaving here drops only the pop-ups. The tick sequence has already been set up, so
            // the chain still moves on.
            if (props == nullptr || flyRoot == nullptr || !self->rewardAnimationTransform) {
                return;
            }
            // The pop-ups need a parent outside the box, because PlayBuySuccessAnimation shrinks
            // the box to scale 0 and may move it to another anchor while they are still rising.
            // The copy is placed at the position of the original, and the panel clears the fly
            // root when the chain has moved.
            engine::GameObject* copy =
                engine::Templates::Clone(self->rewardAnimationTransform->GetGameObject(), &flyRoot->GetGameObject());
            if (copy == nullptr) {
                return;
            }
            copy->GetTransform().SetPosition(self->rewardAnimationTransform->Position());
            for (std::size_t i = 0; i < rewards.size(); ++i) {
                engine::GameObject* pop = engine::Templates::Clone(*props, copy);
                if (pop == nullptr) {
                    continue;
                }
                pop->SetActive(true);
                pop->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
                if (auto* preview = pop->GetComponent<PreviewProps>()) {
                    preview->SetData(rewards[i].first, rewards[i].second);
                }
                engine::FadeGroup* fade = pop->GetComponent<engine::FadeGroup>();
                if (fade == nullptr) {
                    fade = &pop->AddComponent<engine::FadeGroup>();
                }
                // The pop-up stays transparent while it waits for its turn. The callback after the
                // wait makes it visible and sets its scale to 0 in the same step, so it grows from
                // nothing instead of flashing at full size.
                fade->SetAlpha(0.0f);
                engine::Transform& moving = pop->GetTransform();
                engine::Sequence& rise = engine::Tweens::NewSequence();
                rise.SetTarget(engine::Tweens::TargetOf(*pop));
                rise.AppendInterval(static_cast<float>(i) * 0.2f);
                engine::Ref<engine::FadeGroup> group(*fade);
                engine::Ref<engine::Transform> shown(moving);
                rise.AppendCallback([group, shown] {
                    if (group) {
                        group->SetAlpha(1.0f);
                    }
                    if (shown) {
                        shown->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
                    }
                });
                rise.Append(engine::Tweens::Scale(moving, 1.2f, 0.13f));
                rise.Append(engine::Tweens::Scale(moving, 0.8f, 0.1f));
                rise.Append(engine::Tweens::Scale(moving, 1.0f, 0.13f));
                rise.AppendInterval(0.2f);
                rise.Append(engine::Tweens::LocalMoveY(moving, moving.LocalPosition().y + 120.0f, 0.8f));
                // Insert takes a time from the start of the sequence, so the pop-up's own wait of
                // i * 0.2 has to be added again. For i = 0 the scaling and pause end at 0.56 s,
                // the rise runs to 1.36, and the fade runs from 1.16 to 1.46. For i = 1 all of
                // these come 0.2 s later.
                rise.Insert(0.76f + static_cast<float>(i) * 0.2f + 0.4f, engine::Tweens::Fade(*fade, 0.0f, 0.3f));
                if (i + 1 == rewards.size()) {
                    rise.OnComplete([self] {
                        if (self) {
                            self->Delay(
                                [self] {
                                    if (self) {
                                        DestroyChildren(self->rewardAnimationTransform.Get());
                                    }
                                },
                                0.8f);
                        }
                    });
                }
            }
        },
        0.02f);
}

// Plays the lock's animation "1" once, without looping. It changes neither the record nor the tap
// handler; the rebuild that follows is what hides the lock and makes the box usable.
void ContinuousRewardBox::PlayUnLockAnimation()
{
    if (!lockSpine) {
        return;
    }
    if (auto* ske = lockSpine->GetComponent<engine::SkeletonGraphic>(); ske != nullptr && ske->GetAnimationState()) {
        ske->GetAnimationState()->SetAnimation(0, "1", false);
    }
}

// ----- the panel -----

std::shared_ptr<const engine::Sprite> ContinuousGiftPanel::LoadSprite(const std::string& relative)
{
    return HotUpdateAssetsManager::LoadAssetSync<engine::Sprite>(Manager().PackageName, kSprites + relative);
}

ContinuousGiftPanel* ContinuousGiftPanel::Open()
{
    ContinuousGiftPanel* panel = ActivityViewManager::GetABView<ContinuousGiftPanel>(Manager().PackageName, kPath);
    if (panel != nullptr) {
        panel->ShowEx();
    }
    return panel;
}

void ContinuousGiftPanel::ShowView() { Open(); }

// The callback is stored only when a panel was opened. On false it has been neither stored nor
// called, so the caller has to carry on by itself.
bool ContinuousGiftPanel::ShowSeq(std::function<void()> closeCallback)
{
    ContinuousGiftPanel* panel = Open();
    if (panel == nullptr) {
        return false;
    }
    panel->SetCloseCallback(std::move(closeCallback));
    return true;
}

void ContinuousGiftPanel::ShowEx()
{
    ShowStartAnim(false);
    DoShow(nullptr, true);
}

// The cb is a parameter of this call and not a field of the panel, so it can run last, after the
// object has been given up for destruction and OnDialogClose has been called.
void ContinuousGiftPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    OnDialogClose();
    if (cb) {
        cb();
    }
}

void ContinuousGiftPanel::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    for (int i = 0; i <= 6; ++i) {
        engine::GameObject* anchor = root.Find("Frame/Positions/Pos" + std::to_string(i));
        // A missing anchor still takes a slot, as an empty ref, so that index i keeps meaning Pos
        // i. The code that places boxes tests the slot before using it.
        itemPositions.emplace_back(anchor != nullptr ? &anchor->GetTransform() : nullptr);
    }
    if (engine::GameObject* holder = root.Find("Frame/Content")) {
        content = &holder->GetTransform();
    }
    end = root.Find("Frame/End");
    if (engine::GameObject* timer = root.Find("Frame/CountDown")) {
        countDown = timer->GetComponent<CountDown>();
    }
    if (engine::GameObject* title = root.Find("Frame/Title")) {
        Img_titleBg = title->GetComponent<engine::Image>();
    }
    if (engine::GameObject* label = root.Find("Frame/Title/TitleLabel")) {
        Text_titleLabel = label->GetComponent<engine::TextGraphic>();
        // Taken once, before any skin moves the label. SetSkin adds its offset to this value, so
        // repeated refreshes do not push the title higher each time.
        initTitleY = label->GetTransform().LocalPosition().y;
    }
    if (engine::GameObject* path = root.Find("Frame/Path")) {
        Img_path = path->GetComponent<engine::Image>();
    }
    if (end) {
        Img_endBg = end->GetComponent<engine::Image>();
    }
    if (engine::GameObject* fly = root.Find("FlyRoot")) {
        _flyRoot = &fly->GetTransform();
    }
}

void ContinuousGiftPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    RefreshUI();
    if (engine::GameObject* close = end ? end->Find("Btn_Close") : nullptr) {
        engine::Ref<ContinuousGiftPanel> self(this);
        UIEventListener::Get(*close).onClick = [self](engine::GameObject&) {
            if (self) {
                self->Close();
            }
        };
    }
}

// Returns addresses into the record's own vector, so a caller can change an entry through them, as
// RefreshUI does. They hold only until that vector is replaced or resized, so fetch them anew
// instead of keeping them. With ten boxes of which 1 and 2 are claimed, the result is boxes 3 to
// 8. A record without a list gives an empty result.
std::vector<ContinuousGift::ContinuousGiftConfigItem*> ContinuousGiftPanel::GetContinuousGiftConfigItems()
{
    std::vector<ContinuousGift::ContinuousGiftConfigItem*> shown;
    auto& items = Manager().ContinuousGiftConfig().continuousGiftConfigItems;
    if (items) {
        for (auto& item : *items) {
            if (!item.IsGet && shown.size() < kShown) {
                shown.push_back(&item);
            }
        }
    }
    return shown;
}

// Rebuilds the board from the record: old views are destroyed, then one is cloned for each visible
// box. With nothing left to claim, the content is hidden and the end view is shown instead. It
// runs at the start and again after each chain animation.
void ContinuousGiftPanel::RefreshUI()
{
    for (const auto& box : continuousRewardBoxGos) {
        if (box) {
            engine::Destroy(box->GetGameObject());
        }
    }
    continuousRewardBoxGos.clear();
    const ContinuousGift::ContinuousGiftConfig& config = Manager().ContinuousGiftConfig();
    if (countDown) {
        countDown->UpdateSecond(config.endTime);
    }
    // Must come before the boxes are made, since SetData copies this value into each of them to
    // choose the background.
    skinId = config.newSkinId;
    const auto visible = GetContinuousGiftConfigItems();
    if (visible.empty()) {
        if (content) {
            content->GetGameObject().SetActive(false);
        }
        SetActive(end.Get(), true);
        return;
    }
    SetActive(end.Get(), false);
    // The first unclaimed box is the one that can be taken. The flag is set in the record entry
    // before the views are made, so that box's SetData finds it unlocked and hides the lock.
    // Nothing is saved here.
    visible.front()->unLock = true;
    engine::GameObject* boxTemplate = GetGameObject().Find("Frame/ContinuousRewardBox");
    for (std::size_t i = 0; i < visible.size() && boxTemplate != nullptr && content; ++i) {
        engine::GameObject* clone = engine::Templates::Clone(*boxTemplate, &content->GetGameObject());
        if (clone == nullptr) {
            continue;
        }
        clone->SetActive(true);
        clone->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        // The name is more than a label: PlayBuySuccessAnimation compares it with a box's id to
        // tell whether that box already has a view.
        clone->SetName(std::to_string(visible[i]->id));
        if (i < itemPositions.size() && itemPositions[i]) {
            clone->GetTransform().SetPosition(itemPositions[i]->Position());
        }
        ContinuousRewardBox* box = clone->GetComponent<ContinuousRewardBox>();
        if (box == nullptr) {
            box = &clone->AddComponent<ContinuousRewardBox>();
        }
        box->SetData(*visible[i], *this);
        continuousRewardBoxGos.emplace_back(box);
    }
    SetSkin();
}

// Only skin 1 changes anything here; with any other id the title, path and end view keep their
// present look. A sprite that cannot be loaded leaves its image unchanged.
void ContinuousGiftPanel::SetSkin()
{
    engine::Log::Info("设置皮肤 当前皮肤id是: " + std::to_string(skinId));
    if (skinId != 1) {
        return;
    }
    const std::pair<engine::Image*, const char*> parts[] = {
        {Img_titleBg.Get(), "Skin_1/title"}, {Img_path.Get(), "Skin_1/guidao"}, {Img_endBg.Get(), "Skin_1/endBg"}};
    for (const auto& [image, path] : parts) {
        if (image != nullptr) {
            if (auto sprite = LoadSprite(path)) {
                image->SetSprite(sprite);
            }
        }
    }
    if (engine::TextGraphic* label = Text_titleLabel.Get()) {
        engine::Transform& t = label->GetGameObject().GetTransform();
        engine::Vector3 local = t.LocalPosition();
        local.y = initTitleY + 33.0f;
        t.SetLocalPosition(local);
        I18nText* text = label->GetGameObject().GetComponent<I18nText>();
        if (text == nullptr) {
            text = &label->GetGameObject().AddComponent<I18nText>();
        }
        text->SetKey("Christmas Treasure");
    }
}

// Expects the claimed box to be the first view, which holds because only the first visible box is
// unlocked. That view shrinks while the others slide forward by one anchor, and it may then be
// reused for the box that enters at the end. The slides are tweens of their own beside the
// sequence, so the sequence has to wait for them by time. Without any view left, the board is
// rebuilt at once.
void ContinuousGiftPanel::PlayBuySuccessAnimation()
{
    std::vector<ContinuousRewardBox*> boxes;
    for (const auto& box : continuousRewardBoxGos) {
        if (box) {
            boxes.push_back(box.Get());
        }
    }
    if (boxes.empty()) {
        RefreshUI();
        return;
    }
    // This holds the bare panel pointer, so the delayed callback below must test self before it
    // calls it. A missing anchor gives the origin.
    auto anchor = [this](std::size_t i) {
        return i < itemPositions.size() && itemPositions[i] ? itemPositions[i]->Position() : engine::Vector3(0, 0, 0);
    };
    const engine::Vector3 d(0.05f, 0.0f, 0.0f);
    const engine::Vector3 e(0.0f, 0.05f, 0.0f);
    engine::Ref<ContinuousGiftPanel> self(this);
    engine::Sequence& chain = engine::Tweens::NewSequence();
    chain.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    chain.Append(engine::Tweens::Scale(boxes[0]->GetGameObject().GetTransform(), 0.0f, 0.25f));
    // Each following box slides to the anchor before it, a little past it, then settles.
    const engine::Vector3 offsets[] = {-1.0f * d, e, d, e, -1.0f * d};
    float x = 0.0f;
    for (std::size_t k = 1; k < boxes.size() && k <= 5; ++k) {
        engine::Transform& moving = boxes[k]->GetGameObject().GetTransform();
        const engine::Vector3 target = anchor(k - 1);
        // Each box starts 0.2 s after the one before it, at 0.3 s for k = 1 and 1.1 s for k = 5. A
        // slide of 0.5 and a settling move of 0.1 make x the time when the last one stands still,
        // 1.7 s with six boxes.
        const float delay = 0.3f + 0.2f * static_cast<float>(k - 1);
        engine::Ref<engine::Transform> settle(moving);
        engine::Tweens::Move(moving, target + offsets[k - 1], 0.5f)
            .SetDelay(delay)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([settle, target] {
                if (settle) {
                    engine::Tweens::Move(*settle, target, 0.1f);
                }
            });
        x = delay + 0.6f;
    }
    engine::Ref<ContinuousRewardBox> first(*boxes[0]);
    chain.AppendCallback([self, first, anchor, d] {
        // The claimed box is already marked, so this list is the board as it will be after the
        // move. If boxes 1 to 6 were shown and 1 was claimed, a longer chain gives 2 to 7; 7 has
        // no view and enters. A chain that ends at 6 gives 2 to 6, and the loop below finds 6 and
        // stops.
        const auto remaining = GetContinuousGiftConfigItems();
        if (!self || !first || remaining.empty()) {
            return;
        }
        ContinuousGift::ContinuousGiftConfigItem* last = remaining.back();
        for (const auto& box : self->continuousRewardBoxGos) {
            if (box && box->GetGameObject().Name() == std::to_string(last->id)) {
                return;
            }
        }
        // The box that entered the six shown takes the claimed box's view.
        ContinuousRewardBox& entering = *first;
        entering.GetGameObject().SetName(std::to_string(last->id));
        entering.SetData(*last, *self);
        engine::Transform& moving = entering.GetGameObject().GetTransform();
        moving.SetPosition(anchor(6));
        // Set after SetData, and while the view is on the spare anchor 6, so the new box grows
        // from nothing as it slides to anchor 5. Its delay of 0.9 s lets it start after the
        // others.
        moving.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::Ref<engine::Transform> settle(moving);
        const engine::Vector3 place = anchor(5);
        engine::Tweens::Move(moving, place - d, 0.5f)
            .SetDelay(0.9f)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([settle, place] {
                if (settle) {
                    engine::Tweens::Move(*settle, place, 0.1f);
                }
            });
        engine::Tweens::Scale(moving, 1.01f, 0.5f).SetDelay(0.9f).SetEase(engine::Ease::OutQuad).OnComplete([settle] {
            if (settle) {
                engine::Tweens::Scale(*settle, 1.0f, 0.2f);
            }
        });
    });
    // With six boxes x is 1.7, so the wait is 1.2 s. After the shrink of 0.25 the unlock animation
    // starts at 1.45 s, and its 0.5 s bring the rebuild to 1.95 s, when the slides have ended.
    // With a single box x is 0 and there is no wait.
    chain.AppendInterval(x > 0.5f ? x - 0.5f : x);
    if (boxes.size() > 1) {
        engine::Ref<ContinuousRewardBox> second(*boxes[1]);
        chain.AppendCallback([second] {
            if (second) {
                second->PlayUnLockAnimation();
            }
        });
        chain.AppendInterval(0.5f);
    }
    chain.OnComplete([self] {
        if (self) {
            // Removes the pop-up copies that BuySuccess placed there. The rebuild then replaces
            // the moved views with new ones, and its first box is the next to be unlocked.
            DestroyChildren(self->_flyRoot.Get());
            self->RefreshUI();
        }
    });
}

void ContinuousGiftPanel::OnItemDestroy() { ActivityViewManager::CloseView<ContinuousGiftPanel>(); }

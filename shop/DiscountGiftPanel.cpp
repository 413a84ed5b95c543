/*
 * Runs the discount gift dialog from its loading to the purchase. OnItemAwake reads the
 * configuration, binds the nodes, fills the reward rows and hides what must appear later;
 * OnItemStart then hooks the gift's animation. Its "open" event leads to ShowGift, whose tween
 * sequence ends by revealing the close and buy buttons. A click on buy hands the store an order
 * that grants through DiscountGiftOffer and comes back to OnBought only while the dialog lives.
 * The static mInstance keeps a single panel in use between calls of ShowView.
 */
#include "shop/DiscountGiftPanel.h"

#include "foundation/components/CountDown.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/UIParticalHelper.h"
#include "services/ItemConfig.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shop/DiscountGiftBtnRefresh.h"
#include "shop/DiscountGiftOffer.h"
#include "shop/PurchaseManager.h"
#include "shop/PurchaseShop.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kTag = "[DiscountGiftPanel] ";

void SetShown(engine::Transform* t, bool shown)
{
    if (t != nullptr) {
        t->GetGameObject().SetActive(shown);
    }
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown)
{
    if (T* c = component.Get()) {
        c->GetGameObject().SetActive(shown);
    }
}

// Empties a row before it is filled again. The walk goes from the last child to the first, so the
// remaining indices stay valid whether or not Destroy detaches a child at once.
void ClearChildren(engine::Transform* root)
{
    if (root == nullptr) {
        return;
    }
    for (std::size_t i = root->ChildCount(); i > 0; --i) {
        engine::GameObject& child = root->GetChild(i - 1)->GetGameObject();
        // Hidden first, so the old cell is out of sight even if its destruction takes effect
        // later.
        child.SetActive(false);
        engine::Destroy(child);
    }
}

} // namespace

// ----- the cell -----

void DiscountGiftItem::Awake() { Bind(); }

void DiscountGiftItem::Bind()
{
    // A cell filled while its row is still hidden has not woken yet.
    if (awardImage && awardNumberText) {
        return;
    }
    engine::GameObject& root = GetGameObject();
    ::Bind<engine::Image>(awardImage, root, "Icon", kAtPath);
    ::Bind<engine::TextGraphic>(awardNumberText, root, "Num", kAtPath);
}

// Fills one cell, binding it first because FillRewards can get here before Awake has run. The
// amount depends on the kind of item: 500 coins read "500", three of an ordinary item read "x3",
// and Item_EnergyVIP gets its text from StringTools::GetEnergyVIP.
void DiscountGiftItem::InitData(std::int32_t awardId, std::int32_t awardCount)
{
    Bind();
    engine::Image* image = awardImage.Get();
    engine::TextGraphic* label = awardNumberText.Get();
    if (image != nullptr) {
        image->SetSprite(SpritesTool::GetSpriteByName("Items_" + std::to_string(awardId), "ImgAtlas", true));
    }
    std::string text;
    if (awardId == ItemConfig::Item_CoinID) {
        if (image != nullptr) {
            // Coins swap the general item icon set above for the shop's own coin picture.
            image->SetSprite(SpritesTool::GetSpriteByName("ShopUI_16", "ShopAtlas", true));
        }
        text = std::to_string(awardCount);
    } else if (awardId == ItemConfig::Item_EnergyVIP) {
        text = StringTools::GetEnergyVIP(awardCount);
    } else {
        text = "x" + std::to_string(awardCount);
    }
    if (label != nullptr) {
        label->SetText(text);
    }
    // Item_EnergyVIP keeps the size its image already has in the cell; the other icons take the
    // size of their sprite.
    if (image != nullptr && awardId != ItemConfig::Item_EnergyVIP) {
        image->SetNativeSize();
    }
}

// ----- the dialog -----

void DiscountGiftPanel::ShowView()
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        DiscountGiftPanel* panel = screen != nullptr ? screen->GetComponent<DiscountGiftPanel>() : nullptr;
        if (panel == nullptr) {
            // mInstance stays null on this path, which is how ShowSeq learns that nothing opened.
            engine::Log::Error(std::string(kTag) + kPath + " has no DiscountGiftPanel");
            return;
        }
        mInstance = panel;
    }
    mInstance->Show();
}

// On false the callback is dropped without being run, so the caller has to carry on with its
// sequence itself.
bool DiscountGiftPanel::ShowSeq(std::function<void()> closeCallback)
{
    ShowView();
    if (!mInstance) {
        return false;
    }
    mInstance->SetCloseCallback(std::move(closeCallback));
    return true;
}

// Prepares everything that doesn't need the gift's animation. The order matters: _data and
// mShopModel are set before FillRewards and the price text read them, and the rows and template
// cells are bound before FillRewards clones into them.
void DiscountGiftPanel::OnItemAwake()
{
    mInstance = this;
    isMaskClose = true;
    _data = ModelManager::DiscountGiftConfig.value_or(DiscountGiftData{});
    mShopModel = DiscountGiftOffer::Bundle();
    engine::GameObject& root = GetGameObject();
    ::Bind<engine::Button>(m_ButClose, root, "Frame/But_close", kAtPath);
    ::Bind<engine::Transform>(m_CoinTrans, root, "Frame/ImgCoin", kAtPath);
    ::Bind<engine::TextGraphic>(m_CoinNumTxt, root, "Frame/ImgCoin/Txt", kAtPath);
    ::Bind<engine::Transform>(m_AwardRoot, root, "Frame/AwardRoot", kAtPath);
    ::Bind<engine::Transform>(m_oldPriceT, root, "Frame/But_freeCoin", kAtPath);
    ::Bind<engine::TextGraphic>(m_oldPriceText, root, "Frame/But_freeCoin/Text", kAtPath);
    ::Bind<engine::Button>(m_newPriceBut, root, "Frame/DiscountBtn", kAtPath);
    ::Bind<engine::TextGraphic>(m_newPriceText, root, "Frame/DiscountBtn/Text", kAtPath);
    ::Bind<engine::TextGraphic>(m_newPriceText2, root, "Frame/DiscountBtn/oldText", kAtPath);
    ::Bind<CountDown>(countDown, root, "Frame/CountDown", kAtPath);
    ::Bind<engine::Transform>(_petRoot, root, "Frame/PetRoot", kAtPath);
    ::Bind<engine::Transform>(_topRoot, root, "Frame/AwardRoot/TopRoot", kAtPath);
    // Award1 and Award2 are templates that sit beside the two row roots, not inside them, so
    // clearing the rows leaves them intact.
    _topItem = root.Find("Frame/AwardRoot/Award1");
    ::Bind<engine::Transform>(_downRoot, root, "Frame/AwardRoot/DownRoot", kAtPath);
    _downItem = root.Find("Frame/AwardRoot/Award2");

    // The click handlers hold a Ref instead of a bare this and test it, so a click that arrives
    // after the panel is gone does nothing.
    engine::Ref<DiscountGiftPanel> self(this);
    if (engine::Button* close = m_ButClose.Get()) {
        close->OnClick().Subscribe([self] {
            if (self) {
                self->Close();
            }
        });
    }
    if (engine::TextGraphic* coins = m_CoinNumTxt.Get()) {
        coins->SetText(std::to_string(UserData::m_nCoin()));
    }
    if (auto* shop = Lookup<engine::Button>(root, "Frame/ImgCoin/ButClick", kAtPath)) {
        shop->OnClick().Subscribe([] {
            // The offer shows again once the shop has closed.
            PurchaseShop::ShowView([] { DiscountGiftPanel::ShowView(); });
        });
    }
    if (engine::Button* buy = m_newPriceBut.Get()) {
        buy->OnClick().Subscribe([self] {
            if (self) {
                self->OnBuyClick();
            }
        });
    }
    // These five start hidden. ShowGift brings in the contents and the old price tag; the end of
    // its sequence brings in the two buttons and the coin display. With the award root hidden
    // here, the cells cloned below are filled before they wake.
    SetShown(m_ButClose, false);
    SetShown(m_CoinTrans.Get(), false);
    SetShown(m_AwardRoot.Get(), false);
    SetShown(m_oldPriceT.Get(), false);
    SetShown(m_newPriceBut, false);
    if (CountDown* clock = countDown.Get()) {
        clock->UpdateSecond(UserData::DiscountGiftLoc.EndTime);
    }
    FillRewards();
    if (engine::TextGraphic* price = m_newPriceText.Get()) {
        price->SetText("US$ " + _data.Price);
    }
}

void DiscountGiftPanel::OnItemStart()
{
    // The gift's skeleton has its animation state once it is awake, after this dialog's creation.
    engine::GameObject& root = GetGameObject();
    engine::Ref<DiscountGiftPanel> self(this);
    ::Bind<engine::SkeletonGraphic>(m_giftSpine, root, "Frame/giftSpine", kAtPath);
    if (engine::SkeletonGraphic* gift = m_giftSpine.Get()) {
        if (engine::AnimationState* state = gift->GetAnimationState()) {
            // The "open" event in the animation itself starts the reveal, so the contents appear
            // in step with the gift's picture and not after a fixed delay.
            state->AddEventListener([self](engine::TrackEntry&, const engine::AnimationEvent& event) {
                if (self && event.name == "open") {
                    self->ShowGift();
                }
            });
            state->AddCompleteListener([self](engine::TrackEntry&) {
                // A looping animation reports completion after every round. The flag lets only the
                // first completion switch to "idle"; without it each round of "idle" would start
                // the loop afresh.
                if (!self || !self->_playLoopSpineAim) {
                    return;
                }
                self->_playLoopSpineAim = false;
                if (engine::SkeletonGraphic* spine = self->m_giftSpine.Get()) {
                    if (engine::AnimationState* anim = spine->GetAnimationState()) {
                        anim->SetAnimation(0, "idle", true);
                    }
                }
            });
        }
    }
}

void DiscountGiftPanel::OnItemDestroy()
{
    // Cleared only by the panel it points to, so a late destruction of an older panel can't wipe
    // out the reference to a newer one.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

// Puts the first reward in the top row as a copy of Award1 and the rest in the lower row as copies
// of Award2: three rewards give one cell above and two below.
void DiscountGiftPanel::FillRewards()
{
    ClearChildren(_topRoot.Get());
    ClearChildren(_downRoot.Get());
    bool first = true;
    for (const auto& [id, count] : mShopModel->GetRewardDict()) {
        engine::GameObject* source = first ? _topItem.Get() : _downItem.Get();
        engine::Transform* parent = first ? _topRoot.Get() : _downRoot.Get();
        // Cleared before the null check, so a missing top template skips the first reward and
        // doesn't move the second one up in its place.
        first = false;
        if (source == nullptr || parent == nullptr) {
            continue;
        }
        engine::GameObject* cell = engine::Templates::Clone(*source, &parent->GetGameObject());
        if (cell == nullptr) {
            continue;
        }
        cell->SetActive(true);
        if (auto* item = cell->GetComponent<DiscountGiftItem>()) {
            item->InitData(id, count);
        }
    }
}

// Plays the reveal: the contents grow for 0.3 s, the old price tag fades in for 0.3 s, then swells
// to 1.2 for 0.15 s and settles back in 0.1 s. After these 0.85 s the completion callback swaps
// the tag for the buy button.
void DiscountGiftPanel::ShowGift()
{
    const std::string old = "US$ " + _data.OldPrice;
    if (engine::TextGraphic* tag = m_oldPriceText.Get()) {
        tag->SetText(old);
    }
    if (engine::TextGraphic* inButton = m_newPriceText2.Get()) {
        inButton->SetText(old);
    }
    SetShown(_petRoot.Get(), true);
    engine::Transform* awards = m_AwardRoot.Get();
    engine::Transform* tag = m_oldPriceT.Get();
    if (awards == nullptr || tag == nullptr) {
        return;
    }
    // Shrunk to nothing before activation, so the contents never flash at full size ahead of the
    // tween.
    awards->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    awards->GetGameObject().SetActive(true);
    tag->GetGameObject().SetActive(true);
    engine::Image* tagImage = tag->GetGameObject().GetComponent<engine::Image>();
    engine::TextGraphic* tagText = m_oldPriceText.Get();
    // White with zero alpha: the fades below raise alpha alone, leaving tag and text untinted at
    // the end.
    const engine::Color clear(1.0f, 1.0f, 1.0f, 0.0f);
    if (tagImage != nullptr) {
        tagImage->SetColor(clear);
    }
    if (tagText != nullptr) {
        tagText->SetColor(clear);
    }
    isPlayAni = true;
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Scale(*awards, 1.0f, 0.3f));
    if (tagImage != nullptr) {
        sequence.Append(engine::Tweens::Fade(*tagImage, 1.0f, 0.3f));
    } else {
        // Stands in for the missing image fade, so the later steps keep their timing.
        sequence.AppendInterval(0.3f);
    }
    if (tagText != nullptr) {
        sequence.Join(engine::Tweens::Fade(*tagText, 1.0f, 0.3f));
    }
    sequence.Append(engine::Tweens::Scale(*tag, 1.2f, 0.15f));
    sequence.Append(engine::Tweens::Scale(*tag, 1.0f, 0.1f));
    engine::Ref<DiscountGiftPanel> self(this);
    sequence.OnComplete([self] {
        DiscountGiftPanel* panel = self.Get();
        if (panel == nullptr) {
            return;
        }
        panel->isPlayAni = false;
        SetShown(panel->m_ButClose, true);
        SetShown(panel->m_CoinTrans.Get(), true);
        if (engine::Transform* oldTag = panel->m_oldPriceT.Get()) {
            oldTag->GetGameObject().SetActive(false);
            // The burst plays where the old tag stood, covering its change into the buy button.
            UIParticalHelper::ShowUIParticleEffect1("Ef_Button_ptc", oldTag->Position(), 20, 1.0f);
        }
        SetShown(panel->m_newPriceBut, true);
        if (engine::TextGraphic* oldText = panel->m_newPriceText2.Get()) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&oldText->GetTransform())) {
                // The laid-out position is read before the text is moved to the origin, since it
                // is the goal of the 0.3 s slide back.
                const engine::Vector2 placed = rect->AnchoredPosition();
                rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
                engine::Tweens::AnchorPos(*rect, placed, 0.3f);
            }
        }
    });
    sequence.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
}

// Builds the order in two halves. The grant carries its own copy of the bundle and doesn't touch
// the panel, so it can finish after the dialog is gone; present and screenExists depend on the
// panel being alive.
void DiscountGiftPanel::OnBuyClick()
{
    if (!Interactable() || UserData::DiscountGiftLoc.Buy != 0 || !mShopModel) {
        return;
    }
    PurchaseManager::Order order;
    order.pack = *mShopModel;
    order.grantAndMark = [bundle = *mShopModel] { DiscountGiftOffer::GrantAndMark(bundle); };
    engine::Ref<DiscountGiftPanel> self(this);
    order.present = [self] {
        if (self) {
            self->OnBought();
        }
    };
    order.screenExists = [self] { return static_cast<bool>(self); };
    PurchaseManager::Instance().Buy(std::move(order));
}

// Only displays the rewards; grantAndMark has the job of crediting them, so adding them here as
// well would pay twice.
void DiscountGiftPanel::OnBought()
{
    CommomRewardPopTip::RewardMap rewards;
    for (const auto& [id, count] : mShopModel->GetRewardDict()) {
        rewards[id] = count;
    }
    CommomRewardPopTip::ShowRewardPopUIPanel(rewards, DiscountGiftOffer::Title(), {}, {}, nullptr, true);
    Close();
}

void DiscountGiftPanel::Close()
{
    // Tested before the base class closes, so a refused call leaves both the dialog and the reward
    // overlay as they are.
    if (!Interactable()) {
        return;
    }
    DialogBase::Close();
    if (CommonHomeGetRewardTip::IsShow()) {
        CommonHomeGetRewardTip::TryClose();
        UserData::bAddCoin(0);
    }
}

// ----- the home button's refresher -----

void DiscountGiftBtnRefresh::OneSecondExecute() { GetGameObject().SetActive(UserData::IsDiscountGiftOpen()); }

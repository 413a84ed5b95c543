/*
 * Sells the catalogue's Type 5 pack, an ad removal with coins, in a dialog of its own. OnItemAwake
 * picks the pack and fills the labels, ShowEx shrinks the animated parts to nothing and opens the
 * dialog, and PopIn brings the parts in once it is open. A tap on buy hands an order to
 * PurchaseManager, which grants the pack and then calls OnBought to show the rewards and close.
 * Without such a pack the view still opens, but the buy button does nothing.
 */
#include "shop/RemoveAdView.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/I18n.h"
#include "home/MainUIPanel.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/ItemConfig.h"
#include "services/ModelManager.h"
#include "shop/PurchaseManager.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kTag = "[RemoveAdView] ";
constexpr float kPop = 0.3f;

// A pack without coins gives 0, which the label shows as "x0".
std::int32_t CoinsOf(const ShopModel& pack)
{
    const auto rewards = pack.GetRewardDict();
    const auto it = rewards.find(ItemConfig::Item_CoinID);
    return it != rewards.end() ? it->second : 0;
}

} // namespace

void RemoveAdView::ShowView()
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        RemoveAdView* view = screen != nullptr ? screen->GetComponent<RemoveAdView>() : nullptr;
        if (view == nullptr) {
            engine::Log::Error(std::string(kTag) + kPath + " has no RemoveAdView");
            return;
        }
        mInstance = view;
    }
    mInstance->ShowEx();
}

bool RemoveAdView::ShowSeq(std::function<void()> closeCallback)
{
    ShowView();
    // ShowView returns nothing, so mInstance tells whether the load worked. On false the callback
    // is neither kept nor run, and the caller has to go on by itself.
    if (!mInstance) {
        return false;
    }
    mInstance->SetCloseCallback(std::move(closeCallback));
    return true;
}

void RemoveAdView::OnItemAwake()
{
    mInstance = this;
    isMaskClose = true;
    if (ModelManager::m_mapShopItemDict) {
        for (const auto& [id, pack] : *ModelManager::m_mapShopItemDict) {
            // The first Type 5 pack in the dictionary's order is the offer and later ones are
            // ignored. With none, mShopModel stays unset, which OnBuyClick tests.
            if (pack.Type == 5) {
                mShopModel = pack;
                break;
            }
        }
    }
    engine::GameObject& root = GetGameObject();
    Bind<engine::SkeletonGraphic>(m_Ske, root, "Frame/Skeleton", kAtPath);
    Bind<engine::TextGraphic>(m_TxtRewardNum, root, "Frame/TransAni2/TxtRewardNum", kAtPath);
    Bind<engine::TextGraphic>(m_TxtPrice, root, "Frame/BtnPlay/TxtPrice", kAtPath);
    Bind<engine::Transform>(m_TransAni11, root, "Frame/TransAni11", kAtPath);
    Bind<engine::Transform>(m_TransAni12, root, "Frame/TransAni12", kAtPath);
    Bind<engine::Transform>(m_TransAni13, root, "Frame/TransAni13", kAtPath);
    Bind<engine::Transform>(m_TransAni2, root, "Frame/TransAni2", kAtPath);
    Bind<engine::Transform>(m_TransAni3, root, "Frame/TransAni3", kAtPath);
    if (auto* buy = Lookup<engine::Button>(root, "Frame/BtnPlay", kAtPath)) {
        buy->OnClick().Subscribe([this] { OnBuyClick(); });
    }
    RegisterCloseButton(root);
    // Tested only after the buttons are bound, so a view with nothing on offer can still be
    // closed.
    if (!mShopModel) {
        engine::Log::Warning(std::string(kTag) + "the catalogue has no ad removal with coins; nothing is on offer");
        return;
    }
    if (engine::TextGraphic* price = m_TxtPrice.Get()) {
        price->SetText("US$ " + mShopModel->Price);
    }
    if (engine::TextGraphic* coins = m_TxtRewardNum.Get()) {
        coins->SetText("x" + std::to_string(CoinsOf(*mShopModel)));
    }
}

void RemoveAdView::OnItemDestroy()
{
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void RemoveAdView::ShowEx()
{
    if (engine::SkeletonGraphic* ske = m_Ske.Get()) {
        if (engine::Skeleton* bones = ske->GetSkeleton()) {
            // Clears the pose left by an earlier showing before "idle" is queued as a loop on
            // track 0.
            bones->SetToSetupPose();
        }
        if (engine::AnimationState* state = ske->GetAnimationState()) {
            state->AddAnimation(0, "idle", true, 0.1f);
        }
    }
    // The parts are hidden before DoShow, so that they are not seen at full size while the dialog
    // opens. Killing their tweens first stops a pop from an earlier showing from scaling them up
    // again.
    for (const auto& part : {m_TransAni11, m_TransAni12, m_TransAni13, m_TransAni2, m_TransAni3}) {
        if (engine::Transform* t = part.Get()) {
            engine::Tweens::Kill(*t);
            t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    engine::Ref<RemoveAdView> self(this);
    DoShow(
        [self] {
            if (self) {
                self->PopIn();
            }
        },
        false);
}

void RemoveAdView::PopIn()
{
    engine::Ref<engine::Transform> second = m_TransAni12;
    engine::Ref<engine::Transform> third = m_TransAni13;
    if (engine::Transform* first = m_TransAni11.Get()) {
        // ScaleX changes x alone, so y and z, left at 0 by ShowEx, must be 1 for the part to be
        // seen widening.
        first->SetLocalScale(engine::Vector3(0.0f, 1.0f, 1.0f));
        engine::Tweens::ScaleX(*first, 1.0f, kPop).SetEase(engine::Ease::OutBack).OnComplete([second, third] {
            for (const auto& part : {second, third}) {
                if (engine::Transform* t = part.Get()) {
                    engine::Tweens::Scale(*t, 1.0f, kPop).SetEase(engine::Ease::OutBack);
                }
            }
        });
    }
    if (engine::Transform* t = m_TransAni2.Get()) {
        engine::Tweens::Scale(*t, 1.0f, kPop).SetEase(engine::Ease::OutBack).SetDelay(0.2f);
    }
    if (engine::Transform* t = m_TransAni3.Get()) {
        engine::Tweens::Scale(*t, 1.0f, kPop).SetEase(engine::Ease::OutBack).SetDelay(0.4f);
    }
}

void RemoveAdView::OnBuyClick()
{
    if (!mShopModel) {
        engine::Log::Warning(std::string(kTag) + "nothing is on offer; the tap does nothing");
        return;
    }
    PurchaseManager::Order order;
    order.pack = *mShopModel;
    // The step holds its own copy of the pack and no reference to the view, so the grant works
    // even when the view is gone by the time the store answers.
    order.grantAndMark = [pack = *mShopModel] { PurchaseManager::GrantCataloguePack(pack); };
    engine::Ref<RemoveAdView> self(this);
    order.present = [self] {
        if (self) {
            self->OnBought();
        }
    };
    // The manager asks this before present; a closed view misses only the reward pop-up, since the
    // goods are granted earlier.
    order.screenExists = [self] { return static_cast<bool>(self); };
    // Buy returns false and drops this order while another purchase is pending. No onNotBought is
    // set, so after a cancel or failure the view simply stays open for another tap.
    PurchaseManager::Instance().Buy(std::move(order));
}

// Only shows what grantAndMark has already given; adding a grant here would pay twice. mShopModel
// is used untested because OnBuyClick makes an order only when it is set.
void RemoveAdView::OnBought()
{
    if (MainUIPanel* home = MainUIPanel::Existing()) {
        home->RemoveAdSuccess();
    }
    CommomRewardPopTip::RewardMap rewards;
    for (const auto& [id, count] : mShopModel->GetRewardDict()) {
        rewards[id] = count;
    }
    // Set after the pack's rewards are copied, so the ad removal shows as exactly 1 whatever the
    // pack lists.
    rewards[ItemConfig::Item_RemoveAd] = 1;
    const std::string title = I18n::GetValueOr("Coins", "Coins");
    // An empty translation also falls back to "Coins", so the pop-up never has a blank title.
    CommomRewardPopTip::ShowRewardPopUIPanel(rewards, title.empty() ? "Coins" : title, {}, {}, nullptr, true);
    Close();
}

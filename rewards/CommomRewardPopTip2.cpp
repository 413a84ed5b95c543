/*
 * Variant of the reward list that works in grid-local positions and asks for an interstitial
 * before it closes. It reuses the base class's Open, delays and cell creation, and changes them
 * through virtual overrides. It registers in its own instance2, so the base list's open check and
 * waiting queue take no notice of it.
 */
#include "rewards/CommomRewardPopTip2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/level/IntersitalAdController.h"

CommomRewardPopTip2& CommomRewardPopTip2::Instance()
{
    if (CommomRewardPopTip2* open = instance2.Get()) {
        return *open;
    }
    UIManager& ui = UIManager::Instance();
    engine::GameObject* screen = ui.LoadUi(kPath2);
    if (screen == nullptr) {
        engine::Log::Error(std::string("[CommomRewardPopTip2] ") + kPath2 + " did not load");
        engine::GameObject* parent = ui.Root() != nullptr ? &ui.Root()->GetGameObject() : nullptr;
        screen = &engine::RectTransform::CreateObject("CommomRewardPopTip2", parent).GetGameObject();
    }
    CommomRewardPopTip2& list = screen->GetOrAddComponent<CommomRewardPopTip2>();
    list.Init(screen->GetTransform());
    instance2 = &list;
    return list;
}

void CommomRewardPopTip2::ShowRewardPopUIPanel(const RewardMap& rewardDict, const std::string& goodsName,
                                               std::function<void()> finishCb, std::function<void()> flyEndAction,
                                               engine::Transform* endTrans, bool isShowGetAni)
{
    Instance().Open(rewardDict, goodsName, std::move(finishCb), std::move(flyEndAction), endTrans, isShowGetAni);
}

// The tap flag is cleared only here, and Instance() calls Init only when it makes a list, so one
// list takes one tap.
void CommomRewardPopTip2::Init(engine::Transform& root)
{
    _click = false;
    CommomRewardPopTip::Init(root);
}

// The base call must come first: it switches the slots, rebuilds the layout and fills
// m_PosTransList. The world positions it stored are then replaced, using the same filter, so index
// i still means the same slot.
void CommomRewardPopTip2::InitItemListPos(int count)
{
    CommomRewardPopTip::InitItemListPos(count);
    engine::Transform* grid = m_PostListTrans.Get();
    m_PosList.clear();
    for (const engine::Ref<engine::Transform>& slot : m_PosTransList) {
        if (slot && grid != nullptr && slot->GetGameObject().ActiveSelf() &&
            slot->Parent()->GetGameObject().ActiveSelf()) {
            m_PosList.push_back(grid->InverseTransformPoint(slot->Position()));
        }
    }
}

// Pairs with InitItemListPos above: that one stores local points, so this one must set a local
// position.
void CommomRewardPopTip2::PlaceCell(engine::Transform& cell, std::size_t i) { cell.SetLocalPosition(m_PosList[i]); }

void CommomRewardPopTip2::OnCloseBtnClick()
{
    if (_click || m_Closed) {
        return;
    }
    // Set before the call, so further taps while the interstitial is pending do not request
    // another.
    _click = true;
    engine::Ref<CommomRewardPopTip2> list(this);
    IntersitalAdController::ShowIntersitial(
        currenLevel + 6,
        [list] {
            if (CommomRewardPopTip2* self = list.Get()) {
                // Calls FlyAndClose directly, since OnCloseBtnClick would now return early on
                // _click.
                self->FlyAndClose();
            }
        },
        nullptr);
}

// Leaves the base queue alone; requests waiting there open when a base list closes.
void CommomRewardPopTip2::ReleaseInstance()
{
    if (instance2.Get() == this) {
        instance2 = nullptr;
    }
}

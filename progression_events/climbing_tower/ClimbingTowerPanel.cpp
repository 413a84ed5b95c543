/*
 * Opens the tower panel from the package, shows and hides it at once, and pops a reward tip over a
 * floor. ShowView marks who opened the panel before ShowEx makes it visible. While it lives, the
 * panel listens for Notice1, whose sender passes the reward text, the floor and a position. On
 * destruction it stops listening and, when the win queue opened it and no chest flew, sets the
 * queue going again.
 */
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"

#include "progression_events/climbing_tower/ClimbingTowerMgr.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "events/ActivityViewManager.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/tools/EngineExtension.h"
#include "home/FightPopManager.h"
#include "rewards/AwardTip.h"

#include <any>
#include <string>

void ClimbingTowerPanel::ShowView(bool fromWinQueue)
{
    ClimbingTowerMgr& manager = ClimbingTowerMgr::Instance();
    ClimbingTowerPanel* panel = ActivityViewManager::GetABView<ClimbingTowerPanel>(manager.PackageName, kPath);
    if (panel != nullptr) {
        panel->m_FromWinQueue = fromWinQueue;
        panel->ShowEx();
    }
}

ClimbingTowerPanel* ClimbingTowerPanel::Opened()
{
    return engine::Application::Instance() != nullptr
               ? engine::Application::Instance()->FindObjectOfType<ClimbingTowerPanel>()
               : nullptr;
}

// The interaction flags are set here directly because no opening animation runs that could set
// them at its end.
void ClimbingTowerPanel::ShowEx()
{
    GetGameObject().SetActive(true);
    m_Interactable = true;
    m_IsRunning = false;
    m_Closing = false;
    if (m_MaskImage) {
        m_MaskImage->SetColor(engine::Color(m_MaskColor.r, m_MaskColor.g, m_MaskColor.b, GetMaskAlpha()));
    }
}

// The callback may be null, as OpenReward in the scroll passes it. It runs last, after destruction
// has been requested, so it should not count on the panel.
void ClimbingTowerPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
}

void ClimbingTowerPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    NotificationController::Instance().RegisterNotify(
        ClimbingTowerConst::Notice1, NotificationDelegate2::Of(this, &ClimbingTowerPanel::ShowAwardTip));
    // Remembers that the listener was added, so OnItemDestroy removes it only after OnItemStart
    // has run.
    m_Listening = true;
    if (engine::Transform* tip = EngineExtension::FindChildByChild(GetTransform(), "award_tip")) {
        m_AwardTipObject = tip->GetGameObject();
        mAwardTip = tip->GetGameObject().GetComponent<AwardTip>();
        tip->GetGameObject().SetActive(false);
    }
}

void ClimbingTowerPanel::ShowAwardTip(const Notification& notification)
{
    if (mAwardTip == nullptr || !m_AwardTipObject || notification.param.size() < 3) {
        return;
    }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a reward sent as a char pointer, or a floor sent as another integer type, shows no
    // tip.
    const auto* reward = std::any_cast<std::string>(&notification.param[0]);
    const auto* lv = std::any_cast<std::int32_t>(&notification.param[1]);
    const auto* where = std::any_cast<engine::Vector3>(&notification.param[2]);
    if (reward == nullptr || lv == nullptr || where == nullptr) {
        return;
    }
    mAwardTip->ShowAwards(*reward, *lv, AwardTip::FixType::ThreeOneRow);
    engine::Transform& tip = m_AwardTipObject->GetTransform();
    tip.SetPosition(*where);
    // Stops a growth still running from an earlier tip; otherwise two tweens would drive the same
    // scale.
    engine::Tweens::Kill(tip);
    tip.SetLocalScale(engine::Vector3::Zero());
    engine::Tweens::Scale(tip, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

void ClimbingTowerPanel::OnItemDestroy()
{
    if (m_Listening) {
        NotificationController::Instance().RemoveEventListener(
            ClimbingTowerConst::Notice1, NotificationDelegate2::Of(this, &ClimbingTowerPanel::ShowAwardTip));
    }
    // A panel the win queue opened that closes without a chest flown would hold the queue for good.
    if (m_FromWinQueue && !m_ChestFlown && FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
    ActivityViewManager::CloseView<ClimbingTowerPanel>();
}

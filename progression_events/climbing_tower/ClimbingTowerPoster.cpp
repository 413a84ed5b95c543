/*
 * Shows the tower's introduction with its countdown and turns a press on play into joining.
 * OnItemAwake looks up the button and the countdown, then OnItemStart fills them from the
 * manager's record. The press closes the poster, opens the tower panel and records the join.
 */
#include "progression_events/climbing_tower/ClimbingTowerPoster.h"

#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "events/ActivityViewManager.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"

void ClimbingTowerPoster::ShowView()
{
    ClimbingTowerMgr& manager = ClimbingTowerMgr::Instance();
    if (ClimbingTowerPoster* poster = ActivityViewManager::GetABView<ClimbingTowerPoster>(manager.PackageName, kPath)) {
        poster->ShowEx();
    }
}

// Either child may be absent from the prefab; its reference then stays empty and the later steps
// that use it are skipped.
void ClimbingTowerPoster::OnItemAwake()
{
    if (engine::Transform* play = EngineExtension::FindChildByChild(GetTransform(), "Btn_Play")) {
        Btn_Play = play->GetGameObject();
    }
    if (engine::Transform* time = EngineExtension::FindChildByChild(GetTransform(), "countDown")) {
        countDown = time->GetGameObject().GetComponent<CountDown>();
    }
}

void ClimbingTowerPoster::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    towerData = &ClimbingTowerMgr::Instance().Data();
    if (countDown) {
        countDown->UpdateSecond(towerData->config.endTime);
    }
    if (Btn_Play) {
        // The handler holds a checked reference rather than a bare this, so a click arriving once
        // the poster is gone does nothing.
        engine::Ref<ClimbingTowerPoster> self(this);
        UIEventListener::Get(*Btn_Play).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBtnPlay();
            }
        };
    }
}

// After Close only static calls and the manager are used, none of the poster's own members.
// ShowView reports nothing back, so the join is recorded even when the panel does not open.
void ClimbingTowerPoster::OnBtnPlay()
{
    Close();
    ClimbingTowerPanel::ShowView();
    ClimbingTowerMgr::Instance().SetJoined();
}

void ClimbingTowerPoster::OneSecondExecute()
{
    if (!Btn_Play) {
        return;
    }
    if (ClimbingTowerMgr::Instance().Data().config.IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Play);
    } else {
        UITools::SetUIGray(*Btn_Play);
    }
}

void ClimbingTowerPoster::OnItemDestroy() { ActivityViewManager::CloseView<ClimbingTowerPoster>(); }

/*
 * Lets a player ask for a place in a team and leads on to the team panel. The dialog holds no
 * result of its own: the join tap goes to TeamCollectManager, whose callback closes the dialog and
 * opens the panel. Once a second the button's look is matched to the sign-up deadline.
 */
#include "events/team_collect/TeamCollectApply.h"

#include "events/ActivityViewManager.h"
#include "events/team_collect/TeamCollectManager.h"
#include "events/team_collect/TeamCollectPanel.h"

#include "engine/core/GameObject.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"

void TeamCollectApply::ShowView()
{
    TeamCollectManager& manager = TeamCollectManager::Instance();
    if (TeamCollectApply* dialog = ActivityViewManager::GetABView<TeamCollectApply>(manager.PackageName, kPath)) {
        dialog->ShowEx();
    }
}

void TeamCollectApply::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* count = self.Find("Frame/CountDown")) {
        countDown = count->GetComponent<CountDown>();
    }
    Btn_Play = self.Find("Frame/Btn_Play");
    loadingRotate = self.Find("Frame/loadingRotate");
}

void TeamCollectApply::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    TeamCollectManager& manager = TeamCollectManager::Instance();
    teamCollectData = &manager.TeamCollectData();
    if (countDown) {
        countDown->UpdateSecond(manager.TeamCollectConfig().endTime);
    }
    if (Btn_Play) {
        engine::Ref<TeamCollectApply> self(this);
        UIEventListener::Get(*Btn_Play).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnJoin();
            }
        };
    }
}

void TeamCollectApply::OnJoin()
{
    if (Btn_Play) {
        // Hidden before the request goes out, so a second tap cannot send another sign-up while
        // the first is under way.
        Btn_Play->SetActive(false);
    }
    if (loadingRotate) {
        loadingRotate->SetActive(true);
    }
    engine::Ref<TeamCollectApply> self(this);
    TeamCollectManager::Instance().TeamCollectSignUp([self](const corvane::Modules::RespRaceData&) {
        // The reply may come after the dialog has gone; then the team panel is not opened either.
        if (!self) {
            return;
        }
        self->Close();
        TeamCollectPanel::ShowView(false);
    });
}

void TeamCollectApply::OneSecondExecute()
{
    if (!Btn_Play) {
        return;
    }
    // Despite its name, IsForbiddenTime is true while joining is still allowed; TeamCollectSignUp
    // reads it the same way.
    if (TeamCollectManager::Instance().TeamCollectConfig().IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Play);
    } else {
        UITools::SetUIGray(*Btn_Play);
    }
}

void TeamCollectApply::OnItemDestroy() { ActivityViewManager::CloseView<TeamCollectApply>(); }

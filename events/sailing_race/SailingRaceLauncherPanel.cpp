/*
 * Takes a player from the invitation to a signed-up race. ShowView opens the dialog only when the
 * package is ready, the start step wires the button and the countdown, and Play hands over to the
 * manager's sign-up, whose reply swaps this dialog for the race panel. The _showNext flag travels
 * through all of it and decides on destruction whether the pop-up queue goes on.
 */
#include "events/sailing_race/SailingRaceLauncherPanel.h"

#include "events/ActivityViewManager.h"
#include "events/sailing_race/SailingRaceAssets.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRacePanel.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/Log.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/FightPopManager.h"

#include <string>

void SailingRaceLauncherPanel::ShowView(bool showNext)
{
    SailingRaceManager& manager = SailingRaceManager::Instance();
    if (!manager.HotUpdateIsReady) {
        return;
    }
    SailingRaceLauncherPanel* panel =
        ActivityViewManager::GetABView<SailingRaceLauncherPanel>(manager.PackageName, SailingRaceAssets::kLauncherPath);
    if (panel == nullptr) {
        return;
    }
    panel->_showNext = showNext;
    panel->ShowEx();
}

void SailingRaceLauncherPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* count = self.Find("Frame/CountDown")) {
        countDown = count->GetComponent<CountDown>();
    }
    Btn_Play = self.Find("Frame/Btn_Play");
    O_LoadingRotate = self.Find("Frame/O_LoadingRotate");
}

void SailingRaceLauncherPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    SailingRaceManager& manager = SailingRaceManager::Instance();
    sailingRaceData = &manager.SailingRaceData();
    if (countDown) {
        countDown->UpdateSecond(manager.Config().endTime);
    }
    if (Btn_Play) {
        engine::Ref<SailingRaceLauncherPanel> self(this);
        UIEventListener::Get(*Btn_Play).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBtnPlay();
            }
        };
    }
    if (engine::GameObject* car = GetGameObject().Find("Frame/Skeleton_car")) {
        if (auto* skeleton = car->GetComponent<engine::SkeletonGraphic>();
            skeleton != nullptr && skeleton->GetAnimationState() != nullptr) {
            // Six looping animations run at once on separate tracks: track 0 plays "1", track 5
            // plays "6".
            for (int track = 0; track < 6; ++track) {
                skeleton->GetAnimationState()->SetAnimation(track, std::to_string(track + 1), true);
            }
        }
    }
}

void SailingRaceLauncherPanel::OneSecondExecute()
{
    if (!Btn_Play) {
        return;
    }
    // IsForbiddenTime() is true while entries are accepted; SailingRaceSignUp makes the same test.
    // Asking every second greys the button when entries close with the dialog open.
    if (SailingRaceManager::Instance().Config().IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Play);
    } else {
        UITools::SetUIGray(*Btn_Play);
    }
}

void SailingRaceLauncherPanel::OnBtnPlay()
{
    engine::Log::Info("点击Play");
    // Hiding the button keeps a second tap from sending another sign-up while the first is under
    // way.
    if (Btn_Play) {
        Btn_Play->SetActive(false);
    }
    if (O_LoadingRotate) {
        O_LoadingRotate->SetActive(true);
    }
    // The reply can come after the player has closed the dialog; the Ref is then empty and the
    // race panel is not opened.
    engine::Ref<SailingRaceLauncherPanel> self(this);
    SailingRaceManager::Instance().SailingRaceSignUp([self](const corvane::Modules::RespRaceData&) {
        if (!self) {
            return;
        }
        // Cleared before Close() because OnItemDestroy reads it; left true, the pop-up queue would
        // resume while the race panel opens.
        self->_showNext = false;
        self->Close();
        SailingRacePanel::ShowView(false, true, true);
    });
}

void SailingRaceLauncherPanel::OnItemDestroy()
{
    ActivityViewManager::CloseView<SailingRaceLauncherPanel>();
    if (_showNext && FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

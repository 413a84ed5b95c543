/*
 * Runs the race's entry dialog and fills the small level badge. The dialog draws itself from the
 * manager's record, and Play starts a chain of sign-up, first report and race panel, during which
 * the dialog stays open with a spinner. _showNext decides whether destroying the dialog lets the
 * win queue go on, and mIsValid tells a late reply whether the dialog still counts. The badge only
 * reads the manager when it is enabled.
 */
#include "events/airship_race/AirshipRaceLauncherPanel.h"

#include "events/ActivityViewManager.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/airship_race/AirshipRacePanel.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Label.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/FightPopManager.h"
#include "home/I18n.h"

#include <string>

namespace {

// The phase number goes into both the key and the fallback: phase 2 looks up "AirShipRace_Stage_2"
// and falls back to "Stage 2".
std::string PhaseText(const char* key, const char* english, std::int32_t phase)
{
    return I18n::GetValueOr(engine::Format(key, phase), engine::Format(english, phase));
}

} // namespace

void AirshipRaceLauncherPanel::ShowView(bool showNext)
{
    AirshipRaceLauncherPanel* panel = ActivityViewManager::GetView<AirshipRaceLauncherPanel>(kPath);
    if (panel == nullptr) {
        return;
    }
    // Set on every opening, since a reused dialog still holds the value of its last one.
    panel->_showNext = showNext;
    panel->ShowEx();
}

void AirshipRaceLauncherPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<CountDown>(countDown, self, "Frame/CountDown", kAtPath);
    Btn_Play = self.Find("Frame/Btn_Play");
    O_LoadingRotate = self.Find("Frame/O_LoadingRotate");
    Bind<engine::Label>(Txt_Label, self, "Frame/Txt_Label", kAtPath);
    Bind<engine::Label>(Txt_Stage, self, "Frame/Txt_Stage", kAtPath);
    m_EffectRoot = self.Find("Frame/m_EffectRoot");
}

void AirshipRaceLauncherPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    RefreshUI();
    mIsValid = true;
}

void AirshipRaceLauncherPanel::RefreshUI()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    airshipRaceData = &manager.AirshipRaceData();
    if (Txt_Label) {
        Txt_Label->SetText(PhaseText("AirShipRace_Title_{0}", "Airship Race {0}", manager.PlayerData().PhasesId()));
    }
    // Must come before CheckStageUp, which switches the effect on again when a stage-up is
    // pending; the other way round the effect would be hidden at once.
    if (m_EffectRoot) {
        m_EffectRoot->SetActive(false);
    }
    CheckStageUp();
    if (countDown) {
        countDown->UpdateSecond(manager.Config().endTime);
    }
    if (Btn_Play) {
        engine::Ref<AirshipRaceLauncherPanel> self(this);
        UIEventListener::Get(*Btn_Play).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBtnPlay();
            }
        };
    }
}

void AirshipRaceLauncherPanel::CheckStageUp()
{
    AirshipRaceManager& manager = AirshipRaceManager::Instance();
    if (manager.PlayerData().upgrade == 1) {
        // Shown once: the flag is cleared and stored before the effect plays.
        manager.PlayerData().upgrade = 0;
        manager.Save();
        if (m_EffectRoot) {
            m_EffectRoot->SetActive(true);
            // The argument true takes in inactive children as well, so effects switched off in the
            // template are started too.
            for (engine::ParticleSystem* effect : m_EffectRoot->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                effect->Play();
            }
        }
    }
    if (Txt_Stage) {
        Txt_Stage->SetText(PhaseText("AirShipRace_Stage_{0}", "Stage {0}", manager.PlayerData().PhasesId()));
    }
}

void AirshipRaceLauncherPanel::OneSecondExecute()
{
    if (!Btn_Play) {
        return;
    }
    // Play has its normal look while IsForbiddenTime() returns true and is grey otherwise.
    // AirshipRaceSignUp tests the same call and sends only on true, so the two must change
    // together.
    if (AirshipRaceManager::Instance().Config().IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Play);
    } else {
        UITools::SetUIGray(*Btn_Play);
    }
}

void AirshipRaceLauncherPanel::OnBtnPlay()
{
    if (Btn_Play) {
        Btn_Play->SetActive(false);
    }
    if (O_LoadingRotate) {
        O_LoadingRotate->SetActive(true);
    }
    engine::Ref<AirshipRaceLauncherPanel> self(this);
    // The callback is handed on to the first report, so it runs once the standings are stored, not
    // when the sign-up is answered. By then the dialog may have been closed, hence the test of
    // both the Ref and mIsValid.
    AirshipRaceManager::Instance().AirshipRaceSignUp([self](const corvane::Modules::RespRaceData&) {
        if (!self || !self->mIsValid) {
            return;
        }
        // Cleared before Close, because OnItemDestroy would otherwise release the win queue while
        // the race panel is opening.
        self->_showNext = false;
        self->Close();
        AirshipRacePanel::ShowView(false, true, true);
    });
}

void AirshipRaceLauncherPanel::OnItemDestroy()
{
    mIsValid = false;
    ActivityViewManager::CloseView<AirshipRaceLauncherPanel>();
    // The queue is resumed only if its manager already exists.
    if (_showNext && FightPopManager::bCheckExist()) {
        FightPopManager::Instance().IsCheckDialog = true;
    }
}

// ----- the level badge -----

void AirshipRaceStatus::Awake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::SkeletonGraphic>(m_SkeIcon, self, "m_SkeIcon", kAtPath);
    Bind<engine::Label>(m_TxtProgress, self, "m_TxtProgress", kAtPath);
}

// Shows the progress noted when the level began, not the current one: 4 at entry and a score of 7
// read "4/7". For a player not signed up the text stays as the template has it, and a missing
// phase item gives a score of 0.
void AirshipRaceStatus::OnEnable()
{
    const AirshipRaceManager& manager = AirshipRaceManager::Instance();
    if (!manager.IsJoin() || !m_TxtProgress) {
        return;
    }
    const auto* phase = manager.GetPhasesConfigItemById(0);
    m_TxtProgress->SetText(engine::Format("{0}/{1}", manager.GetEnterGameScore(), phase != nullptr ? phase->score : 0));
}

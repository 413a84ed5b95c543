/*
 * Confirms a restart and checks that the player has the energy for it. Awake builds the warning
 * page; close sets the level running again, while retry closes the dialog and then picks a path. A
 * debug run restarts at once, a player with energy restarts by way of an interstitial, and one
 * without is sent to the MoreLife view first.
 */
#include "shell/ui/GameRetryTipPanel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/tools/AudioManager.h"
#include "home/EnergyController.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/MoreLife.h"
#include "shell/ui/ScreenBinder.h"

void GameRetryTipPanel::ReadTemplate(engine::TemplateReader& reader, GameRetryTipPanel& panel)
{
    panel.m_Pages.ReadTemplate(reader, "m_QuitTips");
    reader("m_HeartMax", panel.m_HeartMaxPath);
}

void GameRetryTipPanel::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "GameRetryTipPanel");
    bind(btn_close, "Frame/BtnClose");
    bind(btn_retry, "Frame/BtnRetry");
    bind(m_HeartMax, m_HeartMaxPath);
    m_Missing = bind.MissingPaths();
    m_Pages.Bind(GetGameObject(), m_Missing);
    mTipIdx = m_Pages.BuildWarning(m_HeartMax.Get(), true, nextIdsMap);
    if (engine::Button* close = btn_close.Get()) {
        close->OnClick().Subscribe([this] {
            if (Interactable()) {
                Close([] { GameRuntimeManager::Instance().SetIsGameRun(true); });
            }
        });
    }
    if (engine::Button* retry = btn_retry.Get()) {
        retry->OnClick().Subscribe([this] { OnRetry(); });
    }
}

// Static because it runs from callbacks after the dialog's close, so it must not depend on the
// panel. The same lambda fills both advert callbacks, so the restart follows from either.
void GameRetryTipPanel::Replay()
{
    AudioManager::Instance().Play("ButtonClick", false);
    auto replay = [] { GameRuntimeManager::Instance().GameReplay(true); };
    IntersitalAdController::ShowIntersitial(LevelDataManager::Instance().LevelId(), replay, replay);
}

void GameRetryTipPanel::OnRetry()
{
    // The close does nothing while the dialog animates, and so the whole flow.
    Close([] {
        // Debug runs skip the energy check, the click sound and the advert.
        if (LevelDataManager::Instance().IsDebugRun()) {
            GameRuntimeManager::Instance().GameReplay(true);
            return;
        }
        if (EnergyController::Instance().bHaveEnergy(1)) {
            Replay();
            return;
        }
        // The level is held while the MoreLife view is open. Its callback tests the energy again:
        // if there is enough now the level restarts, otherwise the old run carries on.
        GameRuntimeManager::Instance().SetIsGameRun(false);
        MoreLife::ShowView(
            [] {
                if (EnergyController::Instance().bHaveEnergy(1)) {
                    Replay();
                } else {
                    GameRuntimeManager::Instance().SetIsGameRun(true);
                }
            },
            false);
    });
}

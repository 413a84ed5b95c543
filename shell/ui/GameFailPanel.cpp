/*
 * Ends a lost level with a choice between replaying and leaving. FillView writes the level title
 * and the life display, while OnReplay and OnClose each lead through an interstitial to a Close
 * whose callback tells GameRuntimeManager what to do next. Both share m_Acting, so the first
 * accepted choice locks out the other. Debug runs skip the life check and the adverts.
 */
#include "shell/ui/GameFailPanel.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/MoreLife.h"
#include "shell/ui/ScreenBinder.h"
#include "shell/ui/SpineIntro.h"
#include "shop/WatchAdRemoveAdView.h"

void GameFailPanel::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "GameFailPanel");
    bind(btn_close, "Frame/BtnClose");
    bind(btn_replay, "Frame/BtnPlay");
    bind(lifeMax, "Frame/Content/ImgLife/ImgMax");
    bind(lifeSub, "Frame/Content/ImgLife/SubCount");
    bind(txt_title, "Frame/TextTitle");
    bind(spineNode, "Frame/spine");
    m_Missing = bind.MissingPaths();
    if (engine::Button* close = btn_close.Get()) {
        close->OnClick().Subscribe([this] { OnClose(); });
    }
    if (engine::Button* replay = btn_replay.Get()) {
        replay->OnClick().Subscribe([this] { OnReplay(); });
    }
    FillView();
}

// Can be called again at any time: OnReplay does so after the MoreLife dialog, when the player's
// energy may have changed.
void GameFailPanel::FillView()
{
    if (engine::Label* title = txt_title.Get()) {
        title->SetText(
            engine::Format(I18n::GetValueOr("Level_Name", "Level {0}"), LevelDataManager::Instance().LevelId()));
    }
    // Exactly one of the two life displays is on: the unlimited sign or the lost life.
    const bool unlimited = EnergyController::Instance().bIsEnergyViping();
    if (engine::GameObject* max = lifeMax.Get()) {
        max->SetActive(unlimited);
    }
    if (engine::GameObject* sub = lifeSub.Get()) {
        sub->SetActive(!unlimited);
    }
    SpineIntro::PlaySkillThenIdle(spineNode.Get());
}

// Checks run in a fixed order: tap allowed, debug run, life available, then the adverts. The life
// check returns before m_Acting is set, so the player can tap replay again after MoreLife.
void GameFailPanel::OnReplay()
{
    if (!Interactable() || m_Acting) {
        return;
    }
    if (LevelDataManager::Instance().IsDebugRun()) {
        Close([] { GameRuntimeManager::Instance().GameReplay(false); });
        return;
    }
    if (!EnergyController::Instance().bHaveEnergy(1)) {
        engine::Ref<GameFailPanel> self(this);
        MoreLife::ShowView(
            [self] {
                if (GameFailPanel* panel = self.Get()) {
                    panel->FillView();
                }
            },
            false);
        return;
    }
    // One tap acts once: the offer and the interstitial may take frames before the close.
    m_Acting = true;
    // The callbacks hold a Ref instead of this, because the panel may be gone by the time they
    // run; then no replay is started from here.
    engine::Ref<GameFailPanel> self(this);
    WatchAdRemoveAdView::ShowView([self] {
        // The interstitial is asked for only in the callback of the remove-ads offer, so the two
        // do not overlap. Both of its callbacks do the same, so the replay goes on whichever one
        // is called.
        IntersitalAdController::ShowIntersitial(
            LevelDataManager::Instance().LevelId(),
            [self] {
                if (GameFailPanel* panel = self.Get()) {
                    panel->Close([] { GameRuntimeManager::Instance().GameReplay(false); });
                }
            },
            [self] {
                if (GameFailPanel* panel = self.Get()) {
                    panel->Close([] { GameRuntimeManager::Instance().GameReplay(false); });
                }
            });
    });
}

// Leaving needs no life and shows no remove-ads offer, only the interstitial.
void GameFailPanel::OnClose()
{
    if (!Interactable() || m_Acting) {
        return;
    }
    if (LevelDataManager::Instance().IsDebugRun()) {
        Close([] { GameRuntimeManager::Instance().ExitGamePlay(); });
        return;
    }
    // Nothing in this panel sets the flag back, as the accepted choice ends in Close.
    m_Acting = true;
    engine::Ref<GameFailPanel> self(this);
    // One callback serves both outcomes of the interstitial, so the way home does not depend on an
    // advert being shown.
    auto leave = [self] {
        if (GameFailPanel* panel = self.Get()) {
            panel->Close([] { GameRuntimeManager::Instance().ExitGamePlay(); });
        }
    };
    IntersitalAdController::ShowIntersitial(LevelDataManager::Instance().LevelId(), leave, leave);
}

/*
 * Walks the player through the quit warnings and then ends the level. Awake binds the template's
 * paths and lets LossWarningPages build the starting page and fill nextIdsMap; each press of quit
 * moves to the next page marked there. Once none is left, an interstitial is requested, and its
 * callback closes the dialog and quits the game. Close and stay both return to the level.
 */
#include "shell/ui/GameQuitTipPanel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/ScreenBinder.h"

void GameQuitTipPanel::ReadTemplate(engine::TemplateReader& reader, GameQuitTipPanel& panel)
{
    panel.m_Pages.ReadTemplate(reader, "m_QuitTips");
    reader("m_HeartMax", panel.m_HeartMaxPath)("BtnClose", panel.m_ButtonPaths[0])("BtnStay", panel.m_ButtonPaths[1])(
        "BtnQuit", panel.m_ButtonPaths[2]);
}

void GameQuitTipPanel::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "GameQuitTipPanel");
    bind(m_HeartMax, m_HeartMaxPath);
    engine::Button* buttons[3] = {bind.Get<engine::Button>(m_ButtonPaths[0]),
                                  bind.Get<engine::Button>(m_ButtonPaths[1]),
                                  bind.Get<engine::Button>(m_ButtonPaths[2])};
    // The order matters: this assignment replaces the whole list, so it would wipe anything
    // m_Pages.Bind had added before it.
    m_Missing = bind.MissingPaths();
    m_Pages.Bind(GetGameObject(), m_Missing);
    mTipIdx = m_Pages.BuildWarning(m_HeartMax.Get(), false, nextIdsMap);
    if (buttons[0] != nullptr) {
        buttons[0]->OnClick().Subscribe([this] { OnBtnCloseClick(); });
    }
    if (buttons[1] != nullptr) {
        buttons[1]->OnClick().Subscribe([this] { OnBtnStayClick(); });
    }
    if (buttons[2] != nullptr) {
        buttons[2]->OnClick().Subscribe([this] { OnBtnQuitClick(); });
    }
}

void GameQuitTipPanel::OnBtnCloseClick()
{
    if (Interactable()) {
        Close([] { GameRuntimeManager::Instance().GameResume(); });
    }
}

void GameQuitTipPanel::OnBtnStayClick() { OnBtnCloseClick(); }

void GameQuitTipPanel::OnBtnQuitClick()
{
    if (!Interactable()) {
        return;
    }
    // Pages absent from nextIdsMap or marked false are skipped. With mTipIdx 0, three pages and
    // the map {1: false, 2: true}, the first press shows page 2 and the second falls through to
    // the advert.
    for (int page = mTipIdx + 1; page < m_Pages.PageCount(); ++page) {
        const auto it = nextIdsMap.find(page);
        if (it != nextIdsMap.end() && it->second) {
            if (engine::Transform* note = m_HeartMax.Get()) {
                note->GetGameObject().SetActive(false);
            }
            mTipIdx = page;
            m_Pages.ShowOnly(page);
            return;
        }
    }
    mTipIdx = m_Pages.PageCount();
    // The interstitial comes before the close here.
    engine::Ref<GameQuitTipPanel> self(this);
    // The panel may be gone by the time the advert calls back, so the Ref is checked then. The
    // same callback is passed twice, so either one leads to the quit.
    auto quit = [self] {
        if (GameQuitTipPanel* panel = self.Get()) {
            panel->Close([] { GameRuntimeManager::Instance().GameQuit(); });
        }
    };
    IntersitalAdController::ShowIntersitial(LevelDataManager::Instance().LevelId(), quit, quit);
}

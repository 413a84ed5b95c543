/*
 * Implements the launch, home and game states as sets of event listeners that live exactly as long
 * as their state. Enter subscribes and starts the state's work, a listener asks the machine for
 * the next state, and Exit drops the subscriptions. Launch leads to Game or Home, Home to Game on
 * a successful level entry, and Game back to Home on EvtHomeScene or a failed scene load.
 */
#include "shell/SceneStates.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "foundation/ui_root/UIManager.h"
#include "home/MainUIPanel.h"
#include "services/GameData.h"
#include "services/NativeUtils.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/AudioUtil.h"
#include "shell/boot/GameController.h"
#include "shell/level/GameRuntimeManager.h"

namespace AppStates {

namespace {

// The returned subscription is the listener's lifetime, so the result must be stored; states put
// it in m_Handlers, which Exit empties.
template <class E, class Handler>
engine::ScopedSubscription Listen(Handler handler)
{
    return AppArchitecture::Interface().RegisterEvent<E>(std::move(handler));
}

} // namespace

AppArchitecture& SceneStateBase::GetArchitecture() const { return AppArchitecture::Interface(); }

bool LaunchScene::Condition() { return !mFSM.CurrentStateId().has_value(); }

void LaunchScene::Enter()
{
    m_Handlers.push_back(Listen<EvtLaunchFinish>([this](const EvtLaunchFinish& e) {
        if (!e.EnterGame) {
            mFSM.ChangeState(SceneState::Home);
            return;
        }
        // A result sent during this call reaches the listener registered below, which moves the
        // machine on. The check that follows then finds Game or Home instead of Launch.
        GameRuntimeManager::Instance().EnterGamePlay(false);
        // No result came (nothing to enter, or no life): home instead of waiting for ever.
        if (mFSM.CurrentStateId() == SceneState::Launch) {
            engine::Log::Warning("Launch: the first level was not entered; going home");
            mFSM.ChangeState(SceneState::Home);
        }
    }));
    // A failed entry goes home here, while HomeScene ignores a failure because it is already
    // there.
    m_Handlers.push_back(Listen<EvtEnterLevelResult>(
        [this](const EvtEnterLevelResult& e) { mFSM.ChangeState(e.Success ? SceneState::Game : SceneState::Home); }));
    // Comes after both subscriptions, so that nothing the boot sends can be missed.
    GameController::Instance().StartLoad();
    engine::Log::Info("Utils.CheckOpenGLES3: version  IsOpenGLES3 False");
}

void LaunchScene::Exit() { m_Handlers.clear(); }

void HomeScene::Enter()
{
    // The leading :: picks the enumeration; inside this namespace plain GameScene is the state
    // class.
    GameData::OnChangeScene(::GameScene::Home);
    // Old panels are closed before the main panel is opened further down, so the new one is not
    // closed with them.
    UIManager::Instance().CloseAll();
    if (engine::Application* app = engine::Application::Instance()) {
        app->LoadScene("HomeScene");
    }
    NativeUtils::HideBanner();
    m_Handlers.push_back(Listen<EvtPreviewLevel>(
        [](const EvtPreviewLevel& e) { AppArchitecture::Interface().SendEvent(EvtPreloadLevel{e.Level}); }));
    m_Handlers.push_back(Listen<EvtPlayLevel>(
        [](const EvtPlayLevel& e) { AppArchitecture::Interface().SendEvent(EvtEnterLevel{e.Level, false, false}); }));
    m_Handlers.push_back(Listen<EvtEnterLevelResult>([this](const EvtEnterLevelResult& e) {
        if (e.Success) {
            mFSM.ChangeState(SceneState::Game);
        }
    }));
    // True on the first entry only: the counter is 0 then and 1 afterwards, so a return from a
    // level passes false.
    const bool isFirst = mShowFlag == 0;
    ++mShowFlag;
    MainUIPanel::Instance().InitMainUIPanel(isFirst);
    AudioUtil::PlayBGMHome();
}

void HomeScene::Exit()
{
    m_Handlers.clear();
    MainUIPanel::TryClose();
}

void GameScene::Enter()
{
    GameData::OnChangeScene(::GameScene::Game);
    UIManager::Instance().CloseAll();
    if (engine::Application* app = engine::Application::Instance()) {
        app->LoadScene("AntGameScene").OnCompleted([this](const engine::AsyncOperation& load) {
            // Without its scene the level cannot be shown, so the player is sent home.
            if (!load.Succeeded()) {
                mFSM.ChangeState(SceneState::Home);
            }
        });
    }
    m_Handlers.push_back(Listen<EvtHomeScene>([this](const EvtHomeScene&) { mFSM.ChangeState(SceneState::Home); }));
    AudioUtil::PlayBGMGame();
}

void GameScene::Exit() { m_Handlers.clear(); }

} // namespace AppStates

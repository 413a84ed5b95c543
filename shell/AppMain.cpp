/*
 * Keeps one AppMain component on an object that survives scene loads and runs a machine of three
 * scene states from it. Awake publishes the instance, builds the architecture and adds the states;
 * Start then enters Launch, so every state is in place before the first one runs. The end of
 * loading comes back through a static call that turns it into an event.
 */
#include "shell/AppMain.h"

#include "engine/core/GameObject.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/SceneStates.h"

#include <memory>

std::string_view EnumName(SceneState state)
{
    switch (state) {
    case SceneState::Launch: return "Launch";
    case SceneState::Home: return "Home";
    case SceneState::Game: return "Game";
    }
    return "Unknown";
}

void AppMain::Init()
{
    // A repeated call leaves the existing object alone. The reference is set in Awake, not here.
    if (mInstance) {
        return;
    }
    engine::GameObject& host = engine::GameObject::Create(kObjectName);
    host.DontDestroyOnLoad();
    host.AddComponent<AppMain>();
}

void AppMain::Awake()
{
    mInstance = this;
    // The systems start here, before the first boot step.
    AppArchitecture::Build();
    InitProcedure();
}

void AppMain::InitProcedure()
{
    m_Procedure.AddState(SceneState::Launch, std::make_unique<AppStates::LaunchScene>(m_Procedure, *this));
    m_Procedure.AddState(SceneState::Home, std::make_unique<AppStates::HomeScene>(m_Procedure, *this));
    m_Procedure.AddState(SceneState::Game, std::make_unique<AppStates::GameScene>(m_Procedure, *this));
}

void AppMain::Start() { m_Procedure.StartState(SceneState::Launch); }

void AppMain::OnDestroy()
{
    // Only the registered instance clears the reference, so destroying another one leaves it
    // intact.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

AppArchitecture& AppMain::GetArchitecture() const { return AppArchitecture::Interface(); }

// Before Start the machine has no current state, and callers get the same answer as during the
// launch itself.
SceneState AppMain::CurrentState() const { return m_Procedure.CurrentStateId().value_or(SceneState::Launch); }

void AppMain::OnLaunchLoadFinish(bool enterGame, bool /*debugMode*/)
{
    if (mInstance) {
        AppArchitecture::Interface().SendEvent(EvtLaunchFinish{enterGame});
    }
}
